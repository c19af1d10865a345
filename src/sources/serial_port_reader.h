#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "sources/serial_port_library.h"

namespace vorq {

// One open serial port and the background thread that reads it.
//
// The thread touches nothing but the port: it waits for bytes, reads them and hands each chunk
// (or the error that ended it) to the event loop by queued invocation, where chunkReceived and
// readFailed are emitted in the order the thread handed them over.
//
// release() gives the object up: it returns at once; the thread is asked to end, and only
// after it has ended and a 50 ms grace period has passed is the port closed and freed and the
// object deleted. The object is a child of the application, so a release still pending when the
// program ends finishes (briefly blocking) as the application is destroyed.
class SerialPortReader : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kCloseGrace{50};
  static constexpr unsigned kWaitTimeoutMs = 500;
  // A port that keeps saying it is ready while it has nothing to read (a line that was hung up)
  // is given this pause after each such wake-up, and ends with an error after this many in a row.
  static constexpr std::chrono::milliseconds kEmptyWakeUpPause{25};
  static constexpr int kEmptyWakeUpLimit = 20;

  // Opens `portName` for reading with the station's line settings and starts reading. Throws
  // SourceStartError ("No se pudo abrir <port>: <message>, errno = <code>") when it will not
  // open; nothing is left behind then.
  static SerialPortReader* open(std::shared_ptr<const SerialPortLibrary> library, const QString& portName);

  ~SerialPortReader() override;

  void release();

 signals:
  void chunkReceived(const QByteArray& chunk);
  void readFailed(const QString& message);

 private:
  SerialPortReader(std::shared_ptr<const SerialPortLibrary> library, sp_port* port, sp_port_config* config);

  void _read();
  void _readerEnded();
  void _closePort();

  std::shared_ptr<const SerialPortLibrary> _library;
  sp_port* _port;
  sp_port_config* _config;
  bool _open = true;
  std::atomic<bool> _stopRequested{false};
  bool _released = false;
  bool _threadEnded = false;
  std::thread _thread;
};

}  // namespace vorq
