/*
 * Parses each received piece into packets and forwards, in stream order, only those the V4 gate
 * admits; the packet buffer is cleared and reused on every call.
 */
#include "sources/link_packet_decoder.h"

namespace vorq {

void LinkPacketDecoder::decode(std::span<const std::uint8_t> bytes,
                               const std::function<void(const TelemetryPacket&)>& publish) {
  _packets.clear();
  _parser.add(bytes, _packets);
  for (const TelemetryPacket& packet : _packets) {
    if (_gate.admits(packet)) {
      publish(packet);
    }
  }
}

}  // namespace vorq
