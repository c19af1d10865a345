/*
 * Turns one frame that has already been checked into a typed packet. decodeFrame switches on the
 * type byte at offset 3 and hands the frame to one per-type decoder. Each decoder reads its fields
 * at fixed offsets from 6 onwards through the little-endian readers, and maps coded bytes to enums
 * through the ...FromCode helpers. Nothing here looks at the magic, length or CRC.
 */
#include "telemetry/telemetry_frame_decoder.h"

#include <chrono>
#include <string>

#include "telemetry/telemetry_frame.h"

namespace vorq {
namespace {

using Frame = std::span<const std::uint8_t, frame::kSize>;

// Fields are little-endian and often unaligned, so every one is read byte by byte.
std::uint32_t readU32(Frame frame, std::size_t offset) {
  // Bytes are combined from least to most significant, so 0x10 0x27 0x00 0x00 gives 10000.
  return static_cast<std::uint32_t>(frame[offset]) | (static_cast<std::uint32_t>(frame[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(frame[offset + 2]) << 16) | (static_cast<std::uint32_t>(frame[offset + 3]) << 24);
}

std::uint16_t readU16(Frame frame, std::size_t offset) {
  return static_cast<std::uint16_t>(frame[offset] | (frame[offset + 1] << 8));
}

std::int32_t readI32(Frame frame, std::size_t offset) {
  // Reinterprets the unsigned bits as two's complement, so 0xFFFFFFFF reads as -1.
  return static_cast<std::int32_t>(readU32(frame, offset));
}

std::chrono::microseconds readMilliseconds(Frame frame, std::size_t offset) {
  // Widens to 64 bits before multiplying, so even 0xFFFFFFFF milliseconds converts to microseconds
  // without overflow.
  return std::chrono::microseconds{static_cast<std::int64_t>(readU32(frame, offset)) * 1000};
}

double readThousandths(Frame frame, std::size_t offset) {
  // Fixed point with three decimals: a raw -1500 becomes -1.5.
  return readI32(frame, offset) / 1000.0;
}

// Codes follow the declaration order up to quickStop, then skip `governor`, which only the
// simulator produces.
TimerState timerStateFromCode(std::uint8_t code) {
  // Codes 0 to 6 map straight onto the enumerators, 7 gives degraded, and every other code, 8
  // included, gives fault.
  if (code <= 6) {
    return static_cast<TimerState>(code);
  }
  return code == 7 ? TimerState::degraded : TimerState::fault;
}

FaultReason faultReasonFromCode(unsigned code) {
  // The fault code has 3 bits (0 to 7); 6 and 7 fall back to none.
  return code <= 5 ? static_cast<FaultReason>(code) : FaultReason::none;
}

RampProfile rampProfileFromCode(std::uint8_t code) {
  // 0 is slow, 2 is fast, and any other code is normal.
  if (code == 0) {
    return RampProfile::slow;
  }
  return code == 2 ? RampProfile::fast : RampProfile::normal;
}

// ISO-8859-1 maps each byte to the code point of the same value; held as UTF-8.
std::string latin1ToUtf8(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    // The name field is NUL-padded: the first zero byte ends the text.
    if (byte == 0) {
      break;
    }
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      // Two-byte UTF-8 form, so 0xE9 becomes 0xC3 0xA9.
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return text;
}

SamplePacket decodeSample(Frame frame) {
  // Bit 0 is the degraded flag and bits 1 to 3 hold the fault code, so 0x05 gives degraded with
  // fault code 2.
  const std::uint8_t flags = frame[15];
  TelemetrySample sample;
  sample.sequence = readU32(frame, 6);
  sample.elapsed = readMilliseconds(frame, 10);
  sample.state = timerStateFromCode(frame[14]);
  sample.degraded = (flags & 0x01U) != 0;
  sample.faultReason = faultReasonFromCode((flags >> 1) & 0x07U);
  sample.commandDshot = readU16(frame, 16);
  sample.targetRpm = readU32(frame, 18);
  sample.measuredRpm = readU32(frame, 22);
  sample.telemetryValidFrames = readU32(frame, 26);
  sample.telemetryCrcErrors = readU32(frame, 30);
  sample.telemetryNoResponse = readU32(frame, 34);
  return {sample};
}

IdentityPacket decodeIdentity(Frame frame) {
  DeviceIdentity identity;
  identity.hardwareId = readU32(frame, 6);
  identity.modelCode = frame[10];
  // Version bytes 1, 4, 0 give "1.4.0".
  identity.firmwareVersion =
      std::to_string(frame[11]) + "." + std::to_string(frame[12]) + "." + std::to_string(frame[13]);
  // Bytes 14 to 37, the rest of the frame before the CRC.
  identity.advertisedName = latin1ToUtf8(frame.subspan(14, 24));
  // Header byte 2, which the parser has already required to equal kProtocolVersion.
  identity.telemetryProtocolVersion = frame[2];
  return {identity};
}

ConfigurationPacket decodeConfiguration(Frame frame) {
  FlightConfiguration configuration;
  configuration.flightDelayS = readU16(frame, 6);
  configuration.flightDurationS = readU16(frame, 8);
  configuration.motorTargetRpm = readU32(frame, 10);
  configuration.motorKvRpmPerV = readU16(frame, 14);
  configuration.motorPoles = frame[16];
  configuration.batteryCells = frame[17];
  configuration.rampProfile = rampProfileFromCode(frame[18]);
  configuration.escDshotLimit = readU16(frame, 19);
  configuration.diagnosticsLabFlags = frame[21];
  // Both fields come from byte 21: the raw flags, and the mode, which any nonzero value turns on.
  configuration.diagnosticsLabMode = frame[21] != 0;
  return {configuration};
}

GovernorPacket decodeGovernor(Frame frame) {
  GovernorTelemetry governor;
  governor.elapsed = readMilliseconds(frame, 6);
  governor.active = frame[10] != 0;
  // Signed, unlike the other integers here, and followed by three fixed-point values at 15, 19 and
  // 23.
  governor.errorRpm = readI32(frame, 11);
  governor.correctionDshot = readThousandths(frame, 15);
  governor.proportional = readThousandths(frame, 19);
  governor.integral = readThousandths(frame, 23);
  governor.workingDshot = readU16(frame, 27);
  governor.outputDshot = readU16(frame, 29);
  return {governor};
}

OpticalPacket decodeOptical(Frame frame) {
  OpticalTelemetry optical;
  optical.rawRpm = readU32(frame, 10);
  optical.filteredRpm = readU32(frame, 14);
  optical.pulses = readU32(frame, 18);
  optical.rejectedRearm = readU32(frame, 30);
  optical.rejectedPeriod = readU32(frame, 34);
  return {optical};
}

}  // namespace

TelemetryPacket decodeFrame(std::span<const std::uint8_t, frame::kSize> frame) {
  // Type 5 and any value outside the enum both leave the switch and decode as optical; the parser
  // lets only types 1 to 5 through.
  switch (static_cast<frame::FrameType>(frame[3])) {
    case frame::FrameType::sample: return decodeSample(frame);
    case frame::FrameType::identity: return decodeIdentity(frame);
    case frame::FrameType::configuration: return decodeConfiguration(frame);
    case frame::FrameType::governor: return decodeGovernor(frame);
    case frame::FrameType::optical: break;
  }
  return decodeOptical(frame);
}

}  // namespace vorq
