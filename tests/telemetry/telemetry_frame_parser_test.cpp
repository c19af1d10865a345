/*
 * Drives TelemetryFrameParser with byte streams built by the frame helpers. It covers whole
 * frames, byte-by-byte feeding, garbage, split magic, damaged and foreign frames, and the field
 * decoding of each packet type. The parser keeps unconsumed bytes between add() calls, so a frame
 * can arrive over several chunks, and pendingBytes() shows what is held. Most tests edit a frame
 * at a fixed offset and then call sealFrame to recompute its CRC. That way the rejection or the
 * decoded value comes from the edited field, not from a checksum mismatch. The last test checks
 * that any chunking of a noisy stream yields the same packet list as feeding it at once.
 */
#include "telemetry/telemetry_frame_parser.h"

#include <gtest/gtest.h>

#include <random>

#include "support/frame_builder.h"
#include "telemetry/crc16.h"

namespace vorq {
namespace {

using testing::Frame;
using Bytes = std::vector<std::uint8_t>;

// Concatenates the frames after an optional prefix of loose bytes, giving one stream for a single
// add() call.
Bytes bytesOf(std::initializer_list<Frame> frames, Bytes prefix = {}) {
  Bytes stream = std::move(prefix);
  for (const Frame& frame : frames) {
    testing::append(stream, frame);
  }
  return stream;
}

// Fails the test unless exactly one packet came out. It then takes the sample from that packet,
// and std::get throws if the packet is another kind.
TelemetrySample onlySample(const std::vector<TelemetryPacket>& packets) {
  EXPECT_EQ(packets.size(), 1U);
  return std::get<SamplePacket>(packets.at(0)).sample;
}

TEST(Crc16Test, MatchesTheCcittFalseCheckValue) {
  const std::string check = "123456789";
  EXPECT_EQ(crc16CcittFalse({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0x29B1);
  // Empty input returns the initial register value, since no bytes are processed.
  EXPECT_EQ(crc16CcittFalse({}), 0xFFFF);
}

TEST(TelemetryFrameParserTest, OneFrameInOneChunkLeavesNothingBehind) {
  TelemetryFrameParser parser;
  const TelemetrySample sent = testing::exampleSample();
  const TelemetrySample received = onlySample(parser.add(bytesOf({testing::sampleFrame(sent)})));
  EXPECT_EQ(received, sent);
  EXPECT_TRUE(parser.pendingBytes().empty());
}

TEST(TelemetryFrameParserTest, OneByteAtATimeYieldsThePacketOnTheFortiethByte) {
  TelemetryFrameParser parser;
  const Frame frame = testing::sampleFrame(testing::exampleSample());
  // Feeds the first 39 bytes one at a time. None of them may complete a packet.
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
    EXPECT_TRUE(parser.add({&frame[i], 1}).empty()) << "byte " << i;
  }
  // Index 39 is the last byte of the frame, and it alone releases the packet.
  EXPECT_EQ(parser.add({&frame[39], 1}).size(), 1U);
}

TEST(TelemetryFrameParserTest, SeveralFramesInOneChunkComeOutInOrder) {
  TelemetryFrameParser parser;
  const auto packets = parser.add(bytesOf({testing::v4IdentityFrame(), testing::sampleFrame(testing::exampleSample(1)),
                                           testing::sampleFrame(testing::exampleSample(2))}));
  ASSERT_EQ(packets.size(), 3U);
  EXPECT_TRUE(std::holds_alternative<IdentityPacket>(packets[0]));
  EXPECT_EQ(std::get<SamplePacket>(packets[1]).sample.sequence, 1);
  EXPECT_EQ(std::get<SamplePacket>(packets[2]).sample.sequence, 2);
}

TEST(TelemetryFrameParserTest, GarbageBeforeAFrameIsDropped) {
  TelemetryFrameParser parser;
  // The leading bytes contain no full magic, so they are discarded before the frame decodes.
  // Nothing is left pending afterwards.
  EXPECT_EQ(parser.add(bytesOf({testing::sampleFrame(testing::exampleSample())}, {0x01, 0x56, 0x00})).size(), 1U);
  EXPECT_TRUE(parser.pendingBytes().empty());
}

TEST(TelemetryFrameParserTest, GarbageWithoutMagicKeepsOnlyATrailingV) {
  struct Case {
    Bytes chunk;
    Bytes pending;
  };
  // A lone trailing 0x56 is kept because it may start a magic split across chunks. A 0x56 that is
  // followed by another byte, as in the last case, is dropped.
  const Case cases[] = {
      {{0x01, 0x02, 0x56}, {0x56}},
      {{0x01, 0x02, 0x03}, {}},
      {{0x56, 0x56}, {0x56}},
      {{0x4B, 0x56, 0x00}, {}},
  };
  for (const Case& c : cases) {
    TelemetryFrameParser parser;
    EXPECT_TRUE(parser.add(c.chunk).empty());
    const Bytes pending(parser.pendingBytes().begin(), parser.pendingBytes().end());
    EXPECT_EQ(pending, c.pending);
  }
}

TEST(TelemetryFrameParserTest, MagicSplitAcrossChunksIsFound) {
  TelemetryFrameParser parser;
  const Frame frame = testing::sampleFrame(testing::exampleSample());
  EXPECT_TRUE(parser.add(Bytes{0x10, 0x20, 0x56}).empty());
  // The first byte of the frame was already sent with the earlier chunk, so only the rest is fed
  // here.
  EXPECT_EQ(parser.add({frame.data() + 1, frame.size() - 1}).size(), 1U);
}

TEST(TelemetryFrameParserTest, DamagedFrameIsSkippedAndTheNextOneDecoded) {
  Frame damaged = testing::sampleFrame(testing::exampleSample(1));
  // Flipping one bit without resealing breaks the CRC, so the first frame is dropped and only
  // sequence 2 comes out.
  damaged[20] ^= 0x04;
  TelemetryFrameParser parser;
  EXPECT_EQ(onlySample(parser.add(bytesOf({damaged, testing::sampleFrame(testing::exampleSample(2))}))).sequence, 2);
}

TEST(TelemetryFrameParserTest, ValidFrameStartingInsideARejectedOneIsFound) {
  // A truncated frame (cut by a link drop) followed at once by a whole one: resynchronising one
  // byte at a time finds the magic that lies inside the first 40 bytes.
  const Frame first = testing::sampleFrame(testing::exampleSample(1));
  // Only the first 17 bytes of frame 1 are kept. The parser must step back into them rather than
  // skip 40 bytes, or it would miss the second frame's magic.
  Bytes stream(first.begin(), first.begin() + 17);
  testing::append(stream, testing::sampleFrame(testing::exampleSample(2)));
  TelemetryFrameParser parser;
  EXPECT_EQ(onlySample(parser.add(stream)).sequence, 2);
}

TEST(TelemetryFrameParserTest, ForeignHeadersAreRejectedEvenWithACorrectCrc) {
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"version 2", 2, 2},  {"type 0", 3, 0},     {"type 6", 3, 6},
      {"length 31", 4, 31}, {"length 33", 4, 33}, {"length 0x2000", 4, 0x00},
  };
  // Each case changes one header byte and then reseals the frame, so a valid CRC alone is not
  // enough for acceptance.
  for (const Case& c : cases) {
    Frame frame = testing::sampleFrame(testing::exampleSample());
    frame[c.offset] = c.value;
    // Offset 4 alone cannot express the length 0x2000, so byte 5 is set as well for that case.
    if (c.offset == 4 && c.value == 0) {
      frame[5] = 0x20;
    }
    testing::sealFrame(frame);
    TelemetryFrameParser parser;
    EXPECT_TRUE(parser.add(bytesOf({frame})).empty()) << c.what;
  }
}

TEST(TelemetryFrameParserTest, SampleStateAndFlagBytesDecodeByTheirTables) {
  struct Case {
    std::uint8_t state;
    std::uint8_t flags;
    TimerState expectedState;
    bool degraded;
    FaultReason reason;
  };
  // The state byte goes at offset 14 and the flags byte at offset 15. A state of 255, outside the
  // table, decodes as fault, as does 8.
  const Case cases[] = {
      {0, 0x00, TimerState::safe, false, FaultReason::none},
      {3, 0x01, TimerState::openFlight, true, FaultReason::none},
      {6, 0x02, TimerState::quickStop, false, FaultReason::rpmTooLow},
      {7, 0x0B, TimerState::degraded, true, FaultReason::invalidConfiguration},
      {8, 0x0C, TimerState::fault, false, FaultReason::none},
      {255, 0x0E, TimerState::fault, false, FaultReason::none},
      {1, 0x10, TimerState::delay, false, FaultReason::none},
      {2, 0x08, TimerState::acceleration, false, FaultReason::motorStopped},
  };
  for (const Case& c : cases) {
    Frame frame = testing::sampleFrame(testing::exampleSample());
    frame[14] = c.state;
    frame[15] = c.flags;
    testing::sealFrame(frame);
    TelemetryFrameParser parser;
    const TelemetrySample sample = onlySample(parser.add(bytesOf({frame})));
    EXPECT_EQ(sample.state, c.expectedState) << int{c.state};
    EXPECT_EQ(sample.degraded, c.degraded) << int{c.flags};
    EXPECT_EQ(sample.faultReason, c.reason) << int{c.flags};
  }
}

TEST(TelemetryFrameParserTest, SampleFieldsUseTheirFullUnsignedWidth) {
  Frame frame = testing::emptyFrame(1);
  // Every 32-bit field is set to all ones to show that none of them is read as signed.
  for (const std::size_t offset : {6U, 10U, 18U, 22U, 26U, 30U, 34U}) {
    testing::putU32(frame, offset, 0xFFFFFFFFU);
  }
  testing::putU16(frame, 16, 0xFFFF);
  testing::sealFrame(frame);
  TelemetryFrameParser parser;
  const TelemetrySample sample = onlySample(parser.add(bytesOf({frame})));
  EXPECT_EQ(sample.sequence, 4294967295);
  // The wire time is multiplied by 1000 into the elapsed count, so the largest 32-bit value must
  // not overflow.
  EXPECT_EQ(sample.elapsed.count(), 4294967295LL * 1000);
  EXPECT_EQ(sample.commandDshot, 65535);
  EXPECT_EQ(sample.targetRpm, 4294967295);
  EXPECT_EQ(sample.measuredRpm, 4294967295);
  EXPECT_EQ(sample.telemetryNoResponse, 4294967295);
  // An empty sample frame carries no governor or optical data, so both flags stay false.
  EXPECT_FALSE(sample.governorActive);
  EXPECT_FALSE(sample.opticalValid);
}

TEST(TelemetryFrameParserTest, IdentityNameStopsAtTheFirstZeroAndReadsLatin1) {
  struct Case {
    std::string wire;
    std::string expected;
  };
  // A NUL ends the name early, and a full 24-byte name needs no terminator. The byte \xE9 becomes
  // the two-byte UTF-8 \xC3\xA9, because names are read as Latin-1.
  const Case cases[] = {
      {std::string("ABC\0DEF", 7), "ABC"},
      {std::string(24, 'x'), std::string(24, 'x')},
      {"Vorq_KYR_V4_\xE9", "Vorq_KYR_V4_\xC3\xA9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TelemetryFrameParser parser;
    const auto packets = parser.add(bytesOf({testing::identityFrame(0xABCDEF01, 4, c.wire, {1, 12, 0})}));
    ASSERT_EQ(packets.size(), 1U);
    const DeviceIdentity identity = std::get<IdentityPacket>(packets[0]).identity;
    EXPECT_EQ(identity.advertisedName, c.expected);
    EXPECT_EQ(identity.hardwareId, 0xABCDEF01);
    EXPECT_EQ(identity.modelCode, 4);
    EXPECT_EQ(identity.firmwareVersion, "1.12.0");
    EXPECT_EQ(identity.telemetryProtocolVersion, 1);
  }
}

TEST(TelemetryFrameParserTest, ConfigurationDecodesUnalignedFieldsAndRampCodes) {
  struct Case {
    std::uint8_t ramp;
    RampProfile expected;
  };
  // Ramp codes 0 to 2 map to their profiles, and any other code, such as 3 or 255, falls back to
  // normal.
  for (const Case c : {Case{0, RampProfile::slow}, Case{1, RampProfile::normal}, Case{2, RampProfile::fast},
                       Case{3, RampProfile::normal}, Case{255, RampProfile::normal}}) {
    Frame frame = testing::configurationFrame({.flightDelayS = 65535,
                                               .flightDurationS = 300,
                                               .motorTargetRpm = 4000000000,
                                               .motorKvRpmPerV = 1120,
                                               .motorPoles = 14,
                                               .batteryCells = 255,
                                               .escDshotLimit = 0xBEEF,
                                               .diagnosticsLabFlags = 0x80});
    // The ramp byte at offset 18 is overwritten after building, so the other fields set here stay
    // the same in every case.
    frame[18] = c.ramp;
    testing::sealFrame(frame);
    TelemetryFrameParser parser;
    const auto packets = parser.add(bytesOf({frame}));
    ASSERT_EQ(packets.size(), 1U);
    const FlightConfiguration configuration = std::get<ConfigurationPacket>(packets[0]).configuration;
    EXPECT_EQ(configuration.rampProfile, c.expected) << int{c.ramp};
    EXPECT_EQ(configuration.flightDelayS, 65535);
    EXPECT_EQ(configuration.flightDurationS, 300);
    EXPECT_EQ(configuration.motorTargetRpm, 4000000000);
    EXPECT_EQ(configuration.motorKvRpmPerV, 1120);
    EXPECT_EQ(configuration.motorPoles, 14);
    EXPECT_EQ(configuration.batteryCells, 255);
    EXPECT_EQ(configuration.escDshotLimit, 0xBEEF);
    EXPECT_EQ(configuration.diagnosticsLabFlags, 0x80);
    // The lab-mode flag is derived from diagnosticsLabFlags. With 0x80 set, it must read true.
    EXPECT_TRUE(configuration.diagnosticsLabMode);
  }
}

TEST(TelemetryFrameParserTest, GovernorSignedFieldsAndThousandths) {
  // A frame of type 4 carries governor data. Its fields are placed at unaligned offsets from 6
  // onward.
  Frame frame = testing::emptyFrame(4);
  testing::putU32(frame, 6, 2500);
  frame[10] = 0x02;
  const std::uint8_t minusThousand[] = {0x18, 0xFC, 0xFF, 0xFF};
  // The same four bytes are written at offsets 11 and 15. The test expects errorRpm to be -1000
  // and the correction to be -1.0, so one field is whole RPM and the other is in thousandths.
  std::copy(std::begin(minusThousand), std::end(minusThousand), frame.begin() + 11);
  std::copy(std::begin(minusThousand), std::end(minusThousand), frame.begin() + 15);
  testing::putI32(frame, 19, 1500);
  // The most negative 32-bit value, read in thousandths, must become -2147483.648 without
  // overflow.
  testing::putI32(frame, 23, -2147483648LL);
  testing::putU16(frame, 27, 650);
  testing::putU16(frame, 29, 65535);
  testing::sealFrame(frame);
  TelemetryFrameParser parser;
  const auto packets = parser.add(bytesOf({frame}));
  ASSERT_EQ(packets.size(), 1U);
  const GovernorTelemetry governor = std::get<GovernorPacket>(packets[0]).governor;
  EXPECT_EQ(governor.elapsed, std::chrono::milliseconds{2500});
  EXPECT_TRUE(governor.active);
  EXPECT_EQ(governor.errorRpm, -1000);
  EXPECT_DOUBLE_EQ(governor.correctionDshot, -1.0);
  EXPECT_DOUBLE_EQ(governor.proportional, 1.5);
  EXPECT_DOUBLE_EQ(governor.integral, -2147483.648);
  EXPECT_EQ(governor.workingDshot, 650);
  EXPECT_EQ(governor.outputDshot, 65535);
}

TEST(TelemetryFrameParserTest, OpticalSkipsItsUnreadBytes) {
  Frame frame = testing::opticalFrame(
      {.rawRpm = 9100, .filteredRpm = 9050, .pulses = 123456, .rejectedRearm = 4, .rejectedPeriod = 0xFFFFFFFF});
  // Bytes 22 to 29 and the value at offset 6 are set to arbitrary values. The decoded optical
  // packet must not depend on them.
  for (std::size_t offset = 22; offset < 30; ++offset) {
    frame[offset] = 0xAA;
  }
  testing::putU32(frame, 6, 0xDEADBEEF);
  testing::sealFrame(frame);
  TelemetryFrameParser parser;
  const auto packets = parser.add(bytesOf({frame}));
  ASSERT_EQ(packets.size(), 1U);
  EXPECT_EQ(
      std::get<OpticalPacket>(packets[0]).optical,
      (OpticalTelemetry{
          .rawRpm = 9100, .filteredRpm = 9050, .pulses = 123456, .rejectedRearm = 4, .rejectedPeriod = 0xFFFFFFFF}));
}

TEST(TelemetryFrameParserTest, AnySplitOfANoisyStreamGivesTheSamePackets) {
  std::mt19937 random(7);
  Bytes stream;
  for (int i = 0; i < 200; ++i) {
    Frame frame = testing::sampleFrame(testing::exampleSample(i));
    // Every seventh frame, starting at i == 3, gets one bit flipped at a random position. About 29
    // of the 200 frames are spoiled this way.
    if (i % 7 == 3) {
      frame[static_cast<std::size_t>(random() % 40)] ^= 0x20;
    }
    testing::append(stream, frame);
    // After every fifth frame a stray 0x56 is added, so the parser keeps meeting bytes that look
    // like the start of a magic.
    if (i % 5 == 0) {
      stream.push_back(0x56);
    }
  }
  TelemetryFrameParser whole;
  const auto expected = whole.add(stream);
  // With at most about 29 frames damaged, well over 150 packets must survive in the whole-stream
  // run.
  EXPECT_GT(expected.size(), 150U);

  // The chunk limits straddle the 40-byte frame size, to exercise splits just before, at and after
  // a frame boundary.
  for (const std::size_t maxChunk : {1U, 3U, 39U, 40U, 41U, 97U}) {
    TelemetryFrameParser split;
    std::vector<TelemetryPacket> packets;
    for (std::size_t at = 0; at < stream.size();) {
      // Each chunk is 1 to maxChunk bytes long, clipped to what remains of the stream. The same
      // generator continues here, so the splits differ from one limit to the next.
      const std::size_t length = std::min<std::size_t>(1 + random() % maxChunk, stream.size() - at);
      // This add() overload appends to a caller-held vector, so the packets gather across all
      // chunks in arrival order.
      split.add({stream.data() + at, length}, packets);
      at += length;
    }
    EXPECT_EQ(packets, expected) << "chunks up to " << maxChunk;
  }
}

}  // namespace
}  // namespace vorq
