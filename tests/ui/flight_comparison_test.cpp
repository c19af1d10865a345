/*
 * Drives the flight comparison through a real TelemetryDashboard and a shown FlightViewer, with a
 * fake source, a fixed clock and a RecordingHost that keeps the file dialogs and notices it is
 * asked for. Files are written into a temporary folder and opened the way a command-line file is.
 * Sessions are then added to the comparison from the "Comparar con…" menu, from an open dialog the
 * test answers, or by naming files and session ids. The checks read the comparison card's
 * sessions, configuration and figures tables as text rows, together with the dashboard's
 * comparison state. They cover the six-session limit, unreadable files, removal, alignment,
 * cursors and range statistics.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "chart/widgets/comparison_cursor_panel.h"
#include "chart/widgets/comparison_rpm_chart.h"
#include "dashboard/fake_telemetry_source.h"
#include "dashboard/fixed_clock.h"
#include "dashboard/recording_host.h"
#include "dashboard/telemetry_dashboard.h"
#include "dashboard/whole_file.h"
#include "ui/recorded_vorq_files.h"
#include "ui/shell/command_line_files.h"
#include "ui/viewer/flight_comparison_card.h"
#include "ui/viewer/flight_viewer.h"
#include "ui/viewer/opened_flight_viewer.h"

namespace vorq::testing {
namespace {

// Each session gets the same 80 written rows. Only an existing "motor.target_rpm" member is
// rewritten and none is added, so the target shown depends on the default configuration holding
// that key.
RecordedSession session(const std::string& id, std::int64_t targetRpm) {
  RecordedSession recorded;
  recorded.id = id;
  recorded.rows = writtenRows(80);
  for (JsonMember& member : recorded.configuration) {
    if (member.key == "motor.target_rpm") member.value = JsonValue(targetRpm);
  }
  return recorded;
}

// Wraps the sessions in an otherwise default RecordedFile.
RecordedFile fileOf(std::vector<RecordedSession> sessions) {
  RecordedFile file;
  file.sessions = std::move(sessions);
  return file;
}

// Row 0 of the result is the horizontal header and each later row holds one table row's texts, so
// result index n is table row n − 1.
std::vector<QStringList> cells(const QTableWidget* table) {
  std::vector<QStringList> rows;
  QStringList header;
  for (int column = 0; column < table->columnCount(); ++column) header << table->horizontalHeaderItem(column)->text();
  rows.push_back(header);
  for (int row = 0; row < table->rowCount(); ++row) {
    QStringList line;
    for (int column = 0; column < table->columnCount(); ++column) line << table->item(row, column)->text();
    rows.push_back(line);
  }
  return rows;
}

// The viewer on a real controller whose host records the file dialogs it is asked for.
class FlightComparisonTest : public ::testing::Test {
 public:
  // The dashboard is declared after folder, sources, clock and host, so the objects it is given
  // references to are built first; the viewer is made only after initState.
  FlightComparisonTest() : dashboard(sources, clock, host) {
    dashboard.initState();
    viewer = std::make_unique<FlightViewer>(dashboard);
    viewer->resize(1280, 900);
    viewer->show();
  }

  QString write(const RecordedFile& file, const QString& name) {
    const QString path = folder.filePath(name);
    // Every test writes through the same atomic whole-file helper the application uses.
    writeWholeFileAtomically(path, vorqFileBytes(file));
    return path;
  }

  void open(const RecordedFile& file) {
    // The list mimics argv: the program name first, then the file.
    openFilesFromCommandLine(dashboard, {QStringLiteral("vorq-telemetry"), write(file, QStringLiteral("vuelo.vorq"))});
    // Opening finishes asynchronously, so the test polls for up to 20 s.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard.flight().isOpening(); }, 20000));
    // On failure the notices the host recorded are printed, which usually say why the file did not
    // open.
    ASSERT_TRUE(dashboard.flight().file().has_value()) << host.noticeTexts().join('\n').toStdString();
  }

  // Picks an entry of the "Comparar con…" menu, as built when it opens.
  void chooseFromCompareMenu(const char* entry) {
    auto* menu = viewer->findChild<QMenu*>(QStringLiteral("compare-menu"));
    // The menu fills its entries when it is about to show, so the signal is emitted by hand before
    // looking an entry up by object name.
    emit menu->aboutToShow();
    auto* action = menu->findChild<QAction*>(QString::fromLatin1(entry));
    ASSERT_NE(action, nullptr) << entry;
    action->trigger();
  }

  // Answers the open dialog the comparison asked for with `path`, then waits for the file.
  void answerOpenDialog(const QString& path) {
    ASSERT_FALSE(host.openRequests.empty());
    // The callback is taken out and the list cleared before it is called, so any request the
    // answer raises stays in the list.
    auto answer = std::move(host.openRequests.back().answer);
    host.openRequests.clear();
    answer(path);
    // Loading the compared file is also asynchronous; the wait ends whether it succeeded or not.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard.comparison().isLoading(); }, 20000));
  }

  // The comparison card lives in the opened-file part of the viewer.
  FlightComparisonCard* card() const { return viewer->openedFile()->comparisonCard(); }
  // The button whose menu holds the "Comparar con…" entries.
  QPushButton* compareButton() const { return viewer->findChild<QPushButton*>(QStringLiteral("compare-vorq-button")); }

  QTemporaryDir folder;
  FakeSourceFactory sources;
  FixedClock clock;
  RecordingHost host;
  TelemetryDashboard dashboard;
  std::unique_ptr<FlightViewer> viewer;
};

TEST_F(FlightComparisonTest, AnotherSessionOfTheOpenFileFillsBothTables) {
  // With no file open there is nothing to compare, so the button starts disabled.
  EXPECT_FALSE(compareButton()->isEnabled()) << "nothing to compare without a file";
  // Targets 10500, 8000 and 10500: only session 2 differs from the reference.
  open(fileOf({session("session-0001", 10500), session("session-0002", 8000), session("session-0003", 10500)}));
  EXPECT_TRUE(compareButton()->isEnabled());
  EXPECT_FALSE(card()->isVisible());

  // Entry names count sessions from 1, so "compare-session-2" is session-0002.
  chooseFromCompareMenu("compare-session-2");
  ASSERT_TRUE(card()->isVisible());
  // The session on screen, session-0001, becomes row 1 and is marked as the reference; both shifts
  // are 0.00 s before any alignment.
  EXPECT_EQ(cells(card()->sessionsTable()),
            (std::vector<QStringList>{{"#", "Sesión", "Desplazamiento", ""},
                                      {"1", "vuelo.vorq · session-0001 (referencia)", "0.00 s", ""},
                                      {"2", "vuelo.vorq · session-0002", "0.00 s", ""}}));
  // Only settings that differ get a row: the target, 10500 against 8000, is listed and the
  // settings the sessions share are not.
  EXPECT_EQ(cells(card()->configurationTable()),
            (std::vector<QStringList>{{"Ajuste", "1", "2"}, {"Objetivo", "10500 rpm", "8000 rpm"}}));
  EXPECT_TRUE(card()->configurationTable()->isVisible());

  const std::vector<QStringList> figures = cells(card()->figuresTable());
  // Nine rows: the header plus the eight headline figures, one column per session.
  ASSERT_EQ(figures.size(), 9u) << "a header and the eight headline figures";
  EXPECT_EQ(figures[0], (QStringList{"Cifra", "1", "2"}));
  EXPECT_EQ(figures[1][0], QStringLiteral("Error RMS"));
  EXPECT_TRUE(figures[1][1].endsWith(QStringLiteral(" rpm"))) << figures[1][1].toStdString();
  // The non-reference column carries its change against the reference in parentheses after the
  // value.
  EXPECT_TRUE(figures[1][2].contains(QStringLiteral(" rpm ("))) << "the change against the reference";
  // Row 8 is the last figure; neither session has a fault.
  EXPECT_EQ(figures[8], (QStringList{"Fallos", "0", "0"}));
  // One chart curve per compared session.
  EXPECT_EQ(card()->chart()->curves().size(), 2u);

  // The session compared already is no longer offered; the third one is.
  auto* menu = viewer->findChild<QMenu*>(QStringLiteral("compare-menu"));
  emit menu->aboutToShow();
  EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("compare-session-2")), nullptr);
  EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("compare-session-3")), nullptr);

  chooseFromCompareMenu("compare-session-3");
  // Session 3 adds a column; its target equals the reference's but still appears, because the row
  // exists while any session differs.
  EXPECT_EQ(cells(card()->configurationTable())[1], (QStringList{"Objetivo", "10500 rpm", "8000 rpm", "10500 rpm"}));
}

TEST_F(FlightComparisonTest, SessionsOfAnotherFileAlignmentAndTheEnd) {
  // A one-session file to act as the reference.
  open(fileOf({session("session-0001", 10500)}));
  RecordedSession other = session("session-0009", 10500);
  // The other file's session lacks "battery.cells" entirely.
  std::erase_if(other.configuration, [](const JsonMember& member) { return member.key == "battery.cells"; });
  const QString otherPath = write(fileOf({other}), QStringLiteral("otro vuelo.vorq"));

  chooseFromCompareMenu("compare-other-file-action");
  // The card shows the reference alone while the dialog is still unanswered.
  EXPECT_TRUE(card()->isVisible()) << "the reference is shown while the dialog is up";
  answerOpenDialog(otherPath);
  // Row 2 of the text rows is the added session, named as file name · session id.
  EXPECT_EQ(cells(card()->sessionsTable())[2][1], QStringLiteral("otro vuelo.vorq · session-0009"));
  // The reference stores 6 cells and the other session has no value, so the row shows "6S" against
  // a dash.
  EXPECT_EQ(cells(card()->configurationTable()),
            (std::vector<QStringList>{{"Ajuste", "1", "2"}, {"Batería", "6S", "—"}}))
      << "a key one session lacks is a difference, shown with a dash";

  auto* alignment = card()->findChild<QComboBox*>(QStringLiteral("comparison-alignment"));
  // The default alignment.
  EXPECT_EQ(alignment->currentText(), QStringLiteral("Arranque del motor"));
  alignment->setCurrentIndex(2);
  // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
  // signal is emitted here to act like a pick from the list.
  emit alignment->activated(2);
  // Index 2 of the combo box maps to steady-start alignment.
  EXPECT_EQ(dashboard.comparison().alignment(), ComparisonAlignment::steadyStart);
  const QString steadyShift = cells(card()->sessionsTable())[1][2];
  // Under steady-start alignment the reference row's shift becomes about −5.1 s, written with a
  // typographic minus sign.
  EXPECT_TRUE(steadyShift.startsWith(QStringLiteral("−5.1"))) << steadyShift.toStdString();

  // Ending the comparison empties the dashboard's list and hides the card.
  QTest::mouseClick(card()->findChild<QPushButton*>(QStringLiteral("end-comparison-button")), Qt::LeftButton);
  EXPECT_FALSE(card()->isVisible());
  EXPECT_TRUE(dashboard.comparison().sessions().empty());
}

TEST_F(FlightComparisonTest, SixSessionsAtMostAndAnotherSessionOnScreenEndsTheComparison) {
  // A two-session file, so session 2 can be picked later to end the comparison.
  open(fileOf({session("session-0001", 10500), session("session-0002", 9000)}));
  std::vector<RecordedSession> many;
  // Six sessions with targets 9001 to 9006.
  for (int i = 1; i <= 6; ++i) many.push_back(session("otra-" + std::to_string(i), 9000 + i));
  const QString manyPath = write(fileOf(many), QStringLiteral("seis.vorq"));

  chooseFromCompareMenu("compare-other-file-action");
  answerOpenDialog(manyPath);
  // The reference plus six sessions would make seven, one over the limit of six, so only five are
  // added and the notice counts 1 left out.
  EXPECT_EQ(dashboard.comparison().sessions().size(), 6u);
  EXPECT_EQ(host.noticeTexts().last(),
            QStringLiteral("Se comparan como mucho seis sesiones: 1 del archivo no se añadieron."));
  // The compare button is disabled once the limit is reached.
  EXPECT_FALSE(compareButton()->isEnabled());
  // The sessions table holds six rows, the reference included.
  EXPECT_EQ(card()->sessionsTable()->rowCount(), 6);

  // Putting another session of the open file on screen ends the comparison, hides the card and
  // enables the button again.
  dashboard.selectSession(1);
  EXPECT_TRUE(dashboard.comparison().sessions().empty());
  EXPECT_FALSE(card()->isVisible());
  EXPECT_TRUE(compareButton()->isEnabled());
}

TEST_F(FlightComparisonTest, AFileThatCannotBeReadLeavesTheComparisonAsItWas) {
  open(fileOf({session("session-0001", 10500)}));
  const QString damaged = folder.filePath(QStringLiteral("roto.vorq"));
  // Two bytes that are no Vorq container.
  writeWholeFileAtomically(damaged, std::vector<std::uint8_t>{'n', 'o'});
  chooseFromCompareMenu("compare-other-file-action");
  answerOpenDialog(damaged);
  // The notice reports the reader's own error text.
  EXPECT_EQ(host.noticeTexts().last(),
            QStringLiteral("Archivo Vorq no válido: El archivo no es un contenedor Vorq legible"));
  // The reference stays and the card goes back to its hint.
  EXPECT_EQ(dashboard.comparison().sessions().size(), 1u);
  EXPECT_TRUE(card()->findChild<QLabel*>(QStringLiteral("comparison-hint"))->isVisible());
}

TEST_F(FlightComparisonTest, CursorsReadEverySessionAndMeasureEachOverTheRange) {
  open(fileOf({session("session-0001", 10500), session("session-0002", 8000)}));
  chooseFromCompareMenu("compare-session-2");
  ComparisonRpmChart* chart = card()->chart();
  auto* panel = card()->cursorPanel();
  auto* statistics = card()->findChild<QTableWidget*>(QStringLiteral("comparison-range-statistics"));
  ASSERT_NE(statistics, nullptr);
  // Before any click the read-out shows the hint for setting cursor A.
  EXPECT_TRUE(panel->readOut()->text().startsWith(QStringLiteral("Clic: cursor A"))) << "the hint, before any cursor";
  // The range statistics stay hidden until both cursors are set.
  EXPECT_FALSE(statistics->isVisible());

  // Two clicks inside the plot set A, then B, each at the aligned time under the pointer.
  const ComparisonChartFrame frame = chart->frame();
  // Clicks go at the plot's vertical centre, at 30 % and 70 % of its width.
  const int y = static_cast<int>(frame.plot.center().y());
  const QPoint atA(static_cast<int>(frame.plot.left() + frame.plot.width() * 0.3), y);
  const QPoint atB(static_cast<int>(frame.plot.left() + frame.plot.width() * 0.7), y);
  // The frame taken above is reused after the clicks, so the positions assume clicking does not
  // change it.
  QTest::mouseClick(chart, Qt::LeftButton, {}, atA);
  // A plot click sets cursor A to the aligned time frame.timeAt gives for the click's x.
  ASSERT_EQ(chart->cursors().a, frame.timeAt(atA.x()));
  EXPECT_FALSE(chart->cursors().b.has_value());
  EXPECT_FALSE(statistics->isVisible()) << "one cursor is no range";
  // The second click sets B rather than moving A.
  QTest::mouseClick(chart, Qt::LeftButton, {}, atB);
  ASSERT_EQ(chart->cursors().b, frame.timeAt(atB.x()));

  const QString readOut = panel->readOut()->text();
  // With both cursors set, the read-out shows the time between them and each session's value at A
  // and at B.
  EXPECT_TRUE(readOut.contains(QStringLiteral("Δt"))) << readOut.toStdString();
  EXPECT_TRUE(readOut.contains(QStringLiteral(" → "))) << "each session at A and at B: " << readOut.toStdString();
  ASSERT_TRUE(statistics->isVisible());
  // One column for the figure name and one per session, headed by the session numbers.
  ASSERT_EQ(statistics->columnCount(), 3) << "the figure and one column per session";
  EXPECT_EQ(statistics->horizontalHeaderItem(1)->text(), QStringLiteral("1"));
  EXPECT_EQ(statistics->horizontalHeaderItem(2)->text(), QStringLiteral("2"));
  QStringList figures;
  for (int row = 0; row < statistics->rowCount(); ++row) figures << statistics->item(row, 0)->text();
  // Six statistics, one per row, in this order.
  EXPECT_EQ(figures, (QStringList{"Mín.", "Máx.", "Media", "Desv. típica", "RMS", "Pico a pico"}));
  for (int row = 0; row < statistics->rowCount(); ++row) {
    for (int column = 1; column <= 2; ++column) {
      // Every figure of every session is given in rpm.
      EXPECT_TRUE(statistics->item(row, column)->text().endsWith(QStringLiteral(" rpm")))
          << statistics->item(row, column)->text().toStdString();
    }
  }
  // Both sessions hold the same rows here: the same figures side by side.
  EXPECT_EQ(statistics->item(2, 1)->text(), statistics->item(2, 2)->text());

  // Esc clears both cursors and hides the table.
  chart->setFocus();
  // The key press goes to the focused chart, so setFocus above is needed.
  QTest::keyClick(chart, Qt::Key_Escape);
  EXPECT_TRUE(chart->cursors().empty());
  EXPECT_FALSE(statistics->isVisible());

  // Dragging under the plot selects a range from the press.
  const int under = static_cast<int>(frame.plot.bottom()) + 8;
  // The press lands 8 px below the plot, the strip where dragging selects a range.
  QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(atA.x(), under));
  // The move event carries the left button as held, so the chart treats it as a drag; it is sent
  // straight to the chart.
  QMouseEvent move(QEvent::MouseMove, QPointF(atB.x(), under), chart->mapToGlobal(QPointF(atB.x(), under)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(chart, &move);
  QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(atB.x(), under));
  // The range runs from the press at A to the release at B, each at the time the frame gives for
  // its x.
  EXPECT_EQ(chart->cursors().range(), std::make_pair(frame.timeAt(atA.x()), frame.timeAt(atB.x())));
  EXPECT_TRUE(statistics->isVisible());
}

TEST_F(FlightComparisonTest, ASessionIsTakenOutByItsCloseButtonButTheReferenceStays) {
  // Three sessions with three different targets, so each one keeps a configuration column.
  open(fileOf({session("session-0001", 10500), session("session-0002", 8000), session("session-0003", 9000)}));
  chooseFromCompareMenu("compare-session-2");
  chooseFromCompareMenu("compare-session-3");
  ASSERT_EQ(card()->sessionsTable()->rowCount(), 3);
  // Close buttons are named by row number; row 1, the reference, has none.
  EXPECT_EQ(card()->findChild<QToolButton*>(QStringLiteral("comparison-remove-session-1")), nullptr)
      << "the reference has no close button";

  // Row 2's button removes session-0002 and leaves the reference and session-0003.
  card()->findChild<QToolButton*>(QStringLiteral("comparison-remove-session-2"))->click();
  const auto& sessions = dashboard.comparison().sessions();
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0]->summary.sessionId, "session-0001");
  EXPECT_EQ(sessions[1]->summary.sessionId, "session-0003");
  // Two columns are left; the 9000 rpm session is renumbered 2.
  EXPECT_EQ(cells(card()->configurationTable()),
            (std::vector<QStringList>{{"Ajuste", "1", "2"}, {"Objetivo", "10500 rpm", "9000 rpm"}}));
  ASSERT_EQ(card()->chart()->curves().size(), 2u);
  // Colours stay tied to the session: session-0003 keeps comparisonColor(2) after moving up to the
  // second curve.
  EXPECT_EQ(card()->chart()->curves()[1].color, comparisonColor(2)) << "the third session keeps its colour";

  // The removed session is offered again.
  auto* menu = viewer->findChild<QMenu*>(QStringLiteral("compare-menu"));
  emit menu->aboutToShow();
  // session-0002 is offered again once removed.
  EXPECT_NE(menu->findChild<QAction*>(QStringLiteral("compare-session-2")), nullptr);

  // Removing index 0, the reference, is refused while that session is on screen.
  dashboard.comparison().removeSession(0);
  EXPECT_EQ(dashboard.comparison().sessions().size(), 2u) << "the session on screen stays the reference";
  // The button named for row 2 now removes session-0003, leaving only the reference and the hint.
  card()->findChild<QToolButton*>(QStringLiteral("comparison-remove-session-2"))->click();
  EXPECT_EQ(dashboard.comparison().sessions().size(), 1u);
  EXPECT_TRUE(card()->findChild<QLabel*>(QStringLiteral("comparison-hint"))->isVisible());
}

TEST_F(FlightComparisonTest, SessionsNamedOneByOneAreAddedFromTheirFiles) {
  open(fileOf({session("session-0001", 10500)}));
  const QString first =
      write(fileOf({session("a-1", 9100), session("a-2", 9200), session("a-3", 9300)}), QStringLiteral("a.vorq"));
  const QString second = write(fileOf({session("b-1", 9400)}), QStringLiteral("b.vorq"));
  // Pairs of path and session id. File a.vorq is named twice and b.vorq names one id it does not
  // hold.
  dashboard.comparison().addSessionsAt(dashboard.flight(),
                                       {{first, "a-3"}, {second, "b-1"}, {first, "a-1"}, {second, "no-existe"}});
  // Waits until the loads of all named files are done.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard.comparison().isLoading(); }, 20000));
  QStringList compared;
  for (const auto& flight : dashboard.comparison().sessions()) {
    compared << QString::fromStdString(flight->summary.fileName + " · " + flight->summary.sessionId);
  }
  // The added sessions follow the order named, after the reference; a-2, never named, is left out.
  EXPECT_EQ(compared, (QStringList{"vuelo.vorq · session-0001", "a.vorq · a-3", "b.vorq · b-1", "a.vorq · a-1"}))
      << "in the order named, the others of the file left out";
  // The missing id is reported by file name and id, and the others are still added.
  EXPECT_EQ(host.noticeTexts().last(), QStringLiteral("El archivo b.vorq ya no contiene la sesión no-existe"));
}

TEST_F(FlightComparisonTest, ComparingSessionsOpensTheFirstAndComparesTheOthersWithIt) {
  const QString first = write(fileOf({session("a-1", 9100), session("a-2", 9200)}), QStringLiteral("a.vorq"));
  const QString second = write(fileOf({session("b-1", 9400)}), QStringLiteral("b.vorq"));
  // Nothing is open yet: the first pair's file is opened and the second pair is compared with it.
  dashboard.compareSessions({{first, "a-2"}, {second, "b-1"}});
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return dashboard.comparison().sessions().size() == 2 && !dashboard.comparison().isLoading(); }, 20000));
  // a-2 is the second session of a.vorq, so index 1 is selected and becomes the reference.
  EXPECT_EQ(dashboard.flight().selectedSessionIndex(), 1) << "the first named session is the one on screen";
  EXPECT_EQ(dashboard.comparison().sessions()[0]->summary.sessionId, "a-2");
  EXPECT_EQ(dashboard.comparison().sessions()[1]->summary.sessionId, "b-1");

  // A first file that does not open compares nothing, not even with a file opened later.
  const QString damaged = folder.filePath(QStringLiteral("roto.vorq"));
  writeWholeFileAtomically(damaged, std::vector<std::uint8_t>{'n', 'o'});
  // The first file cannot be read, so the comparison that was asked for is dropped.
  dashboard.compareSessions({{damaged, "session-0001"}, {second, "b-1"}});
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard.flight().isOpening(); }, 20000));
  // A file opened later must not pick up the dropped request.
  open(fileOf({session("session-0001", 10500)}));
  // A short wait gives any comparison still pending a chance to show up before the check.
  QTest::qWait(50);
  EXPECT_TRUE(dashboard.comparison().sessions().empty());
}

}  // namespace
}  // namespace vorq::testing
