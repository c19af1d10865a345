/*
 * Tests for saving, opening and closing .vorq session files through the dashboard, along with the
 * free helpers for file names, display names and the file manager command. SessionFileActionsTest
 * records samples through the fixture's source and starts the save or open action. It answers the
 * host's dialog request, then uses QTest::qWaitFor to wait until saving or decoding, which finish
 * through the event loop, clears its busy flag. Outcomes are checked in three ways: by decoding or
 * unpacking the written file, through the host's notices, opened folders and dialog requests, and
 * through the dashboard's workspace mode and opened flight. Some tests use POSIX file-size limits,
 * signals, FIFOs and PATH changes to force failures.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>

#include "container/vorq_telemetry_reader.h"
#include "dashboard/dashboard_fixture.h"
#include "dashboard/folder_opener.h"
#include "dashboard/session_file_names.h"
#include "dashboard/whole_file.h"
#include "support/vorq_file_builder.h"

namespace vorq::testing {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file never equals non-empty
// expected content.
QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERTs here only return from this helper; the calling test goes on running.
void writeContent(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(content), content.size());
}

VorqTelemetryFile decodeFileAt(const QString& path) {
  return VorqTelemetryReader::decode(readWholeFile(path), "test.vorq");
}

// Reads the whole file and returns the text of one named entry.
std::string entryText(const QString& path, std::string_view entry) {
  const std::vector<std::uint8_t> bytes = readWholeFile(path);
  return VorqFileBuilder::from(bytes).text(entry);
}

// The saved file again, its one session repeated as sessions 2 to `count`.
void writeWithSessions(const QString& savedPath, const QString& path, int count) {
  VorqFileBuilder file = VorqFileBuilder::from(readWholeFile(savedPath));
  std::string manifest = file.text("manifest.json");
  // Finds the first session's object in the manifest by its exact pretty-printed layout: four
  // spaces of indent, then the "id" line.
  const std::size_t first = manifest.find("    {\n      \"id\": \"session-0001\"");
  // The 6 skips past the four spaces, the brace and the newline, so `end` points just after the
  // first session's closing line.
  const std::size_t end = manifest.find("    }\n", first) + 6;
  // The copy drops the final newline, so each repeated session ends with its closing brace.
  const QString session = QString::fromStdString(manifest.substr(first, end - first - 1));
  std::string more;
  for (int n = 2; n <= count; ++n) {
    // One digit is appended after "session-000", so n = 2 gives "session-0002".
    const QString id = QStringLiteral("session-000%1").arg(n);
    // Appended in two steps: GCC 12 warns (-Wrestrict) about "literal" + a temporary string.
    more += ",\n";
    more += QString(session).replace("session-0001", id).toStdString();
    // Each new session gets its own copy of the three per-session entries, with the id replaced
    // inside them.
    for (const char* name : {"metadata.json", "channels.json", "samples.jsonl"}) {
      const QString text = QString::fromStdString(file.text(std::string("sessions/session-0001/") + name));
      file.insert(("sessions/" + id + "/" + name).toStdString(),
                  QString(text).replace("session-0001", id).toStdString());
    }
  }
  // Inserts before the newline that follows the first session's brace. With count 3 the manifest
  // lists sessions 0001, 0002 and 0003 in order, separated by commas.
  manifest.insert(end - 1, more);
  file.set("manifest.json", manifest);
  writeWholeFileAtomically(path, file.build());
}

class SessionFileActionsTest : public DashboardTest {
 public:
  // A recording of `count` samples, 100 ms apart.
  void record(std::int64_t count) {
    // Gives `count` samples in all: record(3) holds three (see the check after the failed save),
    // and a fourth sent at 5300 ms gets elapsed 300 ms.
    startRecording(5000ms);
    for (std::int64_t i = 1; i < count; ++i) {
      // The last argument is 100 × i, which is why sample 1999 later reads 199900 rpm.
      source().sendSample(sampleAt(5000ms + std::chrono::milliseconds(100 * i), TimerState::acceleration, 100 * i));
    }
    deliver();
  }

  // Runs the save action, answering its dialog with `path`, and waits for the file.
  void saveTo(const QString& path) {
    dashboard->exportSession();
    ASSERT_FALSE(host.saveRequests.empty());
    // Answers the newest request, because earlier tests in a run may leave older ones in the list.
    answerSave(host.saveRequests.back(), path);
  }

  // Answers a save dialog and waits until the encoder has handed back its outcome.
  void answerSave(const RecordingHost::SaveRequest& request, const QString& path) {
    request.answer(path);
    // The ASSERT waits up to 20 s; on a timeout only this helper returns.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard->live().isSaving(); }, 20000));
  }

  // Runs the open action on `path` and waits for the file to be read and decoded.
  void openAndWait(const QString& path) {
    dashboard->openVorqFile();
    ASSERT_FALSE(host.openRequests.empty());
    host.openRequests.back().answer(path);
    // Waits for decoding to end, whether it succeeded or failed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard->flight().isOpening(); }, 20000));
  }

  QString pathOf(const QString& name) const { return folder.filePath(name); }

  QTemporaryDir folder;
};

// --- saving ---

TEST_F(SessionFileActionsTest, NothingToSaveAsksNothing) {
  // With no recording, the save action opens no dialog.
  dashboard->exportSession();
  EXPECT_TRUE(host.saveRequests.empty());
}

TEST(SuggestedSessionFileName, NamesTheDeviceAndTheLocalTime) {
  const QDateTime local(QDate(2025, 3, 1), QTime(9, 5, 7));
  DeviceIdentity unnamed = v4Identity();
  unnamed.advertisedName.clear();
  // With no identity the name starts with "Vorq_Telemetry"; with an identity whose advertised name
  // is empty, the name is just "_" and the time stamp.
  EXPECT_EQ(suggestedSessionFileName(std::nullopt, local), "Vorq_Telemetry_20250301_090507.vorq");
  EXPECT_EQ(suggestedSessionFileName(v4Identity(), local), "Vorq_KYR_V4_123456_20250301_090507.vorq");
  EXPECT_EQ(suggestedSessionFileName(unnamed, local), "_20250301_090507.vorq");
  EXPECT_EQ(suggestedSessionFileName(std::nullopt, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))),
            "Vorq_Telemetry_20251231_235958.vorq");
}

TEST_F(SessionFileActionsTest, SaveDialogSuggestsANameAndOffersVorqFiles) {
  record(3);
  dashboard->exportSession();
  ASSERT_EQ(host.saveRequests.size(), 1u);
  // The same stamp as above, which means the fixture's local time is 2025-03-01 09:05:07.
  EXPECT_EQ(host.saveRequests[0].suggestedName, "Vorq_KYR_V4_123456_20250301_090507.vorq");
  EXPECT_EQ(host.saveRequests[0].filter.label, "Telemetría Vorq");
  EXPECT_EQ(host.saveRequests[0].filter.extension, "vorq");
}

TEST_F(SessionFileActionsTest, CancellingTheSaveDialogDoesNothing) {
  record(3);
  dashboard->exportSession();
  // A null answer is a cancelled dialog: no notice and no file.
  host.saveRequests[0].answer(std::nullopt);
  EXPECT_TRUE(host.notices.empty());
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(SessionFileActionsTest, SavedFileHoldsTheBufferAsItIsWhenTheDialogCloses) {
  record(3);
  const UtcTime startedAt = *dashboard->live().sessionStartedAtUtc();
  dashboard->exportSession();
  // This sample arrives after the dialog opens but before it is answered, and the file includes
  // it, so the buffer is read when the dialog closes.
  source().sendSample(sampleAt(5300ms, TimerState::governor, 10400));  // arrives while the dialog is open
  deliver();
  answerSave(host.saveRequests[0], pathOf("flight"));

  const VorqTelemetryFile file = decodeFileAt(pathOf("flight"));  // exactly that path, no extension added
  ASSERT_EQ(file.sessions.size(), 1u);
  EXPECT_EQ(file.sessions[0].samples.size(), 4u);
  EXPECT_EQ(file.sessions[0].samples.back().elapsed, 300ms);
  EXPECT_EQ(file.sessions[0].startedAtUtc, startedAt);
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 4u) << "saving keeps the session";

  ASSERT_EQ(host.notices.size(), 1u);
  const DashboardNotice& saved = host.notices[0];
  EXPECT_EQ(saved.text, "Sesión Vorq guardada correctamente");
  EXPECT_EQ(saved.kind, DashboardNotice::Kind::information);
  EXPECT_TRUE(saved.closable);
  EXPECT_EQ(saved.duration, std::chrono::milliseconds(5000));
  ASSERT_TRUE(saved.action.has_value());
  EXPECT_EQ(saved.action->label, "Abrir carpeta");
  // Running the notice's action opens the folder that holds the saved file.
  saved.action->run();
  EXPECT_EQ(host.openedFolders, QStringList({folder.path()}));
}

struct SourceRecordCase {
  const char* name;
  SourceKind kind;
  const char* type;
  const char* portMember;  // null: no port member at all
};

// Runs RecordsTheSourceTypeAndOnlyASerialPort once for each source kind.
class SavedSourceTest : public SessionFileActionsTest, public ::testing::WithParamInterface<SourceRecordCase> {};

TEST_P(SavedSourceTest, RecordsTheSourceTypeAndOnlyASerialPort) {
  const SourceRecordCase& test = GetParam();
  dashboard->changeSource(test.kind);
  // For non-serial kinds the source switches to serial and back, so a port stays selected. The
  // metadata must still leave it out.
  dashboard->selectPort(QString("COM7"));  // a port stays selected whatever the kind
  if (test.kind != SourceKind::serial) {
    dashboard->changeSource(SourceKind::serial);
    dashboard->changeSource(test.kind);
  }
  record(2);
  saveTo(pathOf("flight.vorq"));

  const std::string metadata = entryText(pathOf("flight.vorq"), "sessions/session-0001/metadata.json");
  // Matches the exact `"type": "<type>"` spelling, with one space after the colon.
  EXPECT_NE(metadata.find(std::string(R"("type": ")") + test.type + "\""), std::string::npos) << metadata;
  if (test.portMember != nullptr) {
    EXPECT_NE(metadata.find(test.portMember), std::string::npos) << metadata;
  } else {
    EXPECT_EQ(metadata.find("\"port\""), std::string::npos) << metadata;
  }
}

// Each case takes its `name` as the test name, so failures name the source.
INSTANTIATE_TEST_SUITE_P(
    Sources, SavedSourceTest,
    ::testing::Values(SourceRecordCase{"simulator", SourceKind::simulator, "simulator", nullptr},
                      SourceRecordCase{"wifi", SourceKind::wifi, "wifi_udp", nullptr},
                      SourceRecordCase{"serial", SourceKind::serial, "serial", R"("port": "COM7")"}),
    [](const ::testing::TestParamInfo<SourceRecordCase>& testInfo) { return testInfo.param.name; });

TEST_F(SessionFileActionsTest, FolderThatCannotBeShownSaysWhereTheFileIs) {
  // The host's folder opener is made to fail with this reason.
  host.folderError = "no se encontró el programa xdg-open en este equipo";
  dashboard->openContainingFolder(pathOf("vuelos/flight.vorq"));
  // The folder opened is the parent of the file path, even though that folder does not exist.
  ASSERT_EQ(host.openedFolders, QStringList{pathOf("vuelos")});
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "No se pudo abrir la carpeta " + QDir::toNativeSeparators(pathOf("vuelos")) +
                                      " (no se encontró el programa xdg-open en este equipo); el archivo está en " +
                                      QDir::toNativeSeparators(pathOf("vuelos/flight.vorq")));
  EXPECT_EQ(host.notices[0].kind, DashboardNotice::Kind::failure);
}

TEST_F(SessionFileActionsTest, AFolderShownGivesNoNotice) {
  dashboard->openContainingFolder(pathOf("flight.vorq"));
  EXPECT_EQ(host.openedFolders, QStringList{folder.path()});
  EXPECT_TRUE(host.notices.empty());
}

TEST_F(SessionFileActionsTest, ASaveThatCannotWriteSaysSoAndKeepsTheSession) {
  record(3);
  // Writing fails because the folder does not exist. The session is kept, so the next save of the
  // same three samples succeeds.
  saveTo(pathOf("missing-folder/flight.vorq"));
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_TRUE(host.notices[0].text.startsWith("No se pudo guardar la sesión Vorq: no se pudo escribir "));
  EXPECT_EQ(host.notices[0].kind, DashboardNotice::Kind::failure);
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 3u);

  saveTo(pathOf("flight.vorq"));
  EXPECT_EQ(decodeFileAt(pathOf("flight.vorq")).sessions[0].samples.size(), 3u);
}

// The disk fills up half-way through the write: the file that was there must survive whole.
TEST_F(SessionFileActionsTest, AFailedSaveLeavesTheExistingFileIntact) {
  record(200);
  const QByteArray previous(100, 'x');
  writeContent(pathOf("flight.vorq"), previous);

  // Past RLIMIT_FSIZE a write fails with EFBIG and raises SIGXFSZ, whose default action ends the
  // process. Ignoring the signal turns it into a plain write failure.
  struct rlimit original {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = original;
  // 512 bytes is more than the 100-byte file already there, but too few for the 200-sample save.
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  saveTo(pathOf("flight.vorq"));
  // Because saveTo's ASSERTs only leave the helper, these restores always run, so the limit never
  // outlives this test.
  setrlimit(RLIMIT_FSIZE, &original);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(contentOf(pathOf("flight.vorq")), previous);
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_TRUE(host.notices[0].text.startsWith("No se pudo guardar la sesión Vorq: "))
      << host.notices[0].text.toStdString();
  // Only the original file remains, which shows that any file written aside during the save was
  // removed.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"flight.vorq"})) << "no temporary file is left";
}

TEST_F(SessionFileActionsTest, SessionClearedWhileTheDialogWasOpenIsNotSaved) {
  record(3);
  dashboard->exportSession();
  dashboard->clearData();
  answerSave(host.saveRequests[0], pathOf("flight.vorq"));
  EXPECT_FALSE(QFile::exists(pathOf("flight.vorq")));
  // The second notice is the save failure; the clear made the session empty before the dialog was
  // answered.
  ASSERT_EQ(host.notices.size(), 2u);
  EXPECT_TRUE(host.notices[1].text.startsWith("No se pudo guardar la sesión Vorq: "));
}

// The encoder reads the buffer on its own thread while telemetry keeps arriving: the file holds
// exactly what was there when the user confirmed, and the recording goes on meanwhile.
TEST_F(SessionFileActionsTest, SavingRunsAwayFromTheEventLoopWhileRecordingGoesOn) {
  record(2000);
  dashboard->exportSession();
  // Answered directly, without waiting, so the checks below see the save while it is still
  // running.
  host.saveRequests[0].answer(pathOf("flight.vorq"));
  EXPECT_TRUE(dashboard->live().isSaving()) << "the outcome comes back through the event loop";
  const int before = changes;
  dashboard->exportSession();
  // A second save action during a save opens no dialog.
  EXPECT_EQ(host.saveRequests.size(), 1u) << "one save at a time";
  // Enough new samples to outgrow the buffer's capacity at least once during the save.
  for (std::int64_t i = 2000; i < 6000; ++i) {
    source().sendSample(sampleAt(5000ms + std::chrono::milliseconds(100 * i), TimerState::acceleration, i));
  }
  deliver();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard->live().isSaving(); }, 20000));
  // `changes` grew, so the dashboard kept reporting updates while the encoder was running.
  EXPECT_GT(changes, before);

  const VorqTelemetryFile file = decodeFileAt(pathOf("flight.vorq"));
  // Only the 2000 samples there at confirmation; the last has elapsed 100 ms × 1999.
  ASSERT_EQ(file.sessions[0].samples.size(), 2000u);
  EXPECT_EQ(file.sessions[0].samples.back().elapsed, 199900ms);
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 6000u);
  EXPECT_EQ(dashboard->live().sessionSamples()[1999].measuredRpm, 199900) << "the early samples survive the growth";
  EXPECT_EQ(host.noticeTexts(), QStringList({"Sesión Vorq guardada correctamente"}));
}

TEST_F(SessionFileActionsTest, ClearingDuringASaveStillSavesWhatWasConfirmed) {
  record(500);
  dashboard->exportSession();
  host.saveRequests[0].answer(pathOf("flight.vorq"));
  // The clear empties the live session at once, but the save already running still writes all 500
  // confirmed samples.
  dashboard->clearData();
  EXPECT_TRUE(dashboard->live().sessionSamples().empty());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard->live().isSaving(); }, 20000));
  EXPECT_EQ(decodeFileAt(pathOf("flight.vorq")).sessions[0].samples.size(), 500u);
}

// --- opening and closing ---

TEST_F(SessionFileActionsTest, OpeningAFileShowsItsFirstSessionInTheViewer) {
  record(5);
  saveTo(pathOf("flight.vorq"));
  host.notices.clear();

  dashboard->openVorqFile();
  ASSERT_EQ(host.openRequests.size(), 1u);
  EXPECT_EQ(host.openRequests[0].filter.label, "Telemetría Vorq");
  QSignalSpy fileChanges(&dashboard->flight(), &OpenedFlight::fileChanged);
  host.openRequests[0].answer(pathOf("flight.vorq"));
  // Until decoding ends, the workspace stays live and a second open request is refused.
  EXPECT_TRUE(dashboard->flight().isOpening()) << "decoding runs away from the event loop";
  EXPECT_EQ(dashboard->workspaceMode(), WorkspaceMode::live);
  dashboard->openVorqFile();
  EXPECT_EQ(host.openRequests.size(), 1u) << "no second open while one is in progress";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard->flight().isOpening(); }, 20000));

  ASSERT_TRUE(dashboard->flight().file().has_value());
  EXPECT_EQ(dashboard->flight().file()->fileName, "flight.vorq");
  EXPECT_EQ(dashboard->flight().file()->sessions[0].samples.size(), 5u);
  // Counted from just before the answer, so the signal must fire exactly once for the new file.
  EXPECT_EQ(fileChanges.count(), 1) << "a new file is announced once, as such";
  EXPECT_EQ(dashboard->flight().selectedSessionIndex(), 0);
  EXPECT_EQ(dashboard->workspaceMode(), WorkspaceMode::viewer);
  EXPECT_EQ(host.noticeTexts(), QStringList({"Archivo Vorq abierto: flight.vorq"}));
}

TEST_F(SessionFileActionsTest, EachOpenedFileComesWithTheAnalysisOfTheSessionShown) {
  record(5);
  saveTo(pathOf("short.vorq"));
  for (std::int64_t i = 5; i < 12; ++i) {
    source().sendSample(sampleAt(5000ms + std::chrono::milliseconds(100 * i), TimerState::acceleration, 100 * i));
  }
  deliver();
  saveTo(pathOf("long.vorq"));

  // The phases end at the last sample: each file's own analysis, not the one opened before.
  for (const auto& [name, samples] : {std::pair{"short.vorq", 5U}, std::pair{"long.vorq", 12U}, {"short.vorq", 5U}}) {
    openAndWait(pathOf(name));
    const std::vector<FlightPhase>& phases = dashboard->flight().selectedAnalysis().phases;
    ASSERT_EQ(phases.size(), 1U) << name;
    EXPECT_EQ(phases[0].state, "acceleration");
    EXPECT_EQ(phases[0].samples, samples) << name;
  }
}

TEST_F(SessionFileActionsTest, CancellingTheOpenDialogDoesNothing) {
  // A null answer starts no decode, changes nothing and gives no notice.
  const int before = changes;
  dashboard->openVorqFile();
  host.openRequests[0].answer(std::nullopt);
  EXPECT_FALSE(dashboard->flight().isOpening());
  EXPECT_EQ(changes, before);
  EXPECT_TRUE(host.notices.empty());
}

TEST_F(SessionFileActionsTest, ADamagedFileIsReportedAndChangesNothing) {
  // Content that the reader must reject; the notice below must carry a reason after its prefix.
  writeContent(pathOf("damaged.vorq"), "PK\x03\x04 this is not a session file");
  openAndWait(pathOf("damaged.vorq"));
  EXPECT_FALSE(dashboard->flight().file().has_value());
  EXPECT_EQ(dashboard->workspaceMode(), WorkspaceMode::live);
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_TRUE(host.notices[0].text.startsWith("Archivo Vorq no válido: ")) << host.notices[0].text.toStdString();
  EXPECT_GT(host.notices[0].text.size(), QString("Archivo Vorq no válido: ").size());
}

TEST_F(SessionFileActionsTest, AFailedOpenKeepsTheFileThatWasOpen) {
  record(4);
  saveTo(pathOf("flight.vorq"));
  openAndWait(pathOf("flight.vorq"));
  // Back to live, so the test can show a failed open neither switches to the viewer nor drops the
  // file that was open.
  dashboard->showLiveTelemetry();
  host.notices.clear();

  openAndWait(pathOf("does-not-exist.vorq"));

  ASSERT_TRUE(dashboard->flight().file().has_value());
  EXPECT_EQ(dashboard->flight().file()->fileName, "flight.vorq");
  EXPECT_EQ(dashboard->workspaceMode(), WorkspaceMode::live);
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_TRUE(host.notices[0].text.startsWith("No se pudo abrir el archivo Vorq: no se pudo leer "))
      << host.notices[0].text.toStdString();
}

TEST_F(SessionFileActionsTest, OpeningAnotherFileStartsAgainAtItsFirstSession) {
  record(3);
  saveTo(pathOf("flight.vorq"));
  writeWithSessions(pathOf("flight.vorq"), pathOf("three.vorq"), 3);
  openAndWait(pathOf("three.vorq"));
  ASSERT_EQ(dashboard->flight().file()->sessions.size(), 3u);
  dashboard->selectSession(2);
  EXPECT_EQ(dashboard->flight().selectedSessionIndex(), 2);
  // Valid indices for three sessions are 0 to 2; 3 is ignored and 2 stays selected.
  dashboard->selectSession(3);  // past the end: ignored
  EXPECT_EQ(dashboard->flight().selectedSessionIndex(), 2);

  openAndWait(pathOf("flight.vorq"));
  EXPECT_EQ(dashboard->flight().file()->fileName, "flight.vorq");
  // A newly opened file always starts at session 0, whatever was selected in the file before.
  EXPECT_EQ(dashboard->flight().selectedSessionIndex(), 0);
}

TEST_F(SessionFileActionsTest, ClosingKeepsTheViewerWithNoFile) {
  record(2);
  saveTo(pathOf("flight.vorq"));
  openAndWait(pathOf("flight.vorq"));
  // Index 1 is past the end of a one-session file, so selection stays at 0.
  dashboard->selectSession(1);  // the file has one session only
  EXPECT_EQ(dashboard->flight().selectedSessionIndex(), 0);

  dashboard->closeVorqFile();
  EXPECT_FALSE(dashboard->flight().file().has_value());
  EXPECT_EQ(dashboard->flight().selectedSessionIndex(), 0);
  EXPECT_EQ(dashboard->workspaceMode(), WorkspaceMode::viewer);

  const int before = changes;
  // Closing when no file is open reports no change.
  dashboard->closeVorqFile();
  EXPECT_EQ(changes, before);
}

TEST_F(SessionFileActionsTest, ADashboardDestroyedWhileDecodingDropsTheResult) {
  record(2);
  saveTo(pathOf("flight.vorq"));
  host.notices.clear();
  dashboard->openVorqFile();
  host.openRequests[0].answer(pathOf("flight.vorq"));
  dashboard.reset();
  // The abandoned decode must end inside the test: one still running when the program exits
  // touches what exit has already destroyed.
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenedFlight::decodesRunning() == 0; }, 20000));
  // Delivers any result the decode had already posted, so the empty notice list shows the result
  // was dropped.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(host.notices.empty());
}

// Quitting must not wait for a decode: a file that is still being read is abandoned. A FIFO
// with no writer blocks the reader for as long as the test likes.
TEST_F(SessionFileActionsTest, ADashboardDestroyedWhileDecodingDoesNotWaitForIt) {
  const QString fifo = pathOf("endless.vorq");
  // A FIFO with no writer blocks the reader's open until a writer appears.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Opens the path directly, without a dialog.
  dashboard->openVorqFileAt(fifo);
  ASSERT_TRUE(dashboard->flight().isOpening());
  // The running count is process-wide, so the wait below compares against this reading instead of
  // zero.
  const int decodesBefore = OpenedFlight::decodesRunning();
  EXPECT_GE(decodesBefore, 1);

  dashboard.reset();  // would block here, for ever, if it waited for the reader

  // Let the abandoned reader finish: it gets a damaged file, and its result goes nowhere.
  {
    // Opening for writing unblocks the reader. Closing at the end of this scope gives it end of
    // file after the bytes that are not a session file.
    QFile writer(fifo);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write("not a session file");
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return OpenedFlight::decodesRunning() < decodesBefore; }, 20000));
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(host.notices.empty());
}

// --- paths ---

TEST(DisplayNameOfPath, TakesTheLastComponentByThisPlatformsSeparators) {
  EXPECT_EQ(displayNameOfPath("/home/piloto/vuelos/flight.vorq"), "flight.vorq");
  EXPECT_EQ(displayNameOfPath("flight.vorq"), "flight.vorq");
#if defined(Q_OS_WIN)
  EXPECT_EQ(displayNameOfPath("C:\\Vuelos\\flight.vorq"), "flight.vorq");
  EXPECT_EQ(displayNameOfPath("C:/Vuelos/flight.vorq"), "flight.vorq");
#else
  // Off Windows a backslash is an ordinary character in a file name, not a separator.
  EXPECT_EQ(displayNameOfPath("/tmp/a\\b.vorq"), "a\\b.vorq");
#endif
}

#if !defined(Q_OS_WIN)
// A desktop without the file manager helper: the reason is the program, in Spanish, never the
// operating system's "execv: No such file or directory".
TEST(FileManagerCommand, AMissingFileManagerIsReportedInSpanish) {
  QTemporaryDir emptyPath;
  const QByteArray previousPath = qgetenv("PATH");
  // With an empty directory as the whole PATH, xdg-open cannot be found. PATH is restored before
  // any ASSERT, so a failure cannot leave it changed for later tests.
  qputenv("PATH", emptyPath.path().toLocal8Bit());
  const std::optional<QString> reason = openFolderInFileManager(emptyPath.path());
  qputenv("PATH", previousPath);

  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "no se encontró el programa xdg-open en este equipo");
}
#endif

TEST(FileManagerCommand, StartsTheFileManagerOnAnAbsoluteFolderWithoutAShell) {
  // The relative folder "vuelos/-hoy" is turned into one absolute argument. On Unix that argument
  // begins with "/" and never with "-", and no shell sees it.
  const FileManagerCommand command = fileManagerCommand("vuelos/-hoy");
#if defined(Q_OS_WIN)
  EXPECT_EQ(command.program, "explorer.exe");
#else
  EXPECT_EQ(command.program, "xdg-open");
#endif
  ASSERT_EQ(command.arguments.size(), 1);
  EXPECT_TRUE(QDir::isAbsolutePath(command.arguments[0]));
  EXPECT_TRUE(command.arguments[0].endsWith("-hoy"));
}

}  // namespace
}  // namespace vorq::testing
