/*
 * Encodes telemetry records into fixed-size link frames for tests. emptyFrame zero-fills a frame
 * and writes the header: two magic bytes, protocol version, type code and payload size. Each
 * builder writes its fields little-endian at fixed offsets, using type codes 1 to 5 for sample,
 * identity, configuration, governor and optical. sealFrame must run last, because it computes the
 * CRC over the bytes already written.
 */
#pragma once

// Builds link frames from records, the way the timer does. Test, benchmark and fuzz code
// only: the station itself never builds a frame.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "telemetry/crc16.h"
#include "telemetry/telemetry_frame.h"
#include "telemetry/telemetry_packet.h"

namespace vorq::testing {

using Frame = std::array<std::uint8_t, frame::kSize>;

// Low byte first, and bits above 16 are dropped, so 0x1234 becomes 0x34, 0x12.
inline void putU16(Frame& frame, std::size_t offset, std::uint32_t value) {
  frame[offset] = static_cast<std::uint8_t>(value & 0xFFU);
  frame[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFU);
}

// Low byte first: 0x01020304 is written as 04 03 02 01.
inline void putU32(Frame& frame, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    frame[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFU);
  }
}

inline void putI32(Frame& frame, std::size_t offset, std::int64_t value) {
  // Narrowing to int32 and reinterpreting as uint32 writes the two's complement, so -12 becomes FF
  // FF FF F4 read from the top byte down.
  putU32(frame, offset, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
}

// Rewrites the CRC after a test has tampered with the header or payload.
inline void sealFrame(Frame& frame) {
  // The CRC covers the bytes from kCrcBegin up to, but not including, kCrcOffset, and is stored
  // little-endian at kCrcOffset. Any byte changed afterwards needs another seal.
  putU16(frame, frame::kCrcOffset,
         crc16CcittFalse({frame.data() + frame::kCrcBegin, frame::kCrcOffset - frame::kCrcBegin}));
}

inline Frame emptyFrame(std::uint8_t type) {
  // Zero-initialised, so unwritten payload bytes and the padding after short names read as 0.
  Frame frame{};
  frame[0] = frame::kMagic0;
  frame[1] = frame::kMagic1;
  frame[2] = frame::kProtocolVersion;
  frame[3] = type;
  putU16(frame, 4, frame::kPayloadSize);
  return frame;
}

inline std::uint32_t milliseconds(std::chrono::microseconds elapsed) {
  // Truncates to whole milliseconds, so 1500.9 ms is written as 1500. The value is stored in 32
  // bits.
  return static_cast<std::uint32_t>(elapsed.count() / 1000);
}

// Governor has no wire code and is written as 0. Degraded and fault have fixed codes 7 and 8, and
// every other state uses its enum index.
inline std::uint8_t stateCode(TimerState state) {
  switch (state) {
    case TimerState::governor: return 0;  // not on the wire; tests never send it
    case TimerState::degraded: return 7;
    case TimerState::fault: return 8;
    default: return static_cast<std::uint8_t>(indexOf(state));
  }
}

inline Frame sampleFrame(const TelemetrySample& sample) {
  Frame frame = emptyFrame(1);
  // A sample without a sequence is sent as 0.
  putU32(frame, 6, static_cast<std::uint32_t>(sample.sequence.value_or(0)));
  putU32(frame, 10, milliseconds(sample.elapsed));
  frame[14] = stateCode(sample.state);
  // Bit 0 carries the degraded flag, and the fault reason index is shifted up from bit 1. For
  // example, degraded with index 2 gives 1 | 4 = 5.
  frame[15] = static_cast<std::uint8_t>((sample.degraded ? 1U : 0U) | (indexOf(sample.faultReason) << 1));
  putU16(frame, 16, static_cast<std::uint32_t>(sample.commandDshot));
  putU32(frame, 18, static_cast<std::uint32_t>(sample.targetRpm));
  putU32(frame, 22, static_cast<std::uint32_t>(sample.measuredRpm));
  putU32(frame, 26, static_cast<std::uint32_t>(sample.telemetryValidFrames));
  putU32(frame, 30, static_cast<std::uint32_t>(sample.telemetryCrcErrors));
  putU32(frame, 34, static_cast<std::uint32_t>(sample.telemetryNoResponse));
  sealFrame(frame);
  return frame;
}

// `name` is written byte for byte (ISO-8859-1 on the wire).
inline Frame identityFrame(std::uint32_t hardwareId, std::uint8_t modelCode, std::string_view name,
                           std::array<std::uint8_t, 3> firmware = {1, 0, 0}) {
  Frame frame = emptyFrame(2);
  putU32(frame, 6, hardwareId);
  frame[10] = modelCode;
  frame[11] = firmware[0];
  frame[12] = firmware[1];
  frame[13] = firmware[2];
  // Names longer than 24 bytes are cut. Shorter names are left zero-padded by emptyFrame.
  for (std::size_t i = 0; i < name.size() && i < 24; ++i) {
    frame[14 + i] = static_cast<std::uint8_t>(name[i]);
  }
  sealFrame(frame);
  return frame;
}

inline Frame v4IdentityFrame() {
  return identityFrame(0x123456, 4, "Vorq_KYR_V4_123456", {1, 12, 0});
}

inline Frame configurationFrame(const FlightConfiguration& configuration) {
  Frame frame = emptyFrame(3);
  putU16(frame, 6, static_cast<std::uint32_t>(configuration.flightDelayS));
  putU16(frame, 8, static_cast<std::uint32_t>(configuration.flightDurationS));
  putU32(frame, 10, static_cast<std::uint32_t>(configuration.motorTargetRpm));
  putU16(frame, 14, static_cast<std::uint32_t>(configuration.motorKvRpmPerV));
  frame[16] = static_cast<std::uint8_t>(configuration.motorPoles);
  frame[17] = static_cast<std::uint8_t>(configuration.batteryCells);
  frame[18] = static_cast<std::uint8_t>(indexOf(configuration.rampProfile));
  putU16(frame, 19, static_cast<std::uint32_t>(configuration.escDshotLimit));
  frame[21] = static_cast<std::uint8_t>(configuration.diagnosticsLabFlags);
  sealFrame(frame);
  return frame;
}

inline Frame governorFrame(const GovernorTelemetry& governor) {
  Frame frame = emptyFrame(4);
  putU32(frame, 6, milliseconds(governor.elapsed));
  frame[10] = governor.active ? 1 : 0;
  putI32(frame, 11, governor.errorRpm);
  // Fractional values travel as thousandths, truncated toward zero: 1.2345 is sent as 1234, and
  // negative values use putI32's two's complement.
  putI32(frame, 15, static_cast<std::int64_t>(governor.correctionDshot * 1000.0));
  putI32(frame, 19, static_cast<std::int64_t>(governor.proportional * 1000.0));
  putI32(frame, 23, static_cast<std::int64_t>(governor.integral * 1000.0));
  putU16(frame, 27, static_cast<std::uint32_t>(governor.workingDshot));
  putU16(frame, 29, static_cast<std::uint32_t>(governor.outputDshot));
  sealFrame(frame);
  return frame;
}

inline Frame opticalFrame(const OpticalTelemetry& optical) {
  Frame frame = emptyFrame(5);
  // Payload bytes 6 to 9 and 22 to 29 are left at zero.
  putU32(frame, 10, static_cast<std::uint32_t>(optical.rawRpm));
  putU32(frame, 14, static_cast<std::uint32_t>(optical.filteredRpm));
  putU32(frame, 18, static_cast<std::uint32_t>(optical.pulses));
  putU32(frame, 30, static_cast<std::uint32_t>(optical.rejectedRearm));
  putU32(frame, 34, static_cast<std::uint32_t>(optical.rejectedPeriod));
  sealFrame(frame);
  return frame;
}

inline void append(std::vector<std::uint8_t>& stream, const Frame& frame) {
  // Concatenates whole frames, so a stream can hold several frames back to back.
  stream.insert(stream.end(), frame.begin(), frame.end());
}

// A sample with every timer-side field set to a distinct value.
inline TelemetrySample exampleSample(std::int64_t sequence = 42) {
  TelemetrySample sample;
  sample.sequence = sequence;
  // Elapsed time follows the sequence: the default 42 gives 1542 ms, so samples built with
  // different sequences stay distinguishable.
  sample.elapsed = std::chrono::milliseconds{1500 + sequence};
  sample.state = TimerState::openFlight;
  sample.degraded = true;
  sample.faultReason = FaultReason::telemetryLost;
  sample.commandDshot = 1234;
  sample.targetRpm = 10500;
  sample.measuredRpm = 10432;
  sample.telemetryValidFrames = 900 + sequence;
  sample.telemetryCrcErrors = 3;
  sample.telemetryNoResponse = 7;
  return sample;
}

}  // namespace vorq::testing
