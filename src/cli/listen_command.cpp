#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <csignal>
#include <iostream>
#include <limits>
#include <memory>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/packet_json.h"
#include "cli/terminal_text.h"
#include "container/json_text.h"
#include "sources/serial_telemetry_source.h"
#include "sources/simulated_telemetry_source.h"
#include "sources/udp_telemetry_source.h"

namespace vorq::cli {
namespace {

constexpr std::string_view kUsage =
    "vorq listen --source simulator|wifi|serial [--port NOMBRE] [--seconds S]\n"
    "  --port: el puerto serie (serial) o el puerto UDP (wifi, 4210 si se omite)";

// Set by the signal handler, read by a timer on the event loop: the only thing a handler may
// safely do is store to a flag like this.
volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void requestInterrupt(int) {
  interruptRequested = 1;
}

// Installs the handlers for SIGINT and SIGTERM and puts the old ones back on the way out.
class InterruptHandlers {
 public:
  InterruptHandlers()
      : _oldInterrupt(std::signal(SIGINT, requestInterrupt)), _oldTerminate(std::signal(SIGTERM, requestInterrupt)) {}
  ~InterruptHandlers() {
    std::signal(SIGINT, _oldInterrupt);
    std::signal(SIGTERM, _oldTerminate);
  }
  InterruptHandlers(const InterruptHandlers&) = delete;
  InterruptHandlers& operator=(const InterruptHandlers&) = delete;

 private:
  void (*_oldInterrupt)(int);
  void (*_oldTerminate)(int);
};

void printLine(const std::string& line) {
  std::cout << terminalJson(line) << '\n' << std::flush;  // names a device chose
}

std::string errorJson(const QString& message) {
  std::string text = "{\"kind\":\"error\",\"message\":";
  json::appendString(text, message.toStdString());
  return text + "}";
}

// Subscribes the way the station's controller does: queued, so lines come out in the order the
// source emitted them across all five streams.
void printEvents(TelemetrySource& source, QObject& context) {
  constexpr auto kQueued = Qt::QueuedConnection;
  QObject::connect(
      &source, &TelemetrySource::samples, &context, [](const auto& r) { printLine(sampleJson(r)); }, kQueued);
  QObject::connect(
      &source, &TelemetrySource::samplesError, &context, [](const QString& m) { printLine(errorJson(m)); }, kQueued);
  QObject::connect(
      &source, &TelemetrySource::identities, &context, [](const auto& r) { printLine(identityJson(r)); }, kQueued);
  QObject::connect(
      &source, &TelemetrySource::configurations, &context, [](const auto& r) { printLine(configurationJson(r)); },
      kQueued);
  QObject::connect(
      &source, &TelemetrySource::governors, &context, [](const auto& r) { printLine(governorJson(r)); }, kQueued);
  QObject::connect(
      &source, &TelemetrySource::opticals, &context, [](const auto& r) { printLine(opticalJson(r)); }, kQueued);
}

struct ListenOptions {
  std::string source;
  std::optional<std::string> port;
  double seconds = std::numeric_limits<double>::infinity();
};

// Nullptr (after saying why) when the options do not name a usable source.
std::unique_ptr<TelemetrySource> makeSource(const ListenOptions& options) {
  if (options.source == "simulator") {
    if (options.port) {
      std::cerr << "vorq listen: el simulador no usa --port\n";
      return nullptr;
    }
    return std::make_unique<SimulatedTelemetrySource>();
  }
  if (options.source == "serial") {
    return std::make_unique<SerialTelemetrySource>(QString::fromStdString(options.port.value_or("")));
  }
  if (options.source == "wifi") {
    if (!options.port) {
      return std::make_unique<UdpTelemetrySource>();
    }
    bool valid = false;
    const uint port = QString::fromStdString(*options.port).toUInt(&valid);
    if (!valid || port == 0 || port > 65535) {
      std::cerr << "vorq listen: --port debe ser un puerto UDP entre 1 y 65535: " << terminalText(*options.port)
                << "\n";
      return nullptr;
    }
    return std::make_unique<UdpTelemetrySource>(static_cast<quint16>(port));
  }
  std::cerr << "vorq listen: --source debe ser simulator, wifi o serial\nUso: " << kUsage << "\n";
  return nullptr;
}

}  // namespace

// Runs one source and prints every event it delivers as a JSON line, until the time is up or
// the user interrupts (both end normally), or until the source fails (exit 1 after its error
// line).
int runListen(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  ListenOptions options;
  options.source = reader.option("--source", "");
  options.port = reader.option("--port");
  options.seconds = reader.realOption("--seconds", options.seconds);
  if (!reader.finish(kUsage)) {
    return 2;
  }
  if (std::isnan(options.seconds) || options.seconds < 0.0) {
    std::cerr << "vorq listen: --seconds debe ser un número no negativo\n";
    return 2;
  }

  int argc = 1;
  char name[] = "vorq";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  const std::unique_ptr<TelemetrySource> source = makeSource(options);
  if (!source) {
    return 2;
  }
  QObject printer;
  printEvents(*source, printer);
  // Connected after the printer, so the error line is out before the loop ends. Every error a
  // source reports ends what it was doing: a port that vanished, a socket that will not bind.
  bool sourceFailed = false;
  QObject::connect(
      source.get(), &TelemetrySource::samplesError, &printer,
      [&sourceFailed] {
        sourceFailed = true;
        QCoreApplication::quit();
      },
      Qt::QueuedConnection);

  interruptRequested = 0;
  const InterruptHandlers handlers;
  try {
    source->start();
  } catch (const SourceStartError& error) {
    std::cerr << terminalText(std::string("No se pudo abrir el puerto: ") + error.what()) << "\n";
    return 1;
  }

  QElapsedTimer clock;
  clock.start();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &application, [&] {
    if (interruptRequested != 0 || static_cast<double>(clock.elapsed()) >= options.seconds * 1000.0) {
      QCoreApplication::quit();
    }
  });
  watch.start(std::chrono::milliseconds(20));
  QCoreApplication::exec();

  source->dispose();
  // Events emitted before the stop are still queued; they belong to the output.
  QCoreApplication::sendPostedEvents();
  std::cout.flush();
  return std::cout && !sourceFailed ? 0 : 1;
}

}  // namespace vorq::cli
