// The flight library's window over a real index in a scratch data folder: opened from the
// window's menu, fed through its own folder dialog, filtered, sorted, annotated, and asked to
// open a session in the viewer.
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTreeWidget>
#include <cstdlib>
#include <fstream>

#include "dashboard_window_fixture.h"
#include "library/library_fixture.h"
#include "library/library_scan.h"
#include "recorded_vorq_files.h"
#include "ui/library/library_table_model.h"
#include "ui/library/library_window.h"

namespace vorq::testing {
namespace {

namespace fs = std::filesystem;

// Yields an empty string when the file cannot be opened, so a missing export compares unequal
// rather than failing outright.
std::string contentOf(const fs::path& path) {
  QFile file(QString::fromStdString(path.string()));
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The main window with the station's data folder pointed at a scratch folder, which also holds
// the recordings to index.
class LibraryWindowTest : public DashboardWindowTest {
 protected:
  // Points VORQ_DATA_DIR at the scratch "datos" folder before the window is built, so the window's
  // index is the file at _database.
  LibraryWindowTest()
      : _root(makeTemporaryDirectory()),
        _recordings(_root / "vuelos"),
        _database(_root / "datos" / "biblioteca.sqlite") {
    fs::create_directories(_recordings);
    // The caller's value is kept so the destructor can restore it, or unset the variable if there
    // was none.
    if (const char* previous = std::getenv("VORQ_DATA_DIR")) _previousDataDir = previous;
    qputenv("VORQ_DATA_DIR", QByteArray::fromStdString((_root / "datos").string()));
  }

  // The window goes first, then the environment is restored, and only then is the scratch folder
  // with the index and recordings deleted.
  ~LibraryWindowTest() override {
    _window.reset();
    if (_previousDataDir) {
      qputenv("VORQ_DATA_DIR", QByteArray::fromStdString(*_previousDataDir));
    } else {
      qunsetenv("VORQ_DATA_DIR");
    }
    fs::remove_all(_root);
  }

  // Creates any subfolders in the name, so nested paths such as "2025/marzo/cola.vorq" work, and
  // returns the full path for later byte checks.
  fs::path write(const fs::path& name, const std::vector<std::uint8_t>& bytes) const {
    const fs::path path = _recordings / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Indexes the recordings folder before the window opens, as `vorq library` would have.
  void indexBeforehand() const {
    // The index's folder must exist before FlightLibrary opens the database file in it.
    fs::create_directories(_database.parent_path());
    FlightLibrary library(_database);
    library.addFolder(_recordings);
    scanLibrary(library);
  }

  // "Archivo" > "Biblioteca de vuelos...", then whatever scan that starts has ended.
  LibraryWindow* openLibrary() {
    auto* entry = _window->findChild<QAction*>(QStringLiteral("flight-library-action"));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void; the null return lets the caller's ASSERT stop the test.
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr) return nullptr;
    entry->trigger();
    LibraryWindow* library = _window->libraryWindow();
    // Opening the window may start a scan of the indexed folders; tests then read the table only
    // after it has settled.
    if (library != nullptr) waitForScan(library);
    return library;
  }

  static void waitForScan(LibraryWindow* library) {
    // Polls for up to 30 seconds while letting events run, so the background scan can report back
    // to the window.
    EXPECT_TRUE(QTest::qWaitFor([library] { return !library->isScanning(); }, 30'000)) << "the scan did not end";
  }

  template <typename Widget = QWidget>
  static Widget* part(LibraryWindow* library, const char* objectName) {
    // Looks the widget up by object name; a failed lookup is recorded, but null is still returned
    // for the caller to check.
    auto* found = library->findChild<Widget*>(QString::fromLatin1(objectName));
    EXPECT_NE(found, nullptr) << objectName;
    return found;
  }

  // The file names the table lists, top to bottom.
  static QStringList listedFiles(LibraryWindow* library) {
    QStringList names;
    // Reads the model's entries in their current order, so sorting and filtering show up directly
    // in the returned list.
    for (const LibraryEntry& entry : library->model().entries()) names.append(QString::fromStdString(entry.fileName));
    return names;
  }

  // Lets the filters' pause run out and the table be queried again.
  static void settleFilters() { QTest::qWait(350); }

  fs::path _root;
  fs::path _recordings;
  fs::path _database;
  std::optional<std::string> _previousDataDir;
};

TEST_F(LibraryWindowTest, MenuEntryOpensOneLibraryWindowOverTheStationsIndex) {
  LibraryWindow* library = openLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->isVisible());
  EXPECT_TRUE(library->isWindow());
  EXPECT_TRUE(library->windowTitle().startsWith(QStringLiteral("Biblioteca de vuelos")));
  // The same index the command line tool uses: in the station's data folder.
  EXPECT_TRUE(fs::exists(_database));
  // With no folder added yet, the folders label holds the hint that asks for one.
  EXPECT_EQ(part<QLabel>(library, "library-folders")->text(),
            QStringLiteral("Ninguna carpeta todavía: añada la carpeta donde guarda sus grabaciones."));
  // Nothing is selected, so comparing is not offered.
  EXPECT_FALSE(part<QPushButton>(library, "library-compare-button")->isEnabled());

  // Closing only hides the window: triggering the menu again returns the same object and shows it.
  library->close();
  EXPECT_EQ(openLibrary(), library);
  EXPECT_TRUE(library->isVisible());
}

TEST_F(LibraryWindowTest, AFolderAddedThroughItsDialogIsScannedAndUnreadableFilesShowTheirReason) {
  write("ala.vorq", recordingBytes({.samples = 120}));
  write("2025/marzo/cola.vorq", recordingBytes({.samples = 80, .seed = 3}));  // found below subfolders
  const fs::path broken = _recordings / "roto.vorq";
  // Plain text under a .vorq name, so the scan finds the file but cannot read it.
  std::ofstream(broken) << "esto no es un contenedor";

  LibraryWindow* library = openLibrary();
  ASSERT_NE(library, nullptr);
  part<QPushButton>(library, "library-add-folder-button")->click();
  auto* dialog = library->findChild<QFileDialog*>(QStringLiteral("library-folder-dialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  dialog->setDirectory(QString::fromStdString(_recordings.string()));
  static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does

  // The scan runs off the window's thread, with its bar showing meanwhile.
  EXPECT_TRUE(part(library, "library-scan-bar")->isVisibleTo(library));
  waitForScan(library);
  EXPECT_FALSE(part(library, "library-scan-bar")->isVisibleTo(library));

  // Only the two readable recordings become rows; the broken file is listed separately below.
  EXPECT_EQ(library->model().rowCount(), 2);
  QStringList files = listedFiles(library);
  // Sorted before comparing, so the check holds whatever order the two recordings start in.
  files.sort();
  EXPECT_EQ(files, (QStringList{"ala.vorq", "cola.vorq"}));
  EXPECT_EQ(part<QLabel>(library, "library-count")->text(), QStringLiteral("2 vuelos"));
  EXPECT_TRUE(part<QLabel>(library, "library-folders")->text().contains(QString::fromStdString(_recordings.string())));
  // All three files count as new, the unreadable one included, and that one is also counted once
  // as not valid.
  EXPECT_EQ(
      part<QLabel>(library, "library-status")->text(),
      QStringLiteral("Biblioteca actualizada: 3 nuevos, 0 cambiados, 0 sin cambios, 0 desaparecidos, 1 no válido"));

  auto* invalid = part<QTreeWidget>(library, "library-invalid-files");
  ASSERT_TRUE(invalid->isVisibleTo(library));
  ASSERT_EQ(invalid->topLevelItemCount(), 1);
  EXPECT_EQ(invalid->topLevelItem(0)->text(0), QStringLiteral("roto.vorq"));
  EXPECT_EQ(invalid->topLevelItem(0)->text(1),
            QStringLiteral("Archivo Vorq no válido: El archivo no es un contenedor Vorq legible"));
}

TEST_F(LibraryWindowTest, CancellingAScanKeepsWhatWasIndexedWhole) {
  // Six hundred samples per file make each read slow enough that the cancel arrives while many
  // files remain.
  const std::vector<std::uint8_t> bytes = recordingBytes({.samples = 600});
  constexpr int kFiles = 100;
  for (int i = 0; i < kFiles; ++i) write("vuelo_" + std::to_string(i) + ".vorq", bytes);
  LibraryWindow* library = openLibrary();
  ASSERT_NE(library, nullptr);
  // Adding the folder directly starts the scan at once, without going through the dialog.
  library->addFolders({QString::fromStdString(_recordings.string())});
  ASSERT_TRUE(library->isScanning());
  // A hundred files take far longer to read than the click takes to arrive.
  part<QPushButton>(library, "library-cancel-scan-button")->click();
  // The label changes as soon as the click is handled, before the scan actually stops.
  EXPECT_EQ(part<QLabel>(library, "library-scan-text")->text(), QStringLiteral("Cancelando…"));
  waitForScan(library);

  EXPECT_EQ(part<QLabel>(library, "library-status")->text(),
            QStringLiteral("Indexado cancelado: los archivos ya leídos quedan en la biblioteca"));
  EXPECT_LT(library->model().rowCount(), kFiles);
  for (const LibraryEntry& entry : library->model().entries()) {
    // Each indexed row carries all 600 samples, so cancelling never leaves a partly read file in
    // the index.
    EXPECT_EQ(entry.session.samples, 600) << entry.fileName;
  }
  // The next scan takes up the files left.
  library->scan();
  waitForScan(library);
  EXPECT_EQ(library->model().rowCount(), kFiles);
}

TEST_F(LibraryWindowTest, FiltersNarrowTheTableAndHeadersSortItWithMissingFiguresLast) {
  // Saturated and faulty at 11500 rpm; clean at 9000 rpm; and one too short for any figure.
  write("ala.vorq", recordingBytes({.samples = 300, .dshotLimit = 905, .faultAt = FaultReason::rpmTooLow}));
  write("cola.vorq", recordingBytes({.samples = 200,
                                     .seed = 3,
                                     .startSeconds = 1'743'500'000,
                                     .targetRpm = 9000,
                                     .deviceName = "Vorq_KYR_V4 Cola"}));
  // Thirty samples are too few for an RMS error, and the latest start puts this flight at the top.
  write("prueba corta.vorq", recordingBytes({.samples = 30, .startSeconds = 1'746'000'000}));
  indexBeforehand();
  LibraryWindow* library = openLibrary();
  ASSERT_NE(library, nullptr);
  // Newest first until the user picks another order.
  EXPECT_EQ(listedFiles(library), (QStringList{"prueba corta.vorq", "cola.vorq", "ala.vorq"}));

  auto* text = part<QLineEdit>(library, "library-text-filter");
  auto* device = part<QLineEdit>(library, "library-device-filter");
  auto* faults = part<QAbstractButton>(library, "library-only-faults");
  auto* saturation = part<QAbstractButton>(library, "library-only-saturation");
  auto* minRpm = part<QSpinBox>(library, "library-min-rpm");
  auto* maxRpm = part<QSpinBox>(library, "library-max-rpm");
  // Each case sets one filter, waits out the pause, checks the list, then resets and checks that
  // all three rows return.
  const struct {
    const char* name;
    std::function<void()> set;
    std::function<void()> reset;
    QStringList listed;
  } cases[] = {
      {"file name, any case", [&] { text->setText("CORTA"); }, [&] { text->clear(); }, {"prueba corta.vorq"}},
      {"device", [&] { device->setText("cola"); }, [&] { device->clear(); }, {"cola.vorq"}},
      {"solo con fallos", [&] { faults->click(); }, [&] { faults->click(); }, {"ala.vorq"}},
      {"solo con saturación", [&] { saturation->click(); }, [&] { saturation->click(); }, {"ala.vorq"}},
      {"target rpm range",
       [&] { minRpm->setValue(8000), maxRpm->setValue(10000); },
       [&] { minRpm->setValue(0), maxRpm->setValue(0); },
       {"cola.vorq"}},
  };
  for (const auto& c : cases) {
    c.set();
    settleFilters();
    EXPECT_EQ(listedFiles(library), c.listed) << c.name;
    c.reset();
    settleFilters();
    EXPECT_EQ(library->model().rowCount(), 3) << c.name;
  }

  // A click on a header sorts by it, a second click turns the order round; the flight without
  // the figure stays last both ways.
  auto* table = part<QTableView>(library, "library-table");
  QHeaderView* header = table->horizontalHeader();
  const int rms = static_cast<int>(LibraryColumn::rmsError);
  // The click lands in the middle of the RMS error section, in the header viewport's coordinates.
  const QPoint rmsHeader(header->sectionViewportPosition(rms) + header->sectionSize(rms) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rmsHeader);
  const QStringList ascending = listedFiles(library);
  ASSERT_EQ(ascending.size(), 3);
  EXPECT_EQ(ascending.last(), QStringLiteral("prueba corta.vorq"));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rmsHeader);
  // Descending swaps the two flights that have a figure, while the short one stays at the end.
  EXPECT_EQ(listedFiles(library), (QStringList{ascending[1], ascending[0], ascending[2]}));
  // Only rows 0 and 1 are read, since the short flight in row 2 has no RMS value to dereference.
  const auto rmsOf = [&](int row) { return *library->model().entry(row).session.rmsErrorRpm; };
  EXPECT_GT(rmsOf(0), rmsOf(1));
}

TEST_F(LibraryWindowTest, NotesAreKeptInTheIndexFoundBySearchAndExportedButNeverWrittenToTheRecording) {
  const fs::path recording = write("ala.vorq", recordingBytes({.samples = 120}));
  write("cola.vorq", recordingBytes({.samples = 80, .seed = 3, .startSeconds = 1'743'500'000}));
  // Bytes taken before indexing, to prove later that saving a note leaves the file untouched.
  const std::string before = contentOf(recording);
  indexBeforehand();
  LibraryWindow* library = openLibrary();
  ASSERT_NE(library, nullptr);
  auto* table = part<QTableView>(library, "library-table");
  // The last entry in newest-first order is the oldest flight; rowOf maps its id back to the table
  // row it occupies.
  const int row = *library->model().rowOf(library->model().entries().back().id);
  ASSERT_EQ(library->model().entry(row).fileName, "ala.vorq");
  table->selectRow(row);

  auto* note = part<QLineEdit>(library, "library-note-field");
  note->setText(QStringLiteral("Hélice 14x7, batería 3"));
  part<QPushButton>(library, "library-save-note-button")->click();
  EXPECT_EQ(part<QLabel>(library, "library-status")->text(), QStringLiteral("Nota guardada"));
  EXPECT_EQ(library->model().data(library->model().index(row, static_cast<int>(LibraryColumn::note)), Qt::DisplayRole),
            QStringLiteral("Hélice 14x7, batería 3"));

  // In the index, for any connection to it; the recording is the same byte for byte.
  const std::vector<LibraryNote> stored = FlightLibrary(_database).notes();
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0].text, "Hélice 14x7, batería 3");
  EXPECT_EQ(contentOf(recording), before);

  // The text filter also searches notes, ignoring case: "14X7" matches "14x7".
  part<QLineEdit>(library, "library-text-filter")->setText(QStringLiteral("14X7"));
  settleFilters();
  EXPECT_EQ(listedFiles(library), QStringList{"ala.vorq"});

  part<QPushButton>(library, "library-export-notes-button")->click();
  auto* dialog = library->findChild<QFileDialog*>(QStringLiteral("library-notes-dialog"));
  ASSERT_NE(dialog, nullptr);
  const fs::path exported = _root / "notas.csv";
  dialog->selectFile(QString::fromStdString(exported.string()));
  static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
  const std::string csv = contentOf(exported);
  // The first line, up to its CRLF ending, is the header row.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "path,sessionId,startedAtUtc,note");
  // The note contains a comma, so it is written as a quoted CSV field.
  EXPECT_NE(csv.find("\"Hélice 14x7, batería 3\"\r\n"), std::string::npos) << csv;
}

TEST_F(LibraryWindowTest, DoubleClickOpensThatSessionOfTheFileInTheViewer) {
  RecordedFile twoSessions;
  RecordedSession second;
  second.id = "session-0002";
  second.startedAtUtc = "2025-03-05T14:00:00.000Z";
  twoSessions.sessions.push_back(second);
  // One file holding two sessions gives two table rows that share a file name.
  write("dos vuelos.vorq", vorqFileBytes(twoSessions));
  indexBeforehand();
  LibraryWindow* library = openLibrary();
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(library->model().rowCount(), 2);
  // Newest first: the second session heads the table.
  ASSERT_EQ(library->model().entry(0).session.sessionId, "session-0002");

  auto* table = part<QTableView>(library, "library-table");
  const QRect cell = table->visualRect(library->model().index(0, static_cast<int>(LibraryColumn::fileName)));
  QSignalSpy requested(library, &LibraryWindow::sessionOpenRequested);
  // What the system delivers for a double-click: a click, then the second press as a double-click.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  // The click followed by the double-click yields exactly one open request, not one per press.
  ASSERT_EQ(requested.count(), 1);

  // Loading runs asynchronously, so the test waits up to ten seconds for the file to appear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dashboard().flight().file().has_value(); }, 10'000));
  EXPECT_EQ(dashboard().flight().file()->fileName, "dos vuelos.vorq");
  // Index 1 is the file's second session, the one in the top row that was double-clicked.
  EXPECT_EQ(dashboard().flight().selectedSessionIndex(), 1);
  EXPECT_EQ(dashboard().workspaceMode(), WorkspaceMode::viewer);
}

TEST_F(LibraryWindowTest, CompareSelectionComparesTheSelectedSessionsInTheViewer) {
  RecordedFile twoSessions;
  RecordedSession second;
  second.id = "session-0002";
  second.startedAtUtc = "2025-03-05T14:00:00.000Z";
  twoSessions.sessions.push_back(second);
  write("dos vuelos.vorq", vorqFileBytes(twoSessions));
  const fs::path other = write("otro.vorq", vorqFileBytes(RecordedFile{}));
  indexBeforehand();
  LibraryWindow* library = openLibrary();
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(library->model().rowCount(), 3);

  auto* table = part<QTableView>(library, "library-table");
  auto* compare = part<QPushButton>(library, "library-compare-button");
  // Clears the selection first, then selects whole rows, so the button reacts to exactly the rows
  // given.
  const auto select = [&](std::initializer_list<int> rows) {
    table->clearSelection();
    for (const int row : rows) {
      table->selectionModel()->select(library->model().index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  };
  select({0});
  EXPECT_FALSE(compare->isEnabled()) << "one flight is nothing to compare";
  EXPECT_TRUE(compare->toolTip().contains(QStringLiteral("de dos a seis"))) << compare->toolTip().toStdString();

  // The bottom row and the top one: the top one is shown and compared against.
  select({2, 0});
  ASSERT_TRUE(compare->isEnabled());
  // The entries are copied before the click, so the checks do not depend on how the table is
  // ordered afterwards.
  const LibraryEntry reference = library->model().entry(0);
  const LibraryEntry compared = library->model().entry(2);
  QTest::mouseClick(compare, Qt::LeftButton);
  // Both sessions are loaded in the background; the test waits until there are two and loading has
  // ended.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return dashboard().comparison().sessions().size() == 2 && !dashboard().comparison().isLoading(); }, 20'000))
      << "the comparison holds " << dashboard().comparison().sessions().size();
  EXPECT_EQ(dashboard().workspaceMode(), WorkspaceMode::viewer);
  const auto& sessions = dashboard().comparison().sessions();
  EXPECT_EQ(sessions[0]->summary.fileName, reference.fileName);
  EXPECT_EQ(sessions[0]->summary.sessionId, reference.session.sessionId);
  EXPECT_EQ(sessions[1]->summary.fileName, compared.fileName);
  EXPECT_EQ(sessions[1]->summary.sessionId, compared.session.sessionId);

  // A recording gone from its folder cannot be read, so it cannot be compared.
  fs::remove(other);
  // After the rescan the deleted recording stays in the index, flagged as missing rather than
  // removed.
  library->scan();
  waitForScan(library);
  std::optional<int> missingRow;
  for (int row = 0; row < library->model().rowCount(); ++row) {
    if (library->model().entry(row).missing) missingRow = row;
  }
  ASSERT_TRUE(missingRow.has_value());
  // A selection that includes the missing flight disables comparing, and the tooltip gives the
  // reason.
  select({0, 1, 2});
  EXPECT_FALSE(compare->isEnabled());
  EXPECT_TRUE(compare->toolTip().contains(QStringLiteral("no se encuentra"))) << compare->toolTip().toStdString();
}

}  // namespace
}  // namespace vorq::testing
