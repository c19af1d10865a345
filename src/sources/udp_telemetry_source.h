#pragma once

#include <QByteArray>
#include <QUdpSocket>
#include <cstdint>
#include <vector>

#include "sources/link_packet_decoder.h"
#include "sources/telemetry_source.h"

namespace vorq {

// The source for a timer that sends its frames over Wi-Fi: UDP datagrams on every IPv4
// interface. It only listens. Datagrams from any host are taken, since the timer's address is
// not known in advance; every frame is still checked by the parser.
class UdpTelemetrySource : public TelemetrySource {
  Q_OBJECT

 public:
  static constexpr quint16 kDefaultPort = 4210;

  explicit UdpTelemetrySource(QObject* parent = nullptr);
  // `port` exists so tests and benchmarks can listen on a port of their own.
  explicit UdpTelemetrySource(quint16 port, QObject* parent = nullptr);
  ~UdpTelemetrySource() override;

  [[nodiscard]] quint16 port() const { return _port; }

  // True from start() on, while the bind is pending and while the socket listens; false again
  // when the bind fails.
  [[nodiscard]] bool isRunning() const override { return _binding || _socket != nullptr; }
  // Returns at once; the bind happens on the event loop and a failure is reported as an error
  // on the samples stream.
  void start() override;
  void stop() override;

 private:
  void _bind(std::uint64_t attempt);
  void _readDatagrams();
  void _handleBytes(const char* data, qint64 size);

  quint16 _port;
  LinkPacketDecoder _decoder;
  QByteArray _datagram;
  QUdpSocket* _socket = nullptr;  // a child of the source
  bool _binding = false;
  // Tells a queued bind whether it is still wanted: a stop, or a stop and a new start, makes
  // the pending one stale.
  std::uint64_t _bindAttempt = 0;
};

}  // namespace vorq
