#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "sources/link_packet_decoder.h"
#include "sources/serial_port_reader.h"
#include "sources/telemetry_source.h"

namespace vorq {

// The source for a timer plugged in by USB: its board shows up as a serial port carrying the
// link frames. The port is read by a background thread (see SerialPortReader); decoding, the
// identity gate and publishing happen on the event loop.
class SerialTelemetrySource : public TelemetrySource {
  Q_OBJECT

 public:
  explicit SerialTelemetrySource(QString portName, QObject* parent = nullptr);
  ~SerialTelemetrySource() override;

  // The machine's serial ports, without duplicates, sorted by character codes. Empty when the
  // serial library cannot be loaded: a missing library never stops the program.
  [[nodiscard]] static QStringList availablePorts();

  [[nodiscard]] const QString& portName() const { return _portName; }

  [[nodiscard]] bool isRunning() const override { return _reader != nullptr; }
  // Loads the library and opens the port; throws SourceStartError with the user's text when
  // either fails, leaving the source not running.
  void start() override;
  // Returns at once. The port is closed in the background once the reader has ended.
  void stop() override;

 private:
  void _handleChunk(const QByteArray& chunk);

  QString _portName;
  // Kept for the life of the source: a frame cut by a stop completes after the next start.
  LinkPacketDecoder _decoder;
  QPointer<SerialPortReader> _reader;
  QMetaObject::Connection _chunkSubscription;
  QMetaObject::Connection _errorSubscription;
};

}  // namespace vorq
