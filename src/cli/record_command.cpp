/*
 * Runs the record command. It reads and checks the source, port, duration and output options, then
 * builds a Qt core application and a live session with its source factory, clock and headless
 * host. It hands that session to a HeadlessRecording. A termination signal asks the recording to
 * stop, and the recording's finished signal ends the event loop with its exit code. The session is
 * disposed only after the loop returns.
 */
#include <QCoreApplication>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/headless_host.h"
#include "cli/headless_recording.h"
#include "cli/termination_signals.h"
#include "dashboard/live_session.h"
#include "dashboard/live_source_factory.h"
#include "dashboard/system_clock.h"

#if defined(_WIN32)
#include <io.h>
#define VORQ_ISATTY _isatty
#define VORQ_FILENO _fileno
#else
#include <unistd.h>
#define VORQ_ISATTY isatty
#define VORQ_FILENO fileno
#endif

namespace vorq::cli {

namespace {

constexpr std::string_view kUsage = "vorq record --source simulator|wifi|serial [--port NOMBRE] --seconds S -o ARCHIVO";

// A week of session time is far beyond any flight and keeps the conversion exact.
constexpr double kLongestRecordingSeconds = 7 * 24 * 3600.0;

// Maps the --source text to a source kind. An unknown or empty name gives nullopt, which runRecord
// reports as a usage error.
std::optional<SourceKind> sourceKindNamed(std::string_view name) {
  if (name == "simulator") return SourceKind::simulator;
  if (name == "serial") return SourceKind::serial;
  if (name == "wifi") return SourceKind::wifi;
  return std::nullopt;
}

// Decides whether HeadlessRecording gets standard error as its second stream. When stderr is
// redirected, it gets null instead.
bool stderrIsTerminal() {
  return VORQ_ISATTY(VORQ_FILENO(stderr)) != 0;
}

}  // namespace

// Records one session headless with the live session the window uses, and saves it.
int runRecord(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const std::optional<std::string> sourceName = reader.option("--source");
  const std::optional<std::string> port = reader.option("--port");
  // A missing --seconds reads as 0, which the checks below reject, so the option is in effect
  // required.
  const double seconds = reader.realOption("--seconds", 0.0);
  std::optional<std::string> output = reader.option("-o");
  if (!output) {
    output = reader.option("--output");
  }
  if (!reader.finish(kUsage)) {
    return 2;
  }
  const std::optional<SourceKind> kind = sourceKindNamed(sourceName.value_or(""));
  std::string problem;
  if (!kind) {
    problem = "--source debe ser simulator, wifi o serial";
  } else if (port && *kind != SourceKind::serial) {
    problem = "--port solo se usa con --source serial";
  } else if (!(seconds > 0.0) || !std::isfinite(seconds) || seconds > kLongestRecordingSeconds) {
    problem = "--seconds debe ser un número de segundos mayor que 0 (como mucho una semana)";
  } else if (!output || output->empty()) {
    problem = "falta el archivo de salida (-o ARCHIVO)";
  }
  if (!problem.empty()) {
    std::cerr << "vorq record: " << problem << "\nUso: " << kUsage << "\n";
    return 2;
  }

  // QCoreApplication keeps references to argc and argv. Both therefore live in this stack frame as
  // long as the application object does.
  int argc = 1;
  char name[] = "vorq";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);

  LiveSourceFactory sources;
  SystemClock clock;
  HeadlessHost host;
  LiveSession session(sources, clock, host);
  RecordOptions options{
      .sourceKind = *kind,
      .port = port ? std::optional<QString>(QString::fromStdString(*port)) : std::nullopt,
      .duration = std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(seconds)),
      .outputPath = QString::fromStdString(*output),
  };
  HeadlessRecording recording(session, host, std::move(options), std::cerr, stderrIsTerminal() ? &std::cerr : nullptr);
  std::unique_ptr<TerminationSignals> termination;
  try {
    termination = std::make_unique<TerminationSignals>();
  } catch (const std::exception& error) {
    std::cerr << "vorq record: " << error.what() << "\n";
    return 1;
  }
  // A termination request only asks the recording to stop. The loop keeps running until the
  // recording reports finished.
  QObject::connect(termination.get(), &TerminationSignals::requested, &recording, &HeadlessRecording::stop);
  // The connection is queued, so exit() is delivered by the event loop even when finished is
  // emitted before exec() has started.
  QObject::connect(&recording, &HeadlessRecording::finished, &application, &QCoreApplication::exit,
                   Qt::QueuedConnection);

  // begin() returns an exit code when the recording could not start. In that case the event loop
  // is never entered.
  if (const std::optional<int> failed = recording.begin()) {
    return *failed;
  }
  const int exitCode = QCoreApplication::exec();
  session.dispose();
  return exitCode;
}

}  // namespace vorq::cli
