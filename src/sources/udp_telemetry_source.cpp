#include "sources/udp_telemetry_source.h"

#include <QHostAddress>
#include <QVariant>
#include <algorithm>
#include <span>
#include <utility>

namespace vorq {
namespace {

QString bindFailureText(quint16 port, const QUdpSocket& socket) {
  if (socket.error() == QAbstractSocket::AddressInUseError) {
    return QStringLiteral("No se pudo escuchar en el puerto UDP %1: otro programa ya lo está usando (%2)")
        .arg(port)
        .arg(socket.errorString());
  }
  return QStringLiteral("No se pudo escuchar en el puerto UDP %1 (%2)").arg(port).arg(socket.errorString());
}

}  // namespace

UdpTelemetrySource::UdpTelemetrySource(QObject* parent) : UdpTelemetrySource(kDefaultPort, parent) {}

UdpTelemetrySource::UdpTelemetrySource(quint16 port, QObject* parent) : TelemetrySource(parent), _port(port) {}

UdpTelemetrySource::~UdpTelemetrySource() {
  stop();
}

void UdpTelemetrySource::start() {
  if (_binding || _socket != nullptr || isDisposed()) {
    return;
  }
  _binding = true;
  _decoder.restart();
  const std::uint64_t attempt = ++_bindAttempt;
  QMetaObject::invokeMethod(
      this, [this, attempt] { _bind(attempt); }, Qt::QueuedConnection);
}

void UdpTelemetrySource::_bind(std::uint64_t attempt) {
  // A stop (and perhaps a new start) came first: binding now would leave a socket listening
  // for a source that no longer wants it.
  if (!_binding || attempt != _bindAttempt) {
    return;
  }
  auto* socket = new QUdpSocket(this);
  // Address reuse lets the station listen beside other programs that share the port; port
  // reuse stays off.
  if (!socket->bind(QHostAddress::AnyIPv4, _port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    const QString error = bindFailureText(_port, *socket);
    delete socket;
    _binding = false;
    publishError(error);
    return;
  }
  socket->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(1));
  connect(socket, &QUdpSocket::readyRead, this, &UdpTelemetrySource::_readDatagrams);
  connect(socket, &QUdpSocket::errorOccurred, this, [this, socket] {
    publishError(QStringLiteral("Error del socket UDP en el puerto %1 (%2)").arg(_port).arg(socket->errorString()));
  });
  _socket = socket;
  _binding = false;
  // Datagrams that arrived between the bind and the connection above raise no new signal.
  _readDatagrams();
}

void UdpTelemetrySource::stop() {
  ++_bindAttempt;
  _binding = false;
  if (QUdpSocket* socket = std::exchange(_socket, nullptr)) {
    socket->disconnect(this);
    socket->close();
    // The socket may be the sender of the signal being handled right now.
    socket->deleteLater();
  }
}

void UdpTelemetrySource::_readDatagrams() {
  while (_socket != nullptr && _socket->hasPendingDatagrams()) {
    // One buffer, grown to the largest datagram seen, serves every read.
    _datagram.resize(std::max<qint64>(_socket->pendingDatagramSize(), 1));
    const qint64 read = _socket->readDatagram(_datagram.data(), _datagram.size());
    if (read < 0) {
      break;  // reported through errorOccurred
    }
    _handleBytes(_datagram.constData(), read);
  }
}

void UdpTelemetrySource::_handleBytes(const char* data, qint64 size) {
  _decoder.decode(std::span(reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)),
                  [this](const TelemetryPacket& packet) { publishPacket(packet); });
}

}  // namespace vorq
