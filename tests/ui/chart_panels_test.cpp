// The panels under the viewer's RPM chart: which are offered for a session and an audience, and
// that the user's choice is remembered in the settings (a scratch file here, never the user's).
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "chart/widgets/chart_panel_canvas.h"
#include "chart/widgets/chart_panel_menu_button.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "dashboard/fake_telemetry_source.h"
#include "dashboard/fixed_clock.h"
#include "dashboard/recording_host.h"
#include "dashboard/telemetry_dashboard.h"
#include "dashboard/whole_file.h"
#include "ui/recorded_vorq_files.h"
#include "ui/shell/command_line_files.h"
#include "ui/shell/user_preferences.h"
#include "ui/viewer/flight_rpm_card.h"
#include "ui/viewer/flight_viewer.h"
#include "ui/viewer/opened_flight_viewer.h"
#include "ui/widgets/chart_panel_offers.h"

namespace vorq::testing {
namespace {

using Panels = std::vector<ChartPanel>;

// Built once by an immediately invoked lambda from channelTable(), so the "every channel" cases
// hold a session with each known channel and only the audience limits what is offered.
const std::set<std::string> kEveryChannel = [] {
  std::set<std::string> ids;
  for (const ChannelDefinition& channel : channelTable()) ids.insert(std::string(channel.id));
  return ids;
}();

// One row of the offer table: a label printed on failure, the channel ids the session is taken to
// have, the audience, and the panels expected in the exact order offeredChartPanels returns them.
struct OfferCase {
  const char* session;
  std::set<std::string> channels;
  AudienceMode audience;
  Panels offered;
};

// The rows pin the rules: basic gets nothing even with every channel, the error panel needs only
// the two RPM channels, a lone link counter gives the link panel to development but not to
// advanced, and the target RPM alone gives nothing.
TEST(ChartPanelOffersTest, TheAudienceAndTheSessionsChannelsDecide) {
  const std::set<std::string> rpmOnly{"motor.target_rpm", "motor.measured_rpm"};
  const std::set<std::string> governorless{"motor.target_rpm", "motor.measured_rpm", "esc.command_dshot",
                                           "motor.optical_filtered_rpm"};
  const std::set<std::string> linkOnly{"esc.telemetry_no_response"};
  const std::vector<OfferCase> cases{
      {"every channel", kEveryChannel, AudienceMode::basic, {}},
      {"every channel", kEveryChannel, AudienceMode::advanced, {ChartPanel::command, ChartPanel::error}},
      {"every channel",
       kEveryChannel,
       AudienceMode::development,
       {ChartPanel::command, ChartPanel::piTerms, ChartPanel::error, ChartPanel::link, ChartPanel::optical}},
      // The error can be worked out from the two RPM channels.
      {"RPM only", rpmOnly, AudienceMode::development, {ChartPanel::error}},
      {"RPM only", rpmOnly, AudienceMode::advanced, {ChartPanel::error}},
      {"no governor channels",
       governorless,
       AudienceMode::development,
       {ChartPanel::command, ChartPanel::error, ChartPanel::optical}},
      {"one link counter", linkOnly, AudienceMode::development, {ChartPanel::link}},
      {"one link counter", linkOnly, AudienceMode::advanced, {}},
      {"only the target RPM", {"motor.target_rpm"}, AudienceMode::development, {}},
  };
  for (const OfferCase& test : cases) {
    // offeredChartPanels asks through a predicate rather than a set; the id is turned into
    // std::string because the set's default comparator is not transparent and cannot look up a
    // string_view.
    const auto hasChannel = [&](std::string_view id) { return test.channels.contains(std::string(id)); };
    // The failure message names the row's label and the audience as its number, since several rows
    // share a label.
    EXPECT_EQ(offeredChartPanels(hasChannel, test.audience), test.offered)
        << test.session << " for audience " << static_cast<int>(test.audience);
  }
}

// The viewer on a real controller, with preferences kept in a scratch settings file.
class ViewerChartPanelsTest : public ::testing::Test {
 public:
  // Each test gets a fresh fixture, so the 60-row recording is written anew into its own temporary
  // folder and its path kept for openViewer.
  ViewerChartPanelsTest() : dashboard(sources, clock, host) {
    dashboard.initState();
    const QString path = folder.filePath(QStringLiteral("vuelo.vorq"));
    RecordedFile file;
    file.sessions[0].rows = writtenRows(60);
    writeWholeFileAtomically(path, vorqFileBytes(file));
    filePath = path;
  }

  // Preferences are set before the file opens so the viewer can restore the panels chosen earlier;
  // the argument list starts with the program name as a real command line would, and the wait
  // allows 20 s for loading to finish.
  std::unique_ptr<FlightViewer> openViewer() {
    auto viewer = std::make_unique<FlightViewer>(dashboard);
    viewer->setPreferences(&preferences);
    viewer->resize(1280, 900);
    viewer->show();
    openFilesFromCommandLine(dashboard, {QStringLiteral("vorq-telemetry"), filePath});
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dashboard.flight().isOpening(); }, 20000));
    return viewer;
  }

  // Reaches through the opened file's RPM card, so it needs a file already open in the viewer.
  static ScrollableRpmChart* chartOf(const FlightViewer& viewer) { return viewer.openedFile()->rpmCard()->chart(); }

  static ChartPanelMenuButton* panelButton(const FlightViewer& viewer) {
    return viewer.findChild<ChartPanelMenuButton*>(QStringLiteral("rpm-panels-button"));
  }

  // A checked entry gets " ✓" appended, so one list comparison checks both the labels and which
  // are ticked.
  static QStringList menuEntries(const FlightViewer& viewer) {
    QStringList entries;
    for (const QAction* action : panelButton(viewer)->panelMenu()->actions()) {
      entries.append(action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString()));
    }
    return entries;
  }

  // Top to bottom.
  static QStringList shownPanels(const FlightViewer& viewer) {
    // findChildren gives no on-screen order, so canvases are sorted by their y position; hidden
    // ones are left out, which is how a panel chosen but not allowed drops from the list.
    QList<ChartPanelCanvas*> canvases = viewer.findChildren<ChartPanelCanvas*>();
    std::sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList shown;
    for (const ChartPanelCanvas* canvas : canvases) {
      if (canvas->isVisible()) shown.append(canvas->objectName());
    }
    return shown;
  }

  // ASSERT_NE inside a void helper only leaves the helper, so a missing option fails the test
  // without stopping it; trigger acts as a menu click would.
  static void toggle(const FlightViewer& viewer, const char* option) {
    auto* action = panelButton(viewer)->panelMenu()->findChild<QAction*>(QString::fromLatin1(option));
    ASSERT_NE(action, nullptr) << option;
    action->trigger();
  }

  // Members are built in declaration order: the folder exists before settings takes a path inside
  // it, preferences read those settings, and the dashboard comes last because it takes the
  // sources, clock and host.
  QTemporaryDir folder;
  QString filePath;
  QSettings settings{folder.filePath(QStringLiteral("preferencias.ini")), QSettings::IniFormat};
  UserPreferences preferences{settings};
  FakeSourceFactory sources;
  FixedClock clock;
  RecordingHost host;
  TelemetryDashboard dashboard;
};

// In the audience the dashboard starts with, the panels button is hidden; advanced shows two
// entries and development five, in a fixed order.
TEST_F(ViewerChartPanelsTest, ThePanelsMenuFollowsTheAudience) {
  const auto viewer = openViewer();
  ASSERT_NE(viewer->openedFile()->rpmCard(), nullptr);
  EXPECT_FALSE(panelButton(*viewer)->isVisible());

  dashboard.setAudienceMode(AudienceMode::advanced);
  EXPECT_TRUE(panelButton(*viewer)->isVisible());
  EXPECT_EQ(panelButton(*viewer)->text(), QStringLiteral("Paneles"));
  EXPECT_EQ(menuEntries(*viewer), (QStringList{QStringLiteral("Mando y salida"), QStringLiteral("Error")}));

  dashboard.setAudienceMode(AudienceMode::development);
  EXPECT_EQ(menuEntries(*viewer),
            (QStringList{QStringLiteral("Mando y salida"), QStringLiteral("Términos PI"), QStringLiteral("Error"),
                         QStringLiteral("Enlace"), QStringLiteral("Óptico")}));
}

// The audience is set before opening so every option exists; link is toggled before command yet
// command is shown above it, so stacking follows the panels' own order, not the clicks.
TEST_F(ViewerChartPanelsTest, TogglingAPanelStacksItUnderTheChartAndIsRememberedForTheNextRun) {
  dashboard.setAudienceMode(AudienceMode::development);
  {
    const auto viewer = openViewer();
    FlightRpmCard* card = viewer->openedFile()->rpmCard();
    const int heightBefore = card->height();
    toggle(*viewer, "rpm-panel-option-link");
    toggle(*viewer, "rpm-panel-option-command");
    EXPECT_EQ(shownPanels(*viewer),
              (QStringList{QStringLiteral("rpm-panel-command"), QStringLiteral("rpm-panel-link")}));
    // The card grows by the panels, so the RPM curves keep their height.
    EXPECT_EQ(card->height(), heightBefore + 2 * ChartPanelCanvas::kHeight);
    // Turning link off again takes its height back, leaving one panel's height above the start.
    toggle(*viewer, "rpm-panel-option-link");
    EXPECT_EQ(shownPanels(*viewer), QStringList{QStringLiteral("rpm-panel-command")});
    EXPECT_EQ(card->height(), heightBefore + ChartPanelCanvas::kHeight);
  }
  // The viewer is gone by now; sync writes the settings to the file so a second QSettings on it
  // reads what the next run would.
  settings.sync();
  QSettings nextRunSettings(settings.fileName(), QSettings::IniFormat);
  EXPECT_EQ(UserPreferences(nextRunSettings).chartPanels(ChartPanelPlace::viewer), ChartPanelSet{ChartPanel::command});
  // The choice is stored per place: choosing in the viewer leaves the live place with no stored
  // set.
  EXPECT_EQ(UserPreferences(nextRunSettings).chartPanels(ChartPanelPlace::live), std::nullopt);

  // A new window on the same settings starts with the panel shown and its entry checked.
  const auto again = openViewer();
  // A second viewer on the same preferences opens with command already stacked under the chart.
  EXPECT_EQ(shownPanels(*again), QStringList{QStringLiteral("rpm-panel-command")});
  EXPECT_TRUE(menuEntries(*again).contains(QStringLiteral("Mando y salida ✓")));
}

// Optical is development-only and error is also allowed for advanced, so advanced hides one, basic
// hides both and development shows both again.
TEST_F(ViewerChartPanelsTest, APanelTheAudienceMayNotSeeHidesButStaysChosen) {
  dashboard.setAudienceMode(AudienceMode::development);
  const auto viewer = openViewer();
  toggle(*viewer, "rpm-panel-option-optical");
  toggle(*viewer, "rpm-panel-option-error");
  dashboard.setAudienceMode(AudienceMode::advanced);
  EXPECT_EQ(shownPanels(*viewer), QStringList{QStringLiteral("rpm-panel-error")});
  dashboard.setAudienceMode(AudienceMode::basic);
  EXPECT_TRUE(shownPanels(*viewer).isEmpty());
  dashboard.setAudienceMode(AudienceMode::development);
  EXPECT_EQ(shownPanels(*viewer),
            (QStringList{QStringLiteral("rpm-panel-error"), QStringLiteral("rpm-panel-optical")}));
  // The stored set keeps optical through the audience changes: the audience filters what is shown,
  // not what is chosen.
  EXPECT_EQ(preferences.chartPanels(ChartPanelPlace::viewer), (ChartPanelSet{ChartPanel::error, ChartPanel::optical}));
}

}  // namespace
}  // namespace vorq::testing
