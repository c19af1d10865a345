/*
 * Tests the recovery journal end to end. A RecoveryJournalWriter appends samples plus the device's
 * identity and configuration to a file, readRecoveryJournal turns that file back into a
 * RecoveredSession, and encodeRecoveredSession makes a container from the session. The tests check
 * an exact round trip, including NaN values and every state and fault. They check that the
 * container matches a direct export apart from the manifest and checksums, that a final line cut
 * short is dropped while other damage is reported with its line number, and how discard, close and
 * refusing to overwrite behave. Journal naming and listing inside a recovery folder are checked
 * too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "recovery/recovered_session_file.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_journal_reader.h"
#include "recovery/recovery_journal_writer.h"
#include "support/temporary_directory.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;

// A fixed start time, so the journal header and journal ids such as "20261215-110203-" can be
// checked exactly.
const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2026) / 12 / 15) + 11h + 2min + 3s + 120ms;

// Only the advertised name varies, so the first and the last identity announcement can be told
// apart.
DeviceIdentity identity(std::string name) {
  return DeviceIdentity{.hardwareId = 0x1234,
                        .modelCode = 4,
                        .advertisedName = std::move(name),
                        .firmwareVersion = "4.2.0",
                        .telemetryProtocolVersion = 3};
}

// The target rpm varies, so the 9000 and 10500 announcements differ.
FlightConfiguration configuration(std::int64_t targetRpm) {
  return FlightConfiguration{.flightDelayS = 5,
                             .flightDurationS = 240,
                             .motorTargetRpm = targetRpm,
                             .motorKvRpmPerV = 900,
                             .motorPoles = 14,
                             .batteryCells = 6,
                             .rampProfile = RampProfile::fast,
                             .escDshotLimit = 1800,
                             .diagnosticsLabMode = true,
                             .diagnosticsLabFlags = 3};
}

// Realistic samples plus the values a line must carry exactly: no sequence, every state and
// fault, reals that are not a number or need all their digits.
std::vector<TelemetrySample> awkwardSamples() {
  // With 40 samples, states are written from index 4 on and faults from index 20 on, so
  // kTimerStates can have at most 36 entries and kFaultReasons at most 20.
  std::vector<TelemetrySample> samples = testing::realisticSamples(40);
  samples[0].sequence.reset();
  samples[1].governorProportional = std::numeric_limits<double>::quiet_NaN();
  // 0.1 + 0.2 is not exactly 0.3 as a double, so it reads back equal only if every digit is
  // written.
  samples[2].governorIntegral = 0.1 + 0.2;
  samples[3].governorCorrectionDshot = -1e-300;
  for (std::size_t i = 0; i < kTimerStates.size(); ++i) {
    samples[4 + i].state = kTimerStates[i];
  }
  for (std::size_t i = 0; i < kFaultReasons.size(); ++i) {
    samples[20 + i].faultReason = kFaultReasons[i];
    // Alternating flags make both true and false appear for degraded and opticalValid.
    samples[20 + i].degraded = i % 2 == 0;
    samples[20 + i].opticalValid = i % 3 == 0;
  }
  return samples;
}

// Equal as the file would store them: a NaN matches a NaN.
bool sameSample(const TelemetrySample& a, const TelemetrySample& b) {
  // Takes the sample by value and replaces a NaN in the three governor fields with a fixed number
  // on the copy, because NaN never equals NaN under ==.
  const auto nanSafe = [](TelemetrySample s) {
    for (double* value : {&s.governorCorrectionDshot, &s.governorProportional, &s.governorIntegral}) {
      if (std::isnan(*value)) {
        *value = 12345.5;
      }
    }
    return s;
  };
  return nanSafe(a) == nanSafe(b);
}

class RecoveryJournalTest : public ::testing::Test {
 protected:
  std::filesystem::path journalPath() const { return _folder.path() / "vuelo.journal"; }

  std::filesystem::path writeJournal(const std::vector<TelemetrySample>& samples) const {
    // Identity and configuration are announced both before and after the samples, and close() ends
    // the file.
    RecoveryJournalWriter writer(journalPath(), kStart, "serial", "/dev/ttyACM0");
    writer.setIdentity(identity("KYR-V4 primero"));
    writer.setConfiguration(configuration(9000));
    for (const TelemetrySample& sample : samples) {
      writer.append(sample);
    }
    // The timer announced itself again with other values: the last announcement counts.
    writer.setIdentity(identity("KYR-V4 Ñandú"));
    writer.setConfiguration(configuration(10500));
    writer.close();
    return journalPath();
  }

  void appendRaw(std::string_view bytes) const {
    // Appending raw bytes mimics a line that was only partly written when the process died.
    std::ofstream(journalPath(), std::ios::binary | std::ios::app) << bytes;
  }

  // Returns the error text, or "read" when the journal opened without error.
  std::string readError() const {
    try {
      readRecoveryJournal(journalPath());
    } catch (const RecoveryJournalError& error) {
      return error.what();
    }
    return "read";
  }

  testing::TemporaryFolder _folder;
};

TEST_F(RecoveryJournalTest, WhatIsWrittenReadsBackExactly) {
  const std::vector<TelemetrySample> samples = awkwardSamples();
  const RecoveredSession session = readRecoveryJournal(writeJournal(samples));

  EXPECT_EQ(session.startedAtUtc, kStart);
  EXPECT_EQ(session.sourceType, "serial");
  EXPECT_EQ(session.port, "/dev/ttyACM0");
  EXPECT_EQ(session.identity, identity("KYR-V4 Ñandú"));
  // The reader keeps the last announcement, the 10500 configuration, not the first.
  EXPECT_EQ(session.configuration, configuration(10500));
  ASSERT_EQ(session.samples.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    EXPECT_TRUE(sameSample(session.samples[i], samples[i])) << "sample " << i;
  }
}

TEST_F(RecoveryJournalTest, ARecoveredSessionSavesTheFileASaveBeforeTheCrashWouldHave) {
  const std::vector<TelemetrySample> samples = awkwardSamples();
  const RecoveredSession session = readRecoveryJournal(writeJournal(samples));
  const std::vector<std::uint8_t> direct = VorqTelemetryExporter::encode(
      configuration(10500), identity("KYR-V4 Ñandú"), samples, std::string("/dev/ttyACM0"), "serial", kStart);
  const std::vector<std::uint8_t> recovered = encodeRecoveredSession(session);

  // Only the manifest differs: it holds the time of writing and a random file id.
  const testing::VorqFileBuilder a = testing::VorqFileBuilder::from(direct);
  const testing::VorqFileBuilder b = testing::VorqFileBuilder::from(recovered);
  ASSERT_EQ(a.entries().size(), b.entries().size());
  for (std::size_t i = 0; i < a.entries().size(); ++i) {
    const std::string& name = a.entries()[i].name;
    if (name != "manifest.json" && name != "checksums.json") {
      EXPECT_EQ(a.entries()[i].text, b.entries()[i].text) << name;
    }
  }
  EXPECT_NO_THROW(VorqTelemetryReader::decode(recovered, "recuperado.vorq"));
}

TEST_F(RecoveryJournalTest, ALastLineCutByACrashIsDropped) {
  const std::vector<TelemetrySample> samples = testing::realisticSamples(5);
  writeJournal(samples);
  // A row cut off mid-number with no newline is dropped quietly; every complete row still reads.
  appendRaw("[500000,1006,11500,114");
  EXPECT_EQ(readRecoveryJournal(journalPath()).samples.size(), samples.size());
}

TEST_F(RecoveryJournalTest, DamageIsReportedNotGuessedAround) {
  struct Case {
    const char* what;
    std::string content;  // written as the whole file
    std::string message;
  };
  const std::string header =
      R"({"format":"vorq-recovery-journal","version":1,"startedAtUtc":"2026-12-15T11:02:03.120Z",)"
      R"("sourceType":"simulator","port":null})"
      "\n";
  // "[0,1" followed by 22 zeros makes a row of 24 values ending in a newline.
  std::string row = "[0,1";
  for (int i = 0; i < 22; ++i) {
    row += ",0";
  }
  row += "]\n";
  const std::string prefix = "El diario de recuperación vuelo.journal ";
  const std::vector<Case> cases = {
      {"nothing complete", R"({"format":"vorq-rec)", prefix + "está vacío"},
      {"empty", "", prefix + "está vacío"},
      {"another file", "{\"format\":\"otro\"}\n" + row, prefix + "no es un diario de recuperación de Vorq Telemetry"},
      {"newer version", std::string(header).replace(header.find("\"version\":1"), 11, "\"version\":2") + row,
       prefix + "es de una versión no compatible"},
      {"garbage between rows", header + row + "xx\n" + row, prefix + "está dañado en la línea 3"},
      {"a short row", header + row + "[1,2,3]\n", prefix + "está dañado en la línea 3"},
      {"a state past the last", header + std::string(row).replace(row.find(",0,0,0,0,0,0,0"), 14, ",0,0,0,0,0,0,99"),
       prefix + "está dañado en la línea 2"},
      {"an unknown object", header + "{\"x\":{}}\n", prefix + "está dañado en la línea 2"},
  };
  for (const Case& c : cases) {
    // trunc makes each case replace the whole file rather than add to the previous one.
    std::ofstream(journalPath(), std::ios::binary | std::ios::trunc) << c.content;
    EXPECT_EQ(readError(), c.message) << c.what;
  }
}

TEST_F(RecoveryJournalTest, DiscardDeletesTheFileAndCloseKeepsIt) {
  {
    RecoveryJournalWriter writer(journalPath(), kStart, "simulator", std::nullopt);
    writer.append(testing::realisticSamples(1)[0]);
    writer.close();
  }
  EXPECT_TRUE(std::filesystem::exists(journalPath()));
  const std::filesystem::path whileWriting = _folder.path() / "abierto.journal";
  const std::filesystem::path afterClosing = _folder.path() / "cerrado.journal";
  {
    RecoveryJournalWriter writing(whileWriting, kStart, "simulator", std::nullopt);
    writing.append(testing::realisticSamples(1)[0]);
    // Discard works both while a journal is open and after close(), which otherwise keeps the
    // file.
    writing.discard();
    RecoveryJournalWriter closed(afterClosing, kStart, "simulator", std::nullopt);
    closed.append(testing::realisticSamples(1)[0]);
    closed.close();
    closed.discard();
  }
  // The writer's thread deletes the file without holding the caller up; a process that ends
  // waits for it.
  RecoveryJournalWriter::waitForDiscards();
  EXPECT_FALSE(std::filesystem::exists(whileWriting));
  EXPECT_FALSE(std::filesystem::exists(afterClosing));
}

TEST_F(RecoveryJournalTest, AJournalIsNeverCreatedOverAnotherOrWhereNoFolderIs) {
  // A journal already exists at this path, so a second writer there must fail at construction and
  // leave the 2 stored samples readable.
  writeJournal(testing::realisticSamples(2));
  const auto createError = [](const std::filesystem::path& path) -> std::string {
    try {
      RecoveryJournalWriter writer(path, kStart, "simulator", std::nullopt);
    } catch (const RecoveryJournalError& error) {
      return error.what();
    }
    return "created";
  };
  EXPECT_TRUE(createError(journalPath()).starts_with("No se pudo crear el diario de recuperación "));
  EXPECT_TRUE(createError(_folder.path() / "no" / "hay.journal").starts_with("No se pudo crear"));
  EXPECT_EQ(readRecoveryJournal(journalPath()).samples.size(), 2U);
}

TEST_F(RecoveryJournalTest, TheFolderListsJournalsOldestFirstAndTakesOnlyPlainIds) {
  const std::filesystem::path folder = _folder.path() / "recovery";
  // The later journal is created first, so the oldest-first order comes from the names, not from
  // creation order.
  const std::filesystem::path later = newRecoveryJournalPath(folder, kStart + 1h);
  const std::filesystem::path earlier = newRecoveryJournalPath(folder, kStart);
  for (const auto& path : {later, earlier}) {
    RecoveryJournalWriter(path, kStart, "simulator", std::nullopt).close();
  }
  // A file that is not a journal is left out of the listing.
  std::ofstream(folder / "notas.txt") << "no es un diario";

  const std::vector<std::filesystem::path> journals = recoveryJournals(folder);
  ASSERT_EQ(journals.size(), 2U);
  EXPECT_EQ(journals[0], earlier);
  EXPECT_TRUE(recoveryJournalId(earlier).starts_with("20261215-110203-"));
  EXPECT_EQ(recoveryJournalPath(folder, recoveryJournalId(later)), later);
  // Empty ids, ids holding path parts, and ids naming something other than a journal all map to an
  // empty path instead of a path outside the folder.
  for (const std::string id : {"", "..", "../recovery/x", "a/b", "notas"}) {
    EXPECT_TRUE(recoveryJournalPath(folder, id).empty()) << id;
  }
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(recoveryJournals(_folder.path() / "falta").empty());
}

}  // namespace
}  // namespace vorq
