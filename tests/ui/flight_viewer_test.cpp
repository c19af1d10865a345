/*
 * Checks the flight viewer end to end. A real TelemetryDashboard, with a fake source, a fixed
 * clock and a host that records its requests, holds the open file, and a shown FlightViewer
 * reflects it. Each test writes a RecordedFile into a temporary folder, opens it through the
 * command-line path and waits for the open to finish. It then reads what the viewer shows: the
 * empty state, the file card's facts, the session drop-down, the channel cards, the configuration
 * card and the RPM chart card. Changes made through the dashboard or by clicking must reach every
 * part, and changes that leave the file alone must not rebuild its widgets.
 */
#include "ui/viewer/flight_viewer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "chart/widgets/scrollable_rpm_chart.h"
#include "dashboard/fake_telemetry_source.h"
#include "dashboard/fixed_clock.h"
#include "dashboard/recording_host.h"
#include "dashboard/telemetry_dashboard.h"
#include "dashboard/whole_file.h"
#include "support/local_time_zone.h"
#include "ui/recorded_vorq_files.h"
#include "ui/shell/command_line_files.h"
#include "ui/viewer/empty_flight_viewer.h"
#include "ui/viewer/flight_rpm_card.h"
#include "ui/viewer/opened_flight_viewer.h"
#include "ui/viewer/session_drop_down.h"
#include "ui/viewer/vorq_configuration_card.h"
#include "ui/viewer/vorq_file_card.h"
#include "ui/widgets/metric_card.h"
#include "ui/widgets/value_cell.h"

namespace vorq::testing {
namespace {

// What one channel card shows.
struct ShownCard {
  QString label;
  QString value;
  QString unit;
  // The defaulted equality and the stream operator let whole vectors be compared with EXPECT_EQ
  // and printed readably when they differ.
  friend bool operator==(const ShownCard&, const ShownCard&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ShownCard& card) {
    return out << card.label.toStdString() << " = " << card.value.toStdString() << " [" << card.unit.toStdString()
               << "]";
  }
};

// A channel of some test session; every one of them is a float64 "rpm" channel for everyone
// unless the test says otherwise.
JsonValue channel(const std::string& id, const std::optional<std::string>& audience = "basic",
                  const std::string& valueType = "float64", const std::string& unit = "rpm",
                  const JsonObject& enumValues = {}) {
  // Every label is "Canal " followed by the id, which is how the tests below refer to the cards.
  return channelJson(id, "Canal " + id, valueType, unit, audience, enumValues);
}

// The viewer on a real controller (with a fake source and a host that records its requests),
// opening files written into a temporary folder through the controller's own open path.
class FlightViewerTest : public ::testing::Test {
 public:
  // The dashboard is declared after sources, clock and host, so the objects it holds references to
  // are built first; the viewer is made only after initState.
  FlightViewerTest() : dashboard(sources, clock, host) {
    dashboard.initState();
    viewer = std::make_unique<FlightViewer>(dashboard);
    viewer->resize(1280, 900);
    viewer->show();
  }

  // The same default name is reused, so a later write replaces the file an earlier open read.
  QString write(const RecordedFile& file, const QString& name = QStringLiteral("vuelo.vorq")) {
    const QString path = folder.filePath(name);
    writeWholeFileAtomically(path, vorqFileBytes(file));
    return path;
  }

  // Opens `path` the way a file named on the command line is opened, and waits for it.
  void openPath(const QString& path) {
    openFilesFromCommandLine(dashboard, {QStringLiteral("vorq-telemetry"), path});
    // The wait ends when opening stops, whether or not it succeeded, so damaged and missing files
    // can go through here too.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard.flight().isOpening(); }, 20000));
  }

  void open(const RecordedFile& file) {
    openPath(write(file));
    // Unlike openPath, this requires the file to be open afterwards and prints the host's notices
    // if it is not.
    ASSERT_TRUE(dashboard.flight().file().has_value()) << host.noticeTexts().join('\n').toStdString();
  }

  template <typename Widget>
  Widget* find(const QString& objectName = QString()) const {
    // With no object name, the first child of that type found is returned.
    return viewer->findChild<Widget*>(objectName);
  }

  // The empty-state widget is visible only while no file is open.
  bool showsEmptyState() const { return find<EmptyFlightViewer>()->isVisible(); }

  // Label → value of the file card's cells.
  QMap<QString, QString> fileFacts() const {
    // Keyed by label, so two cells with one label would keep only the later value.
    QMap<QString, QString> facts;
    for (const ValueCell* cell : find<VorqFileCard>()->findChildren<ValueCell*>()) {
      facts.insert(cell->label(), cell->value());
    }
    return facts;
  }

  std::vector<ShownCard> channelCards() const {
    std::vector<ShownCard> cards;
    // Only the cards under the channel-cards container are read, in child order.
    for (const MetricCard* card : find<QWidget>(QStringLiteral("viewer-channel-cards"))->findChildren<MetricCard*>()) {
      cards.push_back({card->label(), card->value(), card->unit()});
    }
    return cards;
  }

  QStringList channelLabels() const {
    QStringList labels;
    for (const ShownCard& card : channelCards()) labels.append(card.label);
    return labels;
  }

  QStringList configurationCells() const {
    QStringList cells;
    const auto* card = find<VorqConfigurationCard>();
    for (const ValueCell* cell : card->findChildren<ValueCell*>()) {
      // Hidden cells are skipped, so only the settings the card actually shows are listed.
      if (cell->isVisible()) cells.append(cell->label() + QStringLiteral(": ") + cell->value());
    }
    const auto* none = card->findChild<QLabel*>(QStringLiteral("viewer-no-configuration"));
    // When no known setting is shown, the card's explanatory label stands in for the list.
    if (none->isVisible()) cells.append(none->text());
    return cells;
  }

  // Null when the session has no RPM chart.
  FlightRpmCard* rpmCard() const { return viewer->openedFile()->rpmCard(); }

  void chooseAudience(const char* option) {
    // Audience options are found by object name and clicked like a user would.
    QTest::mouseClick(find<QAbstractButton>(QString::fromLatin1(option)), Qt::LeftButton);
  }

  QTemporaryDir folder;
  FakeSourceFactory sources;
  FixedClock clock;
  RecordingHost host;
  TelemetryDashboard dashboard;
  std::unique_ptr<FlightViewer> viewer;
};

TEST_F(FlightViewerTest, WithoutAFileShowsTheEmptyStateAndItsButtonOpensOne) {
  EXPECT_TRUE(showsEmptyState());
  EXPECT_FALSE(viewer->openedFile()->isVisible());
  // The empty state's title and hint texts.
  EXPECT_EQ(find<QLabel>(QStringLiteral("viewer-empty-title"))->text(), QStringLiteral("No hay ningún vuelo abierto"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("viewer-empty-hint"))->text(),
            QStringLiteral("Abre una grabación .vorq para consultar sus sesiones y datos."));

  auto* button = find<QPushButton>(QStringLiteral("open-vorq-direct-button"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral("Abrir archivo Vorq"));
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(button->icon().isNull());
  // The click asks the host for an open dialog, which the test answers itself.
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(host.openRequests.size(), 1U);
  // The dialog is limited to the vorq extension.
  EXPECT_EQ(host.openRequests[0].filter.extension, QStringLiteral("vorq"));

  // Answering with a freshly written default file starts the open.
  host.openRequests[0].answer(write(RecordedFile{}));
  // Here the wait is for the file itself, since no open was running when the wait began.
  ASSERT_TRUE(QTest::qWaitFor([this] { return dashboard.flight().file().has_value(); }, 20000));
  EXPECT_FALSE(showsEmptyState());
  EXPECT_TRUE(viewer->openedFile()->isVisible());
  EXPECT_EQ(fileFacts().value(QStringLiteral("Archivo")), QStringLiteral("vuelo.vorq"));
}

TEST_F(FlightViewerTest, OneSessionFileShowsItsFactsAndNoSessionChoice) {
  // Dates show in CET, so the default session start appears as 14:07:09.
  const LocalTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  RecordedFile file;
  file.sessions[0].rows = writtenRows(7);
  // 83 460 000 µs is 83.46 s, shown as 01:23.4: one minute 23.46 s, cut to tenths rather than
  // rounded to 23.5.
  file.sessions[0].durationUs = 83'460'000;
  open(file);

  const QMap<QString, QString> expected{
      {QStringLiteral("Archivo"), QStringLiteral("vuelo.vorq")},
      {QStringLiteral("Formato"), QStringLiteral("1.0")},
      {QStringLiteral("Creado por"), QStringLiteral("0.17.3+29")},
      {QStringLiteral("Fecha"), QStringLiteral("05/03/2025 14:07:09")},
      {QStringLiteral("Duración"), QStringLiteral("01:23.4")},
      {QStringLiteral("Muestras"), QStringLiteral("7")},
  };
  EXPECT_EQ(fileFacts(), expected);
  // Every fact cell has the same 190 px width.
  for (const ValueCell* cell : find<VorqFileCard>()->findChildren<ValueCell*>()) EXPECT_EQ(cell->width(), 190);
  // A one-session file offers no session choice.
  EXPECT_FALSE(find<SessionDropDown>()->isVisible());
}

TEST_F(FlightViewerTest, DateFallsBackToTheFilesCreationTimeThenToNoDate) {
  const LocalTimeZone zone("UTC0");
  RecordedFile file;
  // Without a session start, the date falls back to the file's creation time, written in UTC here.
  file.sessions[0].startedAtUtc.reset();
  open(file);
  EXPECT_EQ(fileFacts().value(QStringLiteral("Fecha")), QStringLiteral("05/03/2025 13:20:00"));

  // Writing the file again with no creation time either leaves nothing to show.
  file.createdAtUtc.reset();
  open(file);
  EXPECT_EQ(fileFacts().value(QStringLiteral("Fecha")), QStringLiteral("Fecha no disponible"));
}

TEST_F(FlightViewerTest, ThreeSessionFileListsItsSessionsAndShowsThePickedOne) {
  RecordedFile file;
  // Session 0 keeps the default rows, five samples.
  file.sessions.resize(3);
  file.sessions[0].id = "vuelo-manana";
  file.sessions[1].id = "vuelo-tarde";
  file.sessions[1].rows = writtenRows(9);
  // Only session 1 stores a configuration, a battery of 4 cells.
  file.sessions[1].configuration = {{"battery.cells", 4}};
  file.sessions[2].id = "banco-sin-rpm";
  // Session 2 has a target channel but no measured RPM channel.
  file.sessions[2].channels = {channel("motor.target_rpm"), channel("banco.temperatura")};
  file.sessions[2].rows = {"[0,1,10500,31.5]", "[100000,2,10500,32.25]"};
  open(file);

  SessionDropDown* sessions = find<SessionDropDown>();
  ASSERT_TRUE(sessions->isVisible());
  // The drop-down has a fixed 210 px width.
  EXPECT_EQ(sessions->width(), 210);
  ASSERT_EQ(sessions->count(), 3);
  // Entries number sessions from 1, then give the id.
  EXPECT_EQ(sessions->entryText(0), QStringLiteral("1 · vuelo-manana"));
  EXPECT_EQ(sessions->entryText(1), QStringLiteral("2 · vuelo-tarde"));
  EXPECT_EQ(sessions->entryText(2), QStringLiteral("3 · banco-sin-rpm"));
  EXPECT_EQ(sessions->selectedIndex(), 0);
  EXPECT_EQ(fileFacts().value(QStringLiteral("Muestras")), QStringLiteral("5"));
  ASSERT_NE(rpmCard(), nullptr);
  // The chart holds the same five samples the facts count.
  EXPECT_EQ(rpmCard()->chart()->samples()->size(), 5U);

  // The user picks the next entry.
  sessions->comboBox()->setFocus();
  // Down on the focused combo box picks the next entry, and the dashboard's selection follows the
  // widget.
  QTest::keyClick(sessions->comboBox(), Qt::Key_Down);
  EXPECT_EQ(dashboard.flight().selectedSessionIndex(), 1);
  EXPECT_EQ(sessions->selectedIndex(), 1);
  EXPECT_EQ(fileFacts().value(QStringLiteral("Muestras")), QStringLiteral("9"));
  // The configuration card shows session 1's own settings.
  EXPECT_EQ(configurationCells(), QStringList{QStringLiteral("Batería: 4S")});
  ASSERT_NE(rpmCard(), nullptr);
  EXPECT_EQ(rpmCard()->chart()->samples()->size(), 9U);

  // Every part follows the session, whoever changes it.
  dashboard.selectSession(2);
  // Selecting through the dashboard moves the drop-down too.
  EXPECT_EQ(sessions->selectedIndex(), 2);
  EXPECT_EQ(fileFacts().value(QStringLiteral("Muestras")), QStringLiteral("2"));
  EXPECT_EQ(channelLabels(),
            (QStringList{QStringLiteral("Canal motor.target_rpm"), QStringLiteral("Canal banco.temperatura")}));
  // Without a measured RPM channel the chart card is not built.
  EXPECT_EQ(rpmCard(), nullptr) << "no measured RPM, no chart";

  // Switching workspaces keeps the file and the session.
  dashboard.showLiveTelemetry();
  // Going to the live workspace and back keeps the file and the selected session.
  dashboard.showFlightViewer();
  EXPECT_EQ(sessions->selectedIndex(), 2);
  EXPECT_EQ(fileFacts().value(QStringLiteral("Muestras")), QStringLiteral("2"));
}

TEST_F(FlightViewerTest, ChannelCardsFollowTheAudienceLevel) {
  RecordedFile file;
  // Five channels, one for each level and one with an unknown audience name.
  file.sessions[0].channels = {channel("a.basico", "basic"), channel("b.avanzado", "advanced"),
                               channel("c.desarrollo", "development"), channel("d.laboratorio", "laboratorio"),
                               channel("e.basico", "basic")};
  // The one row holds a value for each channel after the first two entries.
  file.sessions[0].rows = {"[0,1,1,2,3,4,5]"};
  open(file);

  const QString a = QStringLiteral("Canal a.basico");
  const QString b = QStringLiteral("Canal b.avanzado");
  const QString c = QStringLiteral("Canal c.desarrollo");
  const QString d = QStringLiteral("Canal d.laboratorio");
  const QString e = QStringLiteral("Canal e.basico");
  // Basic sees only the two basic channels, in the file's order.
  EXPECT_EQ(channelLabels(), (QStringList{a, e}));

  chooseAudience("audience-development-option");
  EXPECT_EQ(dashboard.audienceMode(), AudienceMode::development);
  // Development sees everything, the unknown level included.
  EXPECT_EQ(channelLabels(), (QStringList{a, b, c, d, e}));

  chooseAudience("audience-advanced-option");
  // Advanced also shows the channel with the unknown level.
  EXPECT_EQ(channelLabels(), (QStringList{a, b, d, e})) << "an unknown audience counts as advanced";

  chooseAudience("audience-basic-option");
  EXPECT_EQ(channelLabels(), (QStringList{a, e}));
}

TEST_F(FlightViewerTest, ChannelCardsShowTheLastSampleInTheStoredValuesForm) {
  // Names for states 0 and 3 only.
  const JsonObject stateNames{{"0", "safe"}, {"3", "open_flight"}};
  RecordedFile file;
  file.sessions[0].channels = {
      channel("timer.state", "basic", "enum", "1", stateNames),
      channel("timer.fault_reason", "basic", "enum", "1", {{"0", "none"}}),
      channel("governor.active", "basic", "bool", "1"),
      channel("timer.degraded", "basic", "bool", "1"),
      channel("motor.optical_raw_rpm", "basic", "int64", "rpm"),
      channel("esc.telemetry_quality", "basic", "float64", "%"),
      channel("governor.correction_dshot", "basic", "float64", "dshot"),
      channel("esc.telemetry_valid_frames", "basic", "int64", "count"),
  };
  // Only the last row is shown on the cards; the first row's values must not leak through.
  file.sessions[0].rows = {
      "[0,1,0,0,false,true,10400,12.5,0.5,10]",
      "[100000,2,3,4,true,false,null,97.5,42,1234567]",
  };
  open(file);

  // From the last row: 3 is named "open_flight", 4 has no name and stays "4", the booleans read
  // "Sí" and "No", null shows a dash, 97.5 gets two decimals and 42 stays plain in a float64
  // channel. Unit "1" shows empty.
  const std::vector<ShownCard> expected{
      {QStringLiteral("Canal timer.state"), QStringLiteral("open_flight"), QString()},
      {QStringLiteral("Canal timer.fault_reason"), QStringLiteral("4"), QString()},
      {QStringLiteral("Canal governor.active"), QStringLiteral("Sí"), QString()},
      {QStringLiteral("Canal timer.degraded"), QStringLiteral("No"), QString()},
      {QStringLiteral("Canal motor.optical_raw_rpm"), QStringLiteral("—"), QStringLiteral("rpm")},
      {QStringLiteral("Canal esc.telemetry_quality"), QStringLiteral("97.50"), QStringLiteral("%")},
      {QStringLiteral("Canal governor.correction_dshot"), QStringLiteral("42"), QStringLiteral("dshot")},
      {QStringLiteral("Canal esc.telemetry_valid_frames"), QStringLiteral("1234567"), QStringLiteral("count")},
  };
  EXPECT_EQ(channelCards(), expected);
}

TEST_F(FlightViewerTest, ConfigurationCardListsTheKnownSettingsInTheFilesOrder) {
  struct Case {
    const char* what;
    JsonObject configuration;
    QStringList shown;
  };
  // Text shown when no known setting is stored.
  const QString none = QStringLiteral("El archivo no contiene configuración conocida.");
  // Settings follow the configuration's own order, unknown keys are dropped, and an empty result
  // gives the explanatory text.
  const Case cases[] = {
      {"as the station saves it",
       writtenConfiguration(),
       {QStringLiteral("Retardo: 10 s"), QStringLiteral("Vuelo: 240 s"), QStringLiteral("Objetivo: 10500 rpm"),
        QStringLiteral("Motor: 520 KV"), QStringLiteral("Polos: 14"), QStringLiteral("Batería: 6S"),
        QStringLiteral("Rampa: normal"), QStringLiteral("Límite DShot: 1800")}},
      {"another order, with unknown keys",
       {{"motor.ramp_profile", "fast"}, {"firmware.nuevo", 1}, {"battery.cells", 3}, {"diagnostics.lab_mode", true}},
       {QStringLiteral("Rampa: fast"), QStringLiteral("Batería: 3S")}},
      {"only unknown keys", {{"diagnostics.lab_mode", true}, {"diagnostics.lab_flags", 5}}, {none}},
      {"no configuration at all", {}, {none}},
  };
  for (const Case& c : cases) {
    RecordedFile file;
    file.sessions[0].configuration = c.configuration;
    // Each case rewrites and reopens the same path, so the card reflects the new file.
    open(file);
    EXPECT_EQ(configurationCells(), c.shown) << c.what;
  }
}

TEST_F(FlightViewerTest, RpmCardShowsTheWholeFlightOnlyWithTargetAndMeasuredRpm) {
  open(RecordedFile{});
  ASSERT_NE(rpmCard(), nullptr);
  // The chart keeps its height; the cursor read-out under it adds to the card.
  EXPECT_EQ(rpmCard()->height(), 420 + rpmCard()->chart()->cursorPanelHeight());
  EXPECT_EQ(rpmCard()->findChild<QLabel*>()->text(), QStringLiteral("RPM del vuelo"));
  // A recorded flight is shown whole, not following the latest sample.
  EXPECT_FALSE(rpmCard()->chart()->followLatest());
  // All five samples of the default session are on the chart, with a measured RPM.
  EXPECT_EQ(rpmCard()->chart()->samples()->size(), 5U);
  EXPECT_NE(rpmCard()->chart()->samples()->back().measuredRpm, 0);

  RecordedFile withoutOptical;
  withoutOptical.sessions[0].channels = {channel("motor.target_rpm"), channel("motor.measured_rpm")};
  // Only target and measured RPM; the measured value 10400.5 becomes 10401 in the sample.
  withoutOptical.sessions[0].rows = {"[0,1,10500,10400.5]", "[100000,2,10500,10520]"};
  open(withoutOptical);
  ASSERT_NE(rpmCard(), nullptr);
  const auto& samples = *rpmCard()->chart()->samples();
  ASSERT_EQ(samples.size(), 2U);
  EXPECT_EQ(samples[0].measuredRpm, 10401);
  // With no optical channel the optical RPM is 0 in every sample.
  EXPECT_EQ(samples[0].opticalRpm, 0);
  EXPECT_EQ(samples[1].opticalRpm, 0);

  RecordedFile withoutMeasured;
  // A filtered optical channel alone does not count as measured RPM, so no chart card exists
  // anywhere in the viewer.
  withoutMeasured.sessions[0].channels = {channel("motor.target_rpm"), channel("motor.optical_filtered_rpm")};
  withoutMeasured.sessions[0].rows = {"[0,1,10500,10400]"};
  open(withoutMeasured);
  EXPECT_EQ(rpmCard(), nullptr);
  EXPECT_EQ(find<FlightRpmCard>(), nullptr);
}

TEST_F(FlightViewerTest, ChangesThatDoNotTouchTheFileLeaveItsWidgetsAlone) {
  open(RecordedFile{});
  FlightRpmCard* const shownCard = rpmCard();
  ASSERT_NE(shownCard, nullptr);
  // QPointer turns null if the card is deleted, which tells a rebuild from a card left in place.
  const QPointer<FlightRpmCard> chartCard = shownCard;
  // Kept to check later that the chart still shows this same series handle.
  const auto shownSeries = shownCard->chart()->samples();
  // A guarded pointer to the first channel card, used to tell whether the cards are rebuilt.
  QPointer<MetricCard> firstCard = find<QWidget>(QStringLiteral("viewer-channel-cards"))->findChild<MetricCard*>();
  ASSERT_FALSE(firstCard.isNull());

  // A running source changes the controller many times a second.
  dashboard.toggleSource();
  // A connected source reports its identity, changing the dashboard's live state.
  sources.latest().sendIdentity({.hardwareId = 1,
                                 .modelCode = 4,
                                 .advertisedName = "Vorq_KYR_V4_000001",
                                 .firmwareVersion = "1.0",
                                 .telemetryProtocolVersion = 1});
  // Delivers queued events so the dashboard has handled the identity before the checks.
  QCoreApplication::sendPostedEvents();
  dashboard.changeSource(SourceKind::wifi);
  dashboard.showLiveTelemetry();
  dashboard.showFlightViewer();
  // The message only prints if the card is gone, that is, if the cards were rebuilt.
  EXPECT_FALSE(firstCard.isNull()) << "the channel cards were rebuilt";
  // The chart card and its series are the same objects as before.
  ASSERT_EQ(rpmCard(), chartCard.data());
  EXPECT_EQ(shownCard->chart()->samples(), shownSeries);

  // The audience re-filters the channel cards only; the chart keeps its view.
  chooseAudience("audience-advanced-option");
  // The audience change deletes the old channel cards and builds new ones.
  EXPECT_TRUE(firstCard.isNull());
  // The chart card and its series are still untouched.
  ASSERT_EQ(rpmCard(), chartCard.data());
  EXPECT_EQ(shownCard->chart()->samples(), shownSeries);
}

TEST_F(FlightViewerTest, ClosingTheFileReturnsToTheEmptyStateAndLetsTheChartGo) {
  open(RecordedFile{});
  const QPointer<FlightRpmCard> chartCard = rpmCard();
  // Closing the file brings back the empty state and deletes the chart card.
  dashboard.closeVorqFile();
  EXPECT_TRUE(showsEmptyState());
  EXPECT_TRUE(chartCard.isNull());
  // Closing the file keeps the viewer workspace on screen.
  EXPECT_EQ(dashboard.workspaceMode(), WorkspaceMode::viewer);
}

TEST_F(FlightViewerTest, FileNamedOnTheCommandLineOpensInTheViewerOrSaysWhyNot) {
  // The test starts in the live workspace; a file named on the command line switches to the
  // viewer.
  ASSERT_EQ(dashboard.workspaceMode(), WorkspaceMode::live);
  RecordedFile file;
  file.sessions.resize(2);
  file.sessions[1].id = "session-0002";
  openPath(write(file, QStringLiteral("grabación del domingo.vorq")));
  EXPECT_EQ(dashboard.workspaceMode(), WorkspaceMode::viewer);
  // A two-session file opens on its first session.
  EXPECT_EQ(dashboard.flight().selectedSessionIndex(), 0);
  EXPECT_EQ(fileFacts().value(QStringLiteral("Archivo")), QStringLiteral("grabación del domingo.vorq"));
  // A successful open is reported with the file's name.
  EXPECT_EQ(host.noticeTexts().last(), QStringLiteral("Archivo Vorq abierto: grabación del domingo.vorq"));

  // A damaged file and a missing one leave the open file where it was, with the open action's
  // own notices.
  const QString damaged = folder.filePath(QStringLiteral("roto.vorq"));
  // A few bytes that are not a Vorq container.
  writeWholeFileAtomically(damaged, std::vector<std::uint8_t>{'n', 'o', ' ', 'z', 'i', 'p'});
  openPath(damaged);
  // A damaged file gives the reader's error text.
  EXPECT_EQ(host.noticeTexts().last(),
            QStringLiteral("Archivo Vorq no válido: El archivo no es un contenedor Vorq legible"));
  // A path with no file gives a different notice, checked only by its start.
  openPath(folder.filePath(QStringLiteral("no-existe.vorq")));
  EXPECT_TRUE(host.noticeTexts().last().startsWith(QStringLiteral("No se pudo abrir el archivo Vorq: ")))
      << host.noticeTexts().last().toStdString();
  // The file opened first is still shown after both failures.
  EXPECT_EQ(fileFacts().value(QStringLiteral("Archivo")), QStringLiteral("grabación del domingo.vorq"));
  EXPECT_FALSE(showsEmptyState());
}

}  // namespace
}  // namespace vorq::testing
