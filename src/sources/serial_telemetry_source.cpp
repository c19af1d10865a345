#include "sources/serial_telemetry_source.h"

#include <algorithm>
#include <span>

namespace vorq {

SerialTelemetrySource::SerialTelemetrySource(QString portName, QObject* parent)
    : TelemetrySource(parent), _portName(std::move(portName)) {}

SerialTelemetrySource::~SerialTelemetrySource() {
  stop();
}

QStringList SerialTelemetrySource::availablePorts() {
  QStringList names;
  try {
    names = SerialPortLibrary::load()->portNames();
  } catch (const SerialLibraryError&) {
    return {};
  }
  // Plain character-code order, as the port selector expects ("COM10" before "COM2").
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void SerialTelemetrySource::start() {
  if (_reader != nullptr || isDisposed()) {
    return;
  }
  _decoder.restart();
  std::shared_ptr<const SerialPortLibrary> library;
  try {
    library = SerialPortLibrary::load();
  } catch (const SerialLibraryError& error) {
    throw SourceStartError(error.what());
  }
  _reader = SerialPortReader::open(std::move(library), _portName);
  _chunkSubscription = connect(_reader, &SerialPortReader::chunkReceived, this, &SerialTelemetrySource::_handleChunk);
  _errorSubscription = connect(_reader, &SerialPortReader::readFailed, this, &SerialTelemetrySource::publishError);
}

void SerialTelemetrySource::stop() {
  if (_reader == nullptr) {
    return;
  }
  // Chunks the reader has already handed over but the loop has not yet delivered are dropped
  // with the subscription: nothing read before a stop is published after it.
  disconnect(_chunkSubscription);
  disconnect(_errorSubscription);
  SerialPortReader* reader = _reader;
  _reader = nullptr;
  reader->release();
}

void SerialTelemetrySource::_handleChunk(const QByteArray& chunk) {
  _decoder.decode(
      std::span(reinterpret_cast<const std::uint8_t*>(chunk.constData()), static_cast<std::size_t>(chunk.size())),
      [this](const TelemetryPacket& packet) { publishPacket(packet); });
}

}  // namespace vorq
