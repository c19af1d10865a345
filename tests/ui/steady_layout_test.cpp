// What a first-time user notices before reading a single value: whether the buttons explain
// themselves, whether the title reads whole or visibly shortened, and whether things stay where
// they are while the window changes around them.
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "dashboard_window_fixture.h"
#include "ui/live/live_workspace.h"
#include "ui/widgets/one_line_text.h"

namespace vorq::testing {
namespace {

using namespace std::chrono_literals;

class SteadyLayoutTest : public DashboardWindowTest {
 protected:
  // Where a widget sits in the window.
  QRect placeOf(const char* objectName) const {
    QWidget* widget = find(objectName);
    if (widget == nullptr) return {};
    return {widget->mapTo(_window.get(), QPoint(0, 0)), widget->size()};
  }
};

// The icon-only buttons that start disabled: the header's clear and save, the chart's zoom out
// and reset. Another window has the focus, as it often has when a user first looks around.
TEST_F(SteadyLayoutTest, DisabledIconButtonsShowTheirToolTip) {
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  ASSERT_FALSE(_window->isActiveWindow());

  for (const char* key : {"clear-data-button", "save-session-button", "rpm-zoom-out", "rpm-zoom-reset"}) {
    SCOPED_TRACE(key);
    auto* button = find<QToolButton>(key);
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isEnabled());
    QToolTip::hideText();
    QTest::mouseMove(_window.get(), button->mapTo(_window.get(), QPoint(4, 4)));
    QTest::mouseMove(_window.get(), button->mapTo(_window.get(), button->rect().center()));
    EXPECT_TRUE(
        QTest::qWaitFor([button] { return QToolTip::isVisible() && QToolTip::text() == button->toolTip(); }, 5000))
        << "shown: " << QToolTip::text().toStdString();
  }
  QToolTip::hideText();
}

TEST_F(SteadyLayoutTest, ANarrowWindowEndsTheTitleInAnEllipsis) {
  auto* title = find<OneLineText>("header-title");
  ASSERT_NE(title, nullptr);
  const QString whole = QStringLiteral("Vorq KYR DEV · Telemetría en vivo · v0.17.3+29");
  EXPECT_EQ(title->displayedText(), whole);

  _window->resize(560, 700);
  QCoreApplication::sendPostedEvents();
  const QString shown = title->displayedText();
  ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
  EXPECT_GT(shown.size(), 3);
  EXPECT_EQ(title->text(), whole);
  EXPECT_EQ(title->accessibleName(), whole);
}

TEST_F(SteadyLayoutTest, SelectorsStayPutWhenTheWorkspaceChanges) {
  for (const QSize size : {QSize(1280, 900), QSize(1024, 700)}) {
    SCOPED_TRACE(size.width());
    _window->resize(size);
    click("workspace-live-option");
    QCoreApplication::sendPostedEvents();
    const QRect live = placeOf("workspace-selector");
    click("workspace-viewer-option");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(placeOf("workspace-selector"), live);
    EXPECT_EQ(live.topLeft(),
              QPoint(LiveWorkspace::kOuterMargin, placeOf("workspaces").top() + LiveWorkspace::kOuterMargin));
  }
}

TEST_F(SteadyLayoutTest, TheLiveBodyKeepsItsWidthWhenTheScrollBarComesAndGoes) {
  auto* workspace = find<LiveWorkspace>("live-workspace");
  ASSERT_NE(workspace, nullptr);
  _window->resize(1280, 2400);  // everything fits: no scroll bar
  QCoreApplication::sendPostedEvents();
  ASSERT_FALSE(workspace->verticalScrollBar()->isVisible());
  const QRect withoutBar = placeOf("metric-grid");

  _window->resize(1280, 700);
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(workspace->verticalScrollBar()->isVisible());
  EXPECT_EQ(placeOf("metric-grid").left(), withoutBar.left());
  EXPECT_EQ(placeOf("metric-grid").width(), withoutBar.width());
}

TEST_F(SteadyLayoutTest, HeaderButtonsKeepTheirPlace) {
  const QRect clear = placeOf("clear-data-button");
  const QRect save = placeOf("save-session-button");
  ASSERT_FALSE(find("clear-data-button")->isEnabled());

  recordOne(sampleIn(TimerState::governor, 1000ms));  // both become enabled
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(find("save-session-button")->isEnabled());
  EXPECT_EQ(placeOf("clear-data-button"), clear);
  EXPECT_EQ(placeOf("save-session-button"), save);

  click("source-button");  // stopped: the badge's kind may change now
  for (const char* option : {"source-serial-option", "source-wifi-option", "source-simulator-option"}) {
    SCOPED_TRACE(option);
    click(option);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(placeOf("clear-data-button"), clear);
    EXPECT_EQ(placeOf("save-session-button"), save);
  }
}

}  // namespace
}  // namespace vorq::testing
