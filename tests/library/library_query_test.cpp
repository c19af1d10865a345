// Finding flights in the index: each filter, the sort orders, and the notes kept beside them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/library_scan.h"
#include "library_fixture.h"

namespace vorq {
namespace {

using ::testing::ElementsAreArray;

// Microseconds in one day: 86,400 s × 1,000,000.
constexpr std::int64_t kDayUs = 86'400'000'000;

// Builds an indexed file holding one session that starts at day × kDayUs. Its sha256 is set to the
// name so that each stored file is distinct.
IndexedFile flight(const std::string& name, std::int64_t day, const std::string& device, double targetRpm,
                   std::optional<double> rms, double saturation, std::vector<std::string> faults) {
  IndexedSession session;
  session.sessionId = "s";
  session.startedAtUs = day * kDayUs;
  // Adding the day number in microseconds gives each flight a slightly different duration.
  session.durationUs = 60'000'000 + day;
  session.samples = 600;
  session.deviceName = device;
  session.targetRpm = targetRpm;
  session.rmsErrorRpm = rms;
  session.saturatedFraction = saturation;
  session.faults = std::move(faults);
  return {.path = "/vuelos/" + name, .size = 1, .modifiedNs = 1, .sha256 = name, .problem = {}, .sessions = {session}};
}

class LibraryQueryTest : public testing::LibraryFixture {
 protected:
  // Days 10, 40, 70 and 100. mayo has no RMS error, and only abril and mayo have nonzero
  // saturation.
  LibraryQueryTest() : _library(databasePath()) {
    _library.store(flight("marzo.vorq", 10, "Vorq_KYR_V4 Ala", 11500, 40.0, 0.0, {}));
    _library.store(flight("abril.vorq", 40, "Vorq_KYR_V4 Ala", 9000, 25.0, 0.2, {"RPM DEMASIADO BAJAS"}));
    _library.store(flight("mayo-14x7.vorq", 70, "Vorq_KYR_V4 Cola", 12000, std::nullopt, 0.05, {}));
    _library.store(flight("junio.vorq", 100, "Otro", 10000, 60.0, 0.0, {"MOTOR PARADO"}));
  }

  // File names in the order the library returns them, so sort order is checked as well as
  // membership.
  std::vector<std::string> names(const LibraryQuery& query) {
    std::vector<std::string> names;
    for (const LibraryEntry& entry : _library.sessions(query)) {
      names.push_back(entry.fileName);
    }
    return names;
  }

  FlightLibrary _library;
};

TEST_F(LibraryQueryTest, FiltersAndSortOrders) {
  struct Case {
    const char* what;
    LibraryQuery query;
    std::vector<std::string> expected;
  };
  // Both the date range and the target-RPM range include their ends: 9500–11500 keeps 11500
  // (marzo) and 10000 (junio). Device and text matching ignore case and match part of the value.
  const std::vector<Case> cases = {
      {"everything, oldest first", {}, {"marzo.vorq", "abril.vorq", "mayo-14x7.vorq", "junio.vorq"}},
      {"date range, both ends included",
       {.fromUs = 40 * kDayUs, .toUs = 70 * kDayUs},
       {"abril.vorq", "mayo-14x7.vorq"}},
      {"device, any case", {.device = "v4 ala"}, {"marzo.vorq", "abril.vorq"}},
      {"text in the file name", {.text = "14X7"}, {"mayo-14x7.vorq"}},
      {"only with faults", {.onlyWithFaults = true}, {"abril.vorq", "junio.vorq"}},
      {"only with saturation", {.onlyWithSaturation = true}, {"abril.vorq", "mayo-14x7.vorq"}},
      {"target RPM range", {.minTargetRpm = 9500, .maxTargetRpm = 11500}, {"marzo.vorq", "junio.vorq"}},
      {"conditions combine", {.onlyWithFaults = true, .onlyWithSaturation = true}, {"abril.vorq"}},
      {"newest first", {.descending = true}, {"junio.vorq", "mayo-14x7.vorq", "abril.vorq", "marzo.vorq"}},
      {"by file name",
       {.sortKey = LibrarySortKey::fileName},
       {"abril.vorq", "junio.vorq", "marzo.vorq", "mayo-14x7.vorq"}},
      {"RMS error, a session without it last",
       {.sortKey = LibrarySortKey::rmsError},
       {"abril.vorq", "marzo.vorq", "junio.vorq", "mayo-14x7.vorq"}},
      {"RMS error descending, still last",
       {.sortKey = LibrarySortKey::rmsError, .descending = true},
       {"junio.vorq", "marzo.vorq", "abril.vorq", "mayo-14x7.vorq"}},
      {"saturation descending",
       {.sortKey = LibrarySortKey::saturation, .descending = true},
       {"abril.vorq", "mayo-14x7.vorq", "junio.vorq", "marzo.vorq"}},
  };
  // EXPECT rather than ASSERT, so every case runs and each failure is labelled with its
  // description.
  for (const Case& c : cases) {
    EXPECT_EQ(names(c.query), c.expected) << c.what;
  }
}

TEST_F(LibraryQueryTest, SortKeysHaveOneSpanishNameEach) {
  for (const auto key :
       {LibrarySortKey::startedAt, LibrarySortKey::fileName, LibrarySortKey::device, LibrarySortKey::duration,
        LibrarySortKey::rmsError, LibrarySortKey::within2Percent, LibrarySortKey::worstDroop, LibrarySortKey::settling,
        LibrarySortKey::saturation, LibrarySortKey::linkErrorRate}) {
    // Every one of the ten keys must survive a round trip through its name. An unknown name gives
    // nullopt.
    EXPECT_EQ(sortKeyNamed(sortKeyName(key)), key) << sortKeyName(key);
  }
  EXPECT_EQ(sortKeyNamed("rpm"), std::nullopt);
}

TEST_F(LibraryQueryTest, NotesAreFoundByTheSearchAndSurviveARescanOfAMovedFile) {
  std::filesystem::create_directories(_recordings / "viejos");
  const std::filesystem::path original = _recordings / "vuelo.vorq";
  // A default recording in the folder, so the scan indexes a real file beside the four stored by
  // hand.
  const std::vector<std::uint8_t> bytes = testing::recordingBytes({});
  std::ofstream(original, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  _library.addFolder(_recordings);
  scanLibrary(_library);
  const std::vector<LibraryEntry> found = _library.sessions({.text = "vuelo.vorq"});
  ASSERT_EQ(found.size(), 1U);
  EXPECT_TRUE(_library.setNote(found[0].id, "Hélice 14x7, batería nº 3, viento"));
  EXPECT_TRUE(_library.setNote(_library.sessions({.text = "marzo"})[0].id, "borrador"));
  // Setting an empty note replaces "borrador", so a later search for it finds nothing.
  EXPECT_TRUE(_library.setNote(_library.sessions({.text = "marzo"})[0].id, ""));
  // An id that matches no session is refused.
  EXPECT_FALSE(_library.setNote(-1, "nada"));

  EXPECT_EQ(names({.text = "batería"}), std::vector<std::string>{"vuelo.vorq"});
  EXPECT_TRUE(names({.text = "borrador"}).empty());

  // Moved into another folder: the note follows the recording's content. (The flights stored
  // by hand above lie in no folder of the library, so the scan finds them missing too.)
  std::filesystem::rename(original, _recordings / "viejos" / "vuelo.vorq");
  scanLibrary(_library);
  // Leaves out the old path, now missing, so only the moved file's entry remains. It is found
  // through the text of its note.
  const std::vector<LibraryEntry> moved = _library.sessions({.text = "14x7", .includeMissing = false});
  ASSERT_EQ(moved.size(), 1U);
  EXPECT_EQ(moved[0].path, _recordings / "viejos" / "vuelo.vorq");
  EXPECT_EQ(moved[0].note, "Hélice 14x7, batería nº 3, viento");

  const std::vector<LibraryNote> notes = _library.notes();
  ASSERT_EQ(notes.size(), 2U);  // the old path is listed as missing, with the same note
  EXPECT_EQ(notes[0].text, "Hélice 14x7, batería nº 3, viento");
}

}  // namespace
}  // namespace vorq
