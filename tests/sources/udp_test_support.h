#pragma once

// Real datagrams on loopback for the UDP source tests and the stress benchmark.

#include <QByteArray>
#include <QHostAddress>
#include <QUdpSocket>
#include <span>

#include "support/frame_builder.h"

namespace vorq::testing {

inline QByteArray bytesOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

inline QByteArray bytesOf(std::initializer_list<Frame> frames) {
  QByteArray bytes;
  for (const Frame& frame : frames) {
    bytes += bytesOf(std::span<const std::uint8_t>(frame));
  }
  return bytes;
}

// A port nobody holds right now, chosen by the system.
inline quint16 unusedUdpPort() {
  QUdpSocket probe;
  probe.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress);
  return probe.localPort();
}

// True when a socket without address reuse can take the port, which fails while any other
// socket (even one with address reuse) is bound to it.
inline bool udpPortIsFree(quint16 port) {
  QUdpSocket probe;
  return probe.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress);
}

class DatagramSender {
 public:
  explicit DatagramSender(quint16 port) : _port(port) {}

  bool send(const QByteArray& datagram) {
    return _socket.writeDatagram(datagram, QHostAddress::LocalHost, _port) == datagram.size();
  }

 private:
  quint16 _port;
  QUdpSocket _socket;
};

}  // namespace vorq::testing
