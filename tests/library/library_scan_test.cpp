// Scanning folders of recordings into the index, and scanning them again after the pilot
// added, changed, copied, broke or removed files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/library_scan.h"
#include "library_fixture.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test gets a FlightLibrary on the fixture's database with only the fixture's recordings
// folder registered, so every scan walks _recordings and whatever the test writes below it.
class LibraryScanTest : public testing::LibraryFixture {
 protected:
  // The folder is registered before any file is written, so the first scanLibrary call in a test
  // already sees every file that test wrote beforehand.
  LibraryScanTest() : _library(databasePath()) { _library.addFolder(_recordings); }

  // The listed sessions as "file name" or "file name (missing)".
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    // Sorting by file name lets ElementsAre compare in alphabetical order; a recording in nested
    // folders such as 2025/marzo is listed by its bare file name only.
    for (const LibraryEntry& entry : _library.sessions({.sortKey = LibrarySortKey::fileName})) {
      // A vanished file keeps its row with missing set, so it still shows up here, tagged "
      // (falta)", until a scan finds it again.
      names.push_back(entry.fileName + (entry.missing ? " (falta)" : ""));
    }
    return names;
  }

  // Uses the default options, which include missing rows just as listed() shows them, and returns
  // a copy of the first row whose bare file name matches. Throws std::out_of_range when none does,
  // so a missing row fails the test instead of yielding an empty entry.
  LibraryEntry entryNamed(const std::string& name) {
    for (LibraryEntry& entry : _library.sessions({})) {
      if (entry.fileName == name) {
        return entry;
      }
    }
    throw std::out_of_range(name);
  }

  FlightLibrary _library;
};

// Only recordings are indexed: notas.txt is passed over without being counted invalid, and the
// file two folders down is found, so the walk descends into subfolders. The session fields come
// from each recording's own metadata.
TEST_F(LibraryScanTest, IndexesTheSessionsOfEveryRecordingBelowTheFolders) {
  write("ala.vorq", testing::recordingBytes({.samples = 300, .dshotLimit = 905, .faultAt = FaultReason::rpmTooLow}));
  write("2025/marzo/señal ñandú.vorq", testing::recordingBytes({.samples = 120, .seed = 3, .targetRpm = 9000}));
  write("notas.txt", {1, 2, 3});

  const LibraryScanSummary summary = scanLibrary(_library);
  EXPECT_EQ(summary.added, 2U);
  EXPECT_EQ(summary.invalid, 0U);
  EXPECT_THAT(listed(), ElementsAre("ala.vorq", "señal ñandú.vorq"));

  const LibraryEntry ala = entryNamed("ala.vorq");
  EXPECT_EQ(ala.path, _recordings / "ala.vorq");
  // 64 characters is the length of a SHA-256 digest written in hex.
  EXPECT_EQ(ala.sha256.size(), 64U);
  EXPECT_EQ(ala.session.deviceName, "Vorq_KYR_V4 Ala");
  EXPECT_EQ(ala.session.firmware, "4.2.1");
  EXPECT_EQ(ala.session.samples, 300);
  EXPECT_EQ(ala.session.startedAtUs, 1'740'819'907'000'000);
  EXPECT_EQ(ala.session.targetRpm, 11500.0);
  // The configuration is stored as JSON text, and the dshotLimit given to the recording shows up
  // under the "esc.dshot_limit" key.
  EXPECT_THAT(ala.session.configurationJson, HasSubstr(R"("esc.dshot_limit":905)"));
  ASSERT_TRUE(ala.session.rmsErrorRpm.has_value());
  EXPECT_GT(*ala.session.rmsErrorRpm, 10.0);
  // value_or(0.0) makes an absent value fail just as a zero would.
  EXPECT_GT(ala.session.saturatedFraction.value_or(0.0), 0.0);
  EXPECT_EQ(ala.session.faults.size(), 1U);

  const LibraryEntry accents = entryNamed("señal ñandú.vorq");
  EXPECT_TRUE(fs::exists(accents.path));
  EXPECT_EQ(accents.session.targetRpm, 9000.0);
  // Comparing the optional with 0.0 requires the value to be present and exactly zero, not merely
  // absent.
  EXPECT_EQ(accents.session.saturatedFraction, 0.0);
  EXPECT_TRUE(accents.session.faults.empty());
}

// The advertised name, or the model when the device advertised none; nothing for a device that
// never identified itself.
TEST_F(LibraryScanTest, EachSessionNamesTheDeviceAndFirmwareOfItsOwnMetadata) {
  struct Case {
    std::string file;
    testing::Recording recording;
    std::string deviceName;
    std::string firmware;
  };
  const std::vector<Case> cases = {
      {"con-nombre.vorq", {.deviceName = "Vorq_KYR_V4 Cola", .firmware = "4.3"}, "Vorq_KYR_V4 Cola", "4.3"},
      {"sin-nombre.vorq", {.deviceName = "", .firmware = ""}, "model-4", ""},
      {"sin-identidad.vorq", {.identified = false}, "", ""},
  };
  for (const Case& c : cases) {
    write(c.file, testing::recordingBytes(c.recording));
  }
  scanLibrary(_library);
  for (const Case& c : cases) {
    // The three cases share one set of assertions, so each failure is tagged with the file it came
    // from.
    SCOPED_TRACE(c.file);
    const LibraryEntry entry = entryNamed(c.file);
    EXPECT_EQ(entry.session.deviceName, c.deviceName);
    EXPECT_EQ(entry.session.firmware, c.firmware);
  }
}

TEST_F(LibraryScanTest, ARescanReadsOnlyWhatChangedAndMarksWhatVanished) {
  const fs::path same = write("igual.vorq", testing::recordingBytes({.seed = 1}));
  const fs::path changed = write("cambiado.vorq", testing::recordingBytes({.seed = 2}));
  const std::vector<std::uint8_t> goneBytes = testing::recordingBytes({.seed = 3});
  const fs::path gone = write("borrado.vorq", goneBytes);
  scanLibrary(_library);
  // The hash from the first scan is kept, to show that the rescan rehashed the rewritten file.
  const std::string oldChangedSha = entryNamed("cambiado.vorq").sha256;

  // Same size and time: the scan must trust the index and not read the file, so damage that
  // keeps both is not noticed (and a real recording is never read twice).
  const auto sameTime = fs::last_write_time(same);
  const std::uintmax_t sameSize = fs::file_size(same);
  // Zeros of the same length, with the old modification time put back next, match the stored size
  // and time, so the scan does not read the file. The sample count below is therefore still the 40
  // read before the damage.
  write("igual.vorq", std::vector<std::uint8_t>(sameSize, 0));
  fs::last_write_time(same, sameTime);
  // Different content and a fresh write time force this file to be read again, which updates its
  // sample count to 80 and its sha256.
  write("cambiado.vorq", testing::recordingBytes({.samples = 80, .seed = 2}));
  // The time is saved before removal, so that restoring the file later can match the stored record
  // exactly.
  const auto goneTime = fs::last_write_time(gone);
  fs::remove(gone);
  write("nuevo.vorq", testing::recordingBytes({.seed = 4}));

  const LibraryScanSummary summary = scanLibrary(_library);
  EXPECT_EQ(summary.unchanged, 1U);
  EXPECT_EQ(summary.changed, 1U);
  EXPECT_EQ(summary.added, 1U);
  EXPECT_EQ(summary.vanished, 1U);
  EXPECT_THAT(listed(), ElementsAre("borrado.vorq (falta)", "cambiado.vorq", "igual.vorq", "nuevo.vorq"));
  EXPECT_EQ(entryNamed("igual.vorq").session.samples, 40);
  EXPECT_EQ(entryNamed("cambiado.vorq").session.samples, 80);
  EXPECT_NE(entryNamed("cambiado.vorq").sha256, oldChangedSha);
  // includeMissing = false drops the vanished row, leaving 3 of the 4 that listed() shows.
  EXPECT_EQ(_library.sessions({.includeMissing = false}).size(), 3U);

  // Back where it was, unchanged: present again without being read.
  write("borrado.vorq", goneBytes);
  // With its old bytes and time restored, the file matches what is stored. The scan therefore
  // clears its missing mark without reading it, and all 4 count as unchanged.
  fs::last_write_time(gone, goneTime);
  const LibraryScanSummary again = scanLibrary(_library);
  EXPECT_EQ(again.unchanged, 4U);
  EXPECT_EQ(again.added + again.changed + again.vanished, 0U);
  EXPECT_THAT(listed(), ElementsAre("borrado.vorq", "cambiado.vorq", "igual.vorq", "nuevo.vorq"));
}

// copia.vorq has the same bytes as original.vorq, which an earlier scan indexed, so it is marked
// as a duplicate of the original's path. The earlier file and an unrelated recording carry no
// duplicateOf.
TEST_F(LibraryScanTest, ACopyOfARecordingIsNamedAsADuplicateOfTheFirst) {
  const std::vector<std::uint8_t> bytes = testing::recordingBytes({});
  const fs::path original = write("original.vorq", bytes);
  scanLibrary(_library);
  write("copias/copia.vorq", bytes);
  write("otro.vorq", testing::recordingBytes({.seed = 9}));
  scanLibrary(_library);

  EXPECT_EQ(entryNamed("copia.vorq").duplicateOf, original);
  EXPECT_EQ(entryNamed("original.vorq").duplicateOf, std::nullopt);
  EXPECT_EQ(entryNamed("otro.vorq").duplicateOf, std::nullopt);
}

TEST_F(LibraryScanTest, FilesThatFailValidationAreListedWithTheirReason) {
  std::vector<std::uint8_t> truncated = testing::recordingBytes({});
  // Half of a valid recording, so the container cannot be read.
  truncated.resize(truncated.size() / 2);
  write("cortado.vorq", truncated);
  // The upper-case .VORQ extension is still taken as a recording, so the extension check ignores
  // case.
  write("texto.VORQ", {'h', 'o', 'l', 'a'});
  write("bueno.vorq", testing::recordingBytes({}));

  const LibraryScanSummary summary = scanLibrary(_library);
  // Invalid files count as added as well as invalid, yet only the valid one appears among the
  // sessions.
  EXPECT_EQ(summary.added, 3U);
  EXPECT_EQ(summary.invalid, 2U);
  EXPECT_THAT(listed(), ElementsAre("bueno.vorq"));
  const std::vector<InvalidLibraryFile> invalid = _library.invalidFiles();
  ASSERT_EQ(invalid.size(), 2U);
  EXPECT_EQ(invalid[0].path, _recordings / "cortado.vorq");
  // Only the truncated file's message is checked in full; the four text bytes are checked just for
  // the common prefix.
  EXPECT_EQ(invalid[0].problem, "Archivo Vorq no válido: El archivo no es un contenedor Vorq legible");
  EXPECT_EQ(invalid[1].path, _recordings / "texto.VORQ");
  EXPECT_THAT(invalid[1].problem, HasSubstr("Archivo Vorq no válido"));

  // Mended in place: indexed on the next scan, no longer listed as invalid.
  write("cortado.vorq", testing::recordingBytes({.seed = 5}));
  scanLibrary(_library);
  EXPECT_THAT(listed(), ElementsAre("bueno.vorq", "cortado.vorq"));
  EXPECT_EQ(_library.invalidFiles().size(), 1U);
}

// Stopped after the first file: that file is wholly in the index, the others are not there at
// all, and the next scan finishes the job.
TEST_F(LibraryScanTest, AScanCutShortLeavesEveryFileIndexedOrUntouched) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    write("vuelo" + std::to_string(seed) + ".vorq", testing::recordingBytes({.seed = seed}));
  }
  std::atomic<bool> cancel{false};
  std::vector<std::size_t> progress;
  // With one worker, files are handled one at a time, and cancel is set in the first progress
  // callback. The scan therefore stops after exactly one file is stored.
  const LibraryScanSummary cut = scanLibrary(_library, {.progress =
                                                            [&](std::size_t done, std::size_t total) {
                                                              progress.push_back(done);
                                                              EXPECT_EQ(total, 4U);
                                                              cancel = true;
                                                            },
                                                        .cancel = &cancel,
                                                        .workers = 1});
  EXPECT_TRUE(cut.cancelled);
  EXPECT_EQ(cut.added, 1U);
  // Progress still runs from 1 to 4 of 4: the files left after cancelling are counted through
  // without being indexed.
  EXPECT_THAT(progress, ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(listed().size(), 1U);

  // The cancelled scan left nothing half-written: the one stored file is unchanged, and the three
  // skipped files are simply added now.
  const LibraryScanSummary rest = scanLibrary(_library);
  EXPECT_FALSE(rest.cancelled);
  EXPECT_EQ(rest.unchanged, 1U);
  EXPECT_EQ(rest.added, 3U);
  EXPECT_THAT(listed(), ElementsAre("vuelo1.vorq", "vuelo2.vorq", "vuelo3.vorq", "vuelo4.vorq"));
}

}  // namespace
}  // namespace vorq
