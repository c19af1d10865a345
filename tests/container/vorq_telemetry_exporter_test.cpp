/*
 * Checks VorqTelemetryExporter::encode through the archive it writes. The archive has five entries
 * in a fixed order, and the metadata, manifest, sample rows and channel table have exact texts.
 * The checksum document carries digests of the other entries. Values derived from the samples are
 * checked (duration, actual rate, missing frames, model name, hardware id), as are refusals for
 * empty or oversized sessions. Written pairs the raw bytes with the entries they unpack to and can
 * parse any entry as JSON.
 */
#include "container/vorq_telemetry_exporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "container/export_limits.h"
#include "container/iso8601.h"
#include "container/json_parser.h"
#include "container/sha256.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;
using testing::VorqFileBuilder;

// The start has a sub-millisecond part (120005 microseconds), so every timestamp written from it
// needs six fraction digits.
const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2025) / 3 / 1) + 9h + 5min + 7s + 120005us;

// Builds a sample with only its time and sequence set, leaving every channel at its default.
TelemetrySample sampleAt(std::int64_t elapsedUs, std::optional<std::int64_t> sequence) {
  TelemetrySample sample;
  sample.elapsed = std::chrono::microseconds(elapsedUs);
  sample.sequence = sequence;
  return sample;
}

struct Written {
  std::vector<std::uint8_t> bytes;
  VorqFileBuilder entries;

  // Parses a copy of the entry. The parser is given the original length while the buffer holds
  // kJsonPadding spaces after it, so the bytes past the parsed text exist and are blanks.
  JsonValue document(std::string_view name) {
    std::string text = entries.text(name);
    const std::size_t size = text.size();
    text.append(kJsonPadding, ' ');
    JsonValue value;
    JsonParser parser;
    // EXPECT rather than ASSERT: a failed parse is reported and a default value is returned.
    EXPECT_EQ(parser.parse(std::string_view(text.data(), size), value), JsonParser::Outcome::parsed) << name;
    return value;
  }
  JsonValue metadata() { return document("sessions/session-0001/metadata.json"); }
};

Written write(const std::vector<TelemetrySample>& samples, const std::optional<DeviceIdentity>& identity = {},
              const std::optional<FlightConfiguration>& configuration = {}, const std::optional<std::string>& port = {},
              const std::string& sourceType = "simulator") {
  std::vector<std::uint8_t> bytes =
      VorqTelemetryExporter::encode(configuration, identity, samples, port, sourceType, kStart);
  VorqFileBuilder entries = VorqFileBuilder::from(bytes);
  return {std::move(bytes), std::move(entries)};
}

TEST(VorqTelemetryExporterTest, MetadataHasEveryMemberInOrderInTheTwoSpaceLayout) {
  const DeviceIdentity identity{.hardwareId = 255,
                                .modelCode = 4,
                                .advertisedName = "Vorq_KYR_V4_ABC",
                                .firmwareVersion = "4.2.0",
                                .telemetryProtocolVersion = 3};
  const FlightConfiguration configuration{.flightDelayS = 10,
                                          .flightDurationS = 300,
                                          .motorTargetRpm = 11500,
                                          .motorKvRpmPerV = 1200,
                                          .motorPoles = 14,
                                          .batteryCells = 6,
                                          .rampProfile = RampProfile::fast,
                                          .escDshotLimit = 1400,
                                          .diagnosticsLabMode = true,
                                          .diagnosticsLabFlags = 3};
  // From samples at 0 and 100,000 µs with sequences 5 and 8, durationUs is 100000 and the end is
  // start + 0.1 s. The actual rate is 1 interval / 0.1 s = 10.0, and the missing frames are 8 - 5
  // - 1 = 2. hardwareId 255 is written as "0000FF", and "V4" comes from the advertised name.
  Written written = write({sampleAt(0, 5), sampleAt(100'000, 8)}, identity, configuration, "COM5", "serial");

  EXPECT_EQ(written.entries.text("sessions/session-0001/metadata.json"), R"({
  "sessionId": "session-0001",
  "startedAtUtc": "2025-03-01T09:05:07.120005Z",
  "timeSource": "viewer_system_clock",
  "endedAtUtc": "2025-03-01T09:05:07.220005Z",
  "durationUs": 100000,
  "source": {
    "type": "serial",
    "transport": "usb-cdc",
    "port": "COM5",
    "nominalSampleRateHz": 10.0,
    "actualSampleRateHz": 10.0
  },
  "device": {
    "family": "Vorq_KYR",
    "model": "V4",
    "modelCode": 4,
    "hardwareId": "0000FF",
    "advertisedName": "Vorq_KYR_V4_ABC",
    "firmwareVersion": "4.2.0",
    "telemetryProtocolVersion": 3
  },
  "configuration": {
    "flight.delay_s": 10,
    "flight.duration_s": 300,
    "motor.target_rpm": 11500,
    "motor.kv_rpm_per_v": 1200,
    "motor.poles": 14,
    "battery.cells": 6,
    "motor.ramp_profile": "fast",
    "esc.dshot_limit": 1400,
    "diagnostics.lab_mode": true,
    "diagnostics.lab_flags": 3
  },
  "capture": {
    "complete": true,
    "firstSequence": 5,
    "lastSequence": 8,
    "receivedSamples": 2,
    "missingTransportFrames": 2
  }
}
)");
}

TEST(VorqTelemetryExporterTest, ArchiveHoldsTheFiveEntriesInOrder) {
  Written written = write({sampleAt(0, 1)});
  std::vector<std::string> names;
  for (const auto& entry : written.entries.entries()) {
    names.push_back(entry.name);
  }
  EXPECT_THAT(names, ::testing::ElementsAre("manifest.json", "sessions/session-0001/metadata.json",
                                            "sessions/session-0001/channels.json",
                                            "sessions/session-0001/samples.jsonl", "checksums.json"));
}

TEST(VorqTelemetryExporterTest, ManifestNamesTheFormatTheCreatorAndTheSession) {
  // `before` is floored to milliseconds because createdAtUtc may carry only millisecond digits. A
  // truncated time must not compare below the bound.
  const auto before = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  Written written = write({sampleAt(0, 1), sampleAt(2'500'000, 2)});
  const auto after = std::chrono::system_clock::now();

  const std::string& text = written.entries.text("manifest.json");
  // fileId must match the version-4 UUID form, with '4' as the version digit and 8, 9, a or b as
  // the variant digit.
  const std::regex layout(
      R"(\{
  "format": "vorq-telemetry",
  "formatVersion": "1\.0",
  "fileId": "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}",
  "createdAtUtc": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?Z",
  "createdBy": \{
    "application": "Vorq Telemetry",
    "version": "0\.17\.3\+29",
    "platform": "qt"
  \},
  "sessions": \[
    \{
      "id": "session-0001",
      "path": "sessions/session-0001/",
      "startedAtUtc": "2025-03-01T09:05:07\.120005Z",
      "durationUs": 2500000,
      "sampleCount": 2
    \}
  \]
\}
)");
  EXPECT_TRUE(std::regex_match(text, layout)) << text;

  const JsonValue manifest = written.document("manifest.json");
  const std::optional<UtcTime> createdAt = parseIso8601(manifest.find("createdAtUtc")->text());
  ASSERT_TRUE(createdAt);
  EXPECT_GE(*createdAt, before);
  EXPECT_LE(*createdAt, after);
}

TEST(VorqTelemetryExporterTest, EveryFileGetsItsOwnRandomIdentifier) {
  Written first = write({sampleAt(0, 1)});
  Written second = write({sampleAt(0, 1)});
  EXPECT_NE(first.document("manifest.json").find("fileId")->text(),
            second.document("manifest.json").find("fileId")->text());
}

// A row is elapsed µs, the sequence (or null) and 23 channel values. The column after the three
// telemetry counters is derived: 3 valid, 1 CRC error and 0 no-response give 3 / 4 * 100 = 75.0, 7
// valid and nothing else give 100.0, and all zeros give 0.0 rather than dividing by zero.
TEST(VorqTelemetryExporterTest, SampleRowsAreCompactArraysOfTwentyFiveValues) {
  TelemetrySample full = sampleAt(1'234'567, 42);
  full.targetRpm = 11500;
  full.measuredRpm = 11480;
  full.opticalRawRpm = 11470;
  full.opticalFilteredRpm = 11475;
  full.opticalValid = true;
  full.opticalPulses = 900;
  full.opticalRejectedRearm = 2;
  full.opticalRejectedPeriod = 1;
  full.commandDshot = 910;
  full.telemetryValidFrames = 3;
  full.telemetryCrcErrors = 1;
  full.telemetryNoResponse = 0;
  full.state = TimerState::openFlight;
  full.degraded = true;
  full.faultReason = FaultReason::telemetryLost;
  full.governorActive = true;
  full.governorErrorRpm = -20;
  full.governorCorrectionDshot = 1.5;
  full.governorProportional = -0.25;
  full.governorIntegral = 10.0;
  full.governorWorkingDshot = 880;
  full.governorOutputDshot = 905;
  TelemetrySample perfect = sampleAt(1'300'000, std::nullopt);
  perfect.telemetryValidFrames = 7;

  Written written = write({sampleAt(0, 41), full, perfect});
  EXPECT_EQ(
      written.entries.text("sessions/session-0001/samples.jsonl"),
      "[0,41,0,0,0,0,false,0,0,0,0,0,0,0,0.0,0,false,0,false,0,0.0,0.0,0.0,0,0]\n"
      "[1234567,42,11500,11480,11470,11475,true,900,2,1,910,3,1,0,75.0,3,true,3,true,-20,1.5,-0.25,10.0,880,905]\n"
      "[1300000,null,0,0,0,0,false,0,0,0,0,7,0,0,100.0,0,false,0,false,0,0.0,0.0,0.0,0,0]\n");
}

// Channel n sits in row column n + 2. That places timer.fault_reason at list[15] and the
// governor's final output at list[22], the last of the 23.
TEST(VorqTelemetryExporterTest, ChannelTableListsTwentyThreeChannelsAndOnlyEnumsCarryNames) {
  Written written = write({sampleAt(0, 1)});
  const std::string& text = written.entries.text("sessions/session-0001/channels.json");
  EXPECT_TRUE(text.starts_with(R"({
  "schemaVersion": "1.0",
  "channels": [
    {
      "id": "motor.target_rpm",
      "label": "RPM objetivo",
      "valueType": "int64",
      "unit": "rpm",
      "interpolation": "step",
      "category": "motor",
      "audience": "basic",
      "defaultVisible": true
    },
    {
      "id": "motor.measured_rpm",)"))
      << text;
  EXPECT_NE(text.find(R"(      "id": "timer.state",
      "label": "Estado operativo",
      "valueType": "enum",
      "unit": "1",
      "interpolation": "step",
      "category": "flight",
      "audience": "basic",
      "defaultVisible": true,
      "enumValues": {
        "0": "safe",
        "1": "delay",
        "2": "acceleration",
        "3": "open_flight",
        "4": "final_warning",
        "5": "descent",
        "6": "quick_stop",
        "7": "governor",
        "8": "degraded",
        "9": "fault"
      }
    },)"),
            std::string::npos);

  const JsonValue channels = written.document("sessions/session-0001/channels.json");
  const JsonArray& list = channels.find("channels")->array();
  ASSERT_EQ(list.size(), 23U);
  std::vector<std::string> withNames;
  for (const JsonValue& channel : list) {
    if (channel.find("enumValues") != nullptr) {
      withNames.push_back(channel.find("id")->text());
    }
  }
  EXPECT_THAT(withNames, ::testing::ElementsAre("timer.state", "timer.fault_reason"));
  EXPECT_EQ(list[15].find("enumValues")->object().back().value, JsonValue("invalid_configuration"));
  EXPECT_EQ(list[22].find("label")->text(), "Salida final del governor");
}

// The digests follow archive order, are SHA-256 in hex of each entry's exact text, and leave out
// the checksum document itself.
TEST(VorqTelemetryExporterTest, ChecksumsListTheFourOtherEntriesWithTheirDigests) {
  Written written = write(testing::realisticSamples(50));
  const JsonValue checksums = written.document("checksums.json");
  EXPECT_EQ(checksums.find("algorithm")->text(), "sha256");
  const JsonObject& files = checksums.find("files")->object();
  ASSERT_EQ(files.size(), 4U);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const VorqFileBuilder::Entry& entry = written.entries.entries()[i];
    EXPECT_EQ(files[i].key, entry.name);
    EXPECT_EQ(files[i].value.text(),
              sha256Hex({reinterpret_cast<const std::uint8_t*>(entry.text.data()), entry.text.size()}));
  }
}

// With one sample there is no interval, so the duration is 0, the end equals the start and the
// actual rate is 0.0 instead of a division by zero.
TEST(VorqTelemetryExporterTest, SingleSampleAtZeroGivesAnEmptyDuration) {
  Written written = write({sampleAt(0, 9)});
  const JsonValue metadata = written.metadata();
  EXPECT_EQ(*metadata.find("durationUs"), JsonValue(0));
  EXPECT_EQ(metadata.find("endedAtUtc")->text(), metadata.find("startedAtUtc")->text());
  EXPECT_EQ(*metadata.find("source")->find("actualSampleRateHz"), JsonValue(0.0));
  EXPECT_EQ(*metadata.find("capture")->find("receivedSamples"), JsonValue(1));
  EXPECT_EQ(*metadata.find("capture")->find("missingTransportFrames"), JsonValue(0));
}

// 101 samples 100 ms apart span 10 s with 100 intervals, so the rate is 100 / 10 = 10.0. Counting
// samples would give 10.1.
TEST(VorqTelemetryExporterTest, ActualRateCountsIntervalsOverTheDuration) {
  std::vector<TelemetrySample> samples;
  for (int i = 0; i <= 100; ++i) {
    samples.push_back(sampleAt(i * 100'000, i));
  }
  EXPECT_EQ(*write(samples).metadata().find("source")->find("actualSampleRateHz"), JsonValue(10.0));
}

// {5,6,9,9,12}: 6→9 misses 2, 9→9 none and 9→12 misses 2, total 4. A backward step adds nothing,
// and an unknown sequence breaks the pair on both sides. In the last case the drop to 0 adds
// nothing and 0→2 adds 1.
TEST(VorqTelemetryExporterTest, MissingFramesCountOnlyForwardGapsBetweenKnownSequences) {
  const auto missing = [](std::vector<std::optional<std::int64_t>> sequences) {
    std::vector<TelemetrySample> samples;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
      samples.push_back(sampleAt(static_cast<std::int64_t>(i) * 1000, sequences[i]));
    }
    return write(samples).metadata().find("capture")->find("missingTransportFrames")->integer();
  };
  EXPECT_EQ(missing({5, 6, 9, 9, 12}), 4);
  EXPECT_EQ(missing({7, 3}), 0);
  EXPECT_EQ(missing({4, std::nullopt, 9}), 0);
  EXPECT_EQ(missing({4294967295, 0, 2}), 1);
}

// Without an identity, device still has its seven members: family stays Vorq_KYR, model becomes
// "unknown" and the other five are null.
TEST(VorqTelemetryExporterTest, UnknownDeviceKeepsFamilyAndModelAndNullsTheRest) {
  const JsonValue device = *write({sampleAt(0, std::nullopt)}).metadata().find("device");
  ASSERT_EQ(device.object().size(), 7U);
  EXPECT_EQ(*device.find("family"), JsonValue("Vorq_KYR"));
  EXPECT_EQ(*device.find("model"), JsonValue("unknown"));
  for (const char* key : {"modelCode", "hardwareId", "advertisedName", "firmwareVersion", "telemetryProtocolVersion"}) {
    EXPECT_TRUE(device.find(key)->isNull()) << key;
  }
  const JsonValue capture = *write({sampleAt(0, std::nullopt)}).metadata().find("capture");
  EXPECT_TRUE(capture.find("firstSequence")->isNull());
  EXPECT_TRUE(capture.find("lastSequence")->isNull());
  EXPECT_TRUE(write({sampleAt(0, 1)}).metadata().find("configuration")->object().empty());
}

TEST(VorqTelemetryExporterTest, ModelNameAndHardwareIdFollowTheIdentity) {
  struct Case {
    std::string advertisedName;
    std::int64_t hardwareId;
    const char* model;
    const char* hardwareText;
  };
  // The model is the segment after "Vorq_KYR_" up to the next '_'. When the prefix is missing or
  // the segment is empty, it falls back to "model-" plus modelCode. hardwareId is upper-case hex
  // padded to at least six digits; longer values such as 0x1234567 keep all seven.
  const Case cases[] = {
      {"Vorq_KYR_V4_0A1B", 0xABC, "V4", "000ABC"},
      {"Vorq_KYR_Pro", 0x1234567, "Pro", "1234567"},
      {"Other_V4", 0xDEADBEEF, "model-4", "DEADBEEF"},
      {"Vorq_KYR__x", 0, "model-4", "000000"},
      {"", 255, "model-4", "0000FF"},
  };
  for (const Case& c : cases) {
    DeviceIdentity identity;
    identity.hardwareId = c.hardwareId;
    identity.modelCode = 4;
    identity.advertisedName = c.advertisedName;
    const JsonValue device = *write({sampleAt(0, 1)}, identity).metadata().find("device");
    EXPECT_EQ(device.find("model")->text(), c.model) << c.advertisedName;
    EXPECT_EQ(device.find("hardwareId")->text(), c.hardwareText) << c.advertisedName;
  }
}

TEST(VorqTelemetryExporterTest, SourceNamesTheTransportAndOnlyAGivenPort) {
  // port appears only when one is given. Serial maps to transport usb-cdc, while wifi_udp repeats
  // its type as transport.
  const auto source = [](const std::optional<std::string>& port, const std::string& type) {
    return compactJson(*write({sampleAt(0, 1)}, {}, {}, port, type).metadata().find("source"));
  };
  EXPECT_EQ(
      source("COM5", "serial"),
      R"({"type":"serial","transport":"usb-cdc","port":"COM5","nominalSampleRateHz":10.0,"actualSampleRateHz":0.0})");
  EXPECT_EQ(source({}, "serial"),
            R"({"type":"serial","transport":"usb-cdc","nominalSampleRateHz":10.0,"actualSampleRateHz":0.0})");
  EXPECT_EQ(source({}, "wifi_udp"),
            R"({"type":"wifi_udp","transport":"wifi_udp","nominalSampleRateHz":10.0,"actualSampleRateHz":0.0})");
}

TEST(VorqTelemetryExporterTest, EmptySessionIsRefusedNamingTheArgument) {
  try {
    VorqTelemetryExporter::encode({}, {}, {}, {}, "simulator", kStart);
    FAIL() << "an empty session was written";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "samples: No puede estar vacío");
  }
}

TEST(VorqTelemetryExporterTest, SessionTheReaderWouldRefuseForItsRowsIsNotWritten) {
  // One sample over the reader's row limit. The message gives the count with '.' grouping and
  // names the maximum.
  const std::vector<TelemetrySample> samples(2'000'001);
  try {
    VorqTelemetryExporter::encode({}, {}, samples, {}, "simulator", kStart);
    FAIL() << "an unreadable file was written";
  } catch (const VorqExportLimitError& error) {
    EXPECT_STREQ(error.what(),
                 "La sesión tiene demasiadas muestras para un archivo Vorq: 2.000.001 (máximo 2.000.000)");
  }
}

// Both limits are inclusive. One byte over is reported rounded up to the next whole MiB:
// 268,435,457 bytes as 257 MiB and 67,108,865 as 65 MiB.
TEST(VorqTelemetryExporterTest, SizeLimitsMatchTheReadersAndNameTheLimit) {
  EXPECT_NO_THROW(export_limits::checkExpandedBytes(268'435'456));
  EXPECT_NO_THROW(export_limits::checkFileBytes(67'108'864));
  try {
    export_limits::checkExpandedBytes(268'435'457);
    FAIL();
  } catch (const VorqExportLimitError& error) {
    EXPECT_STREQ(error.what(),
                 "La sesión ocupa demasiado para un archivo Vorq: 257 MiB sin comprimir (máximo 256 MiB)");
  }
  try {
    export_limits::checkFileBytes(67'108'865);
    FAIL();
  } catch (const VorqExportLimitError& error) {
    EXPECT_STREQ(error.what(),
                 "La sesión ocupa demasiado para un archivo Vorq: el archivo tendría 65 MiB (máximo 64 MiB)");
  }
}

}  // namespace
}  // namespace vorq
