// Arbitrary bytes, split at points the fuzzer chooses, must give exactly the packets that
// feeding the same bytes whole gives, and must never crash.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "telemetry/telemetry_frame_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  // The first byte seeds the split points; the rest is the stream.
  const std::uint8_t splitSeed = data[0];
  const std::span<const std::uint8_t> stream(data + 1, size - 1);

  vorq::TelemetryFrameParser whole;
  const std::vector<vorq::TelemetryPacket> expected = whole.add(stream);

  vorq::TelemetryFrameParser split;
  std::vector<vorq::TelemetryPacket> packets;
  unsigned state = splitSeed | 1U;
  for (std::size_t at = 0; at < stream.size();) {
    state = state * 1103515245U + 12345U;
    const std::size_t length = std::min<std::size_t>(1 + (state >> 16) % 53, stream.size() - at);
    split.add(stream.subspan(at, length), packets);
    at += length;
  }
  if (packets != expected) {
    std::abort();
  }
  return 0;
}
