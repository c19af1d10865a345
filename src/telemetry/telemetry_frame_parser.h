#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "telemetry/telemetry_packet.h"

namespace vorq {

// Turns a byte stream delivered in chunks of any size into packets. Frames are found by their
// magic and accepted only when header and CRC are right; after damage the parser moves on one
// byte at a time, so a valid frame that starts inside a damaged one is still found.
//
// Never fails and never reports: foreign bytes are dropped silently.
class TelemetryFrameParser {
 public:
  TelemetryFrameParser() = default;

  // Appends the chunk and returns one packet per complete valid frame now present, in
  // stream order. Chunk boundaries carry no meaning.
  std::vector<TelemetryPacket> add(std::span<const std::uint8_t> bytes);
  // The same, appending to `packets` so a hot loop can reuse one vector.
  void add(std::span<const std::uint8_t> bytes, std::vector<TelemetryPacket>& packets);

  // Bytes received and not yet consumed (a partial frame, or a lone trailing 0x56).
  [[nodiscard]] std::span<const std::uint8_t> pendingBytes() const;

 private:
  void _compact();

  // Consumed by moving _offset forward; the consumed prefix is dropped only when it dominates
  // the vector, so a large chunk costs linear time.
  std::vector<std::uint8_t> _buffer;
  std::size_t _offset = 0;
};

}  // namespace vorq
