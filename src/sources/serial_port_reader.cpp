#include "sources/serial_port_reader.h"

#include <QCoreApplication>
#include <QTimer>

#include "sources/telemetry_source.h"

namespace vorq {
namespace {

constexpr int kBaudRate = 115200;
constexpr int kDataBits = 8;
constexpr int kStopBits = 1;

// Failing to apply the line settings is not fatal: the timer's USB port is a virtual serial
// port that carries its frames whatever the settings say.
void applyLineSettings(const SerialPortLibrary& library, sp_port* port, sp_port_config* config) {
  if (config == nullptr) {
    return;
  }
  library.setConfigBaudrate(config, kBaudRate);
  library.setConfigBits(config, kDataBits);
  library.setConfigParity(config, SP_PARITY_NONE);
  library.setConfigStopbits(config, kStopBits);
  library.setConfig(port, config);
}

}  // namespace

SerialPortReader* SerialPortReader::open(std::shared_ptr<const SerialPortLibrary> library, const QString& portName) {
  const SerialPortLibrary& lib = *library;
  sp_port* port = nullptr;
  const QByteArray name = portName.toUtf8();
  if (lib.getPortByName(name.constData(), &port) != SP_OK || lib.open(port, SP_MODE_READ) != SP_OK) {
    const QString error = lib.lastErrorText();
    if (port != nullptr) {
      lib.freePort(port);
    }
    throw SourceStartError(QStringLiteral("No se pudo abrir %1: %2").arg(portName, error).toStdString());
  }
  sp_port_config* config = nullptr;
  if (lib.newConfig(&config) != SP_OK) {
    config = nullptr;
  }
  applyLineSettings(lib, port, config);
  return new SerialPortReader(std::move(library), port, config);
}

SerialPortReader::SerialPortReader(std::shared_ptr<const SerialPortLibrary> library, sp_port* port,
                                   sp_port_config* config)
    : QObject(QCoreApplication::instance()), _library(std::move(library)), _port(port), _config(config) {
  _thread = std::thread([this] { _read(); });
}

SerialPortReader::~SerialPortReader() {
  // Normally the release has already joined the thread and closed the port; this is the path
  // of an application that ends while a release is still under way.
  _stopRequested.store(true);
  if (_thread.joinable()) {
    _thread.join();
  }
  _closePort();
}

void SerialPortReader::release() {
  if (_released) {
    return;
  }
  _released = true;
  _stopRequested.store(true);
  if (_threadEnded) {
    _readerEnded();
  }
}

// Runs on the reader thread.
void SerialPortReader::_read() {
  const SerialPortLibrary& lib = *_library;
  const auto hand = [this](auto deliver) { QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection); };
  const auto handError = [&] { hand([this, message = lib.lastErrorText()] { emit readFailed(message); }); };

  sp_event_set* events = nullptr;
  if (lib.newEventSet(&events) != SP_OK ||
      lib.addPortEvents(events, _port, static_cast<sp_event>(SP_EVENT_RX_READY | SP_EVENT_ERROR)) != SP_OK) {
    handError();
  } else {
    int emptyWakeUps = 0;
    while (!_stopRequested.load()) {
      const auto waitStarted = std::chrono::steady_clock::now();
      if (lib.wait(events, kWaitTimeoutMs) != SP_OK) {
        handError();
        break;
      }
      if (_stopRequested.load()) {
        break;
      }
      const int waiting = lib.inputWaiting(_port);
      if (waiting < 0) {
        handError();
        break;
      }
      if (waiting == 0) {
        // Woken early with nothing to read: without a pause this loop would spin a core for as
        // long as the hung-up port stays open.
        if (std::chrono::steady_clock::now() - waitStarted < std::chrono::milliseconds(kWaitTimeoutMs / 2)) {
          if (++emptyWakeUps >= kEmptyWakeUpLimit) {
            hand([this] {
              emit readFailed(
                  QStringLiteral("el puerto dice tener datos pero no entrega ninguno; puede que se haya "
                                 "desconectado"));
            });
            break;
          }
          std::this_thread::sleep_for(kEmptyWakeUpPause);
        } else {
          emptyWakeUps = 0;
        }
        continue;
      }
      emptyWakeUps = 0;
      QByteArray chunk(waiting, Qt::Uninitialized);
      const int read = lib.nonblockingRead(_port, chunk.data(), static_cast<std::size_t>(waiting));
      if (read < 0) {
        handError();
        break;
      }
      if (read > 0) {
        chunk.truncate(read);
        hand([this, chunk = std::move(chunk)] { emit chunkReceived(chunk); });
      }
    }
  }
  if (events != nullptr) {
    lib.freeEventSet(events);
  }
  // The last thing the thread does; after it only returning remains, so joining is immediate.
  hand([this] {
    _threadEnded = true;
    if (_released) {
      _readerEnded();
    }
  });
}

void SerialPortReader::_readerEnded() {
  _thread.join();
  // The grace period lets the operating system settle any request the reader left behind
  // before the port goes away.
  QTimer::singleShot(kCloseGrace, this, [this] {
    _closePort();
    deleteLater();
  });
}

void SerialPortReader::_closePort() {
  if (_open) {
    _open = false;
    _library->close(_port);
  }
  if (_port != nullptr) {
    _library->freePort(_port);
    _port = nullptr;
  }
  if (_config != nullptr) {
    _library->freeConfig(_config);
    _config = nullptr;
  }
}

}  // namespace vorq
