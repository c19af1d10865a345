// Parser throughput on a long stream of all five frame types with 1 % damaged frames, against
// a floor that only computes the table-driven CRC over the same frames.
#include <benchmark/benchmark.h>

#include <random>

#include "support/frame_builder.h"
#include "telemetry/crc16.h"
#include "telemetry/telemetry_frame_parser.h"

namespace {

using namespace vorq;

// The number of frames in the stream, also used to size buffers and to compute the
// frames-per-second counters.
constexpr std::size_t kFrames = 100'000;

const std::vector<std::uint8_t>& stream() {
  // Built once on first use from a fixed seed, so every run parses the same frames with the same
  // damage; i % 5 cycles through the five frame builders in turn.
  static const std::vector<std::uint8_t> bytes = [] {
    std::mt19937 random(11);
    std::vector<std::uint8_t> out;
    out.reserve(kFrames * frame::kSize);
    for (std::size_t i = 0; i < kFrames; ++i) {
      testing::Frame frame;
      switch (i % 5) {
        case 0: frame = testing::sampleFrame(testing::exampleSample(static_cast<std::int64_t>(i))); break;
        case 1: frame = testing::v4IdentityFrame(); break;
        case 2: frame = testing::configurationFrame({.motorTargetRpm = 8000, .escDshotLimit = 1800}); break;
        case 3: frame = testing::governorFrame({.active = true, .errorRpm = -12, .correctionDshot = 3.5}); break;
        default: frame = testing::opticalFrame({.rawRpm = 9000, .filteredRpm = 8990, .pulses = 1234}); break;
      }
      // About one frame in 100 is damaged by flipping bit 0x10 of one of the 32 bytes that start
      // at offset 6.
      if (random() % 100 == 0) {
        frame[6 + random() % 32] ^= 0x10;
      }
      testing::append(out, frame);
    }
    return out;
  }();
  return bytes;
}

void parseInChunks(benchmark::State& state) {
  const auto& bytes = stream();
  // The chunk size comes from the argument, 4096 or 4 << 20 bytes; the last chunk is cut short by
  // std::min.
  const auto chunk = static_cast<std::size_t>(state.range(0));
  std::vector<TelemetryPacket> packets;
  packets.reserve(kFrames);
  for (auto _ : state) {
    // A fresh parser each iteration, so no partial frame from the previous pass carries over.
    TelemetryFrameParser parser;
    packets.clear();
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      parser.add({bytes.data() + at, std::min(chunk, bytes.size() - at)}, packets);
    }
    benchmark::DoNotOptimize(packets.data());
  }
  // An iteration-invariant rate multiplies kFrames by the iterations and divides by the time,
  // giving frames per second.
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(parseInChunks)->Arg(4096)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// The floor: the CRC of every frame, nothing else.
void crcOnlyFloor(benchmark::State& state) {
  const auto& bytes = stream();
  for (auto _ : state) {
    unsigned sum = 0;
    // Stepping by frame::kSize relies on every appended frame being exactly that long; the
    // checksums are only summed, never compared with the stored ones.
    for (std::size_t at = 0; at < bytes.size(); at += frame::kSize) {
      sum += crc16CcittFalse({bytes.data() + at + frame::kCrcBegin, frame::kCrcOffset - frame::kCrcBegin});
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(crcOnlyFloor)->Unit(benchmark::kMillisecond);

}  // namespace
