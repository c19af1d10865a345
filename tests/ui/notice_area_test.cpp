/*
 * Exercises NoticeArea, a child of a shown window that holds one notice at a time. A notice has
 * text, an optional action button, an optional close button, and a duration. A QTimer inside the
 * area ends the notice: 4000 ms for a plain text, and not started at all for zero. The tests cover
 * placement and resizing, expiry with noticeDismissed, a newer notice replacing an older one, the
 * action and close buttons, and an action that shows the next notice itself.
 */
#include "ui/shell/notice_area.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

namespace vorq {
namespace {

using std::chrono::milliseconds;

class NoticeAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _window.resize(900, 600);
    _window.show();
  }

  // Looks up a named child inside the area; null when no child of that type and name exists.
  template <typename T>
  T* part(const char* objectName) {
    return _area->findChild<T*>(QString::fromLatin1(objectName));
  }

  // _window is declared first so it exists before _area is created as its child; the window owns
  // and deletes the area, hence the raw pointer.
  QWidget _window;
  NoticeArea* _area = new NoticeArea(&_window);
};

TEST_F(NoticeAreaTest, PlainNoticeSitsAtTheBottomForTheDefaultDuration) {
  _area->showNotice(QStringLiteral("Gráfica y datos de sesión eliminados"));
  EXPECT_TRUE(_area->hasNotice());
  EXPECT_TRUE(_area->isVisible());
  EXPECT_EQ(_area->currentText(), QStringLiteral("Gráfica y datos de sesión eliminados"));
  EXPECT_EQ(_area->currentDuration(), milliseconds(4000));
  // Takes the first QTimer child, so the area is expected to hold a single timer.
  EXPECT_EQ(_area->findChild<QTimer*>()->interval(), 4000);
  EXPECT_FALSE(part<QPushButton>("notice-action")->isVisible());
  EXPECT_FALSE(part<QToolButton>("notice-close")->isVisible());

  // Centred above the bottom edge, and it follows the window's size.
  const QRect placed = _area->geometry();
  // QRect::bottom() is top plus height minus one, so a 16 px margin in a 600 px window gives 583.
  EXPECT_EQ(placed.bottom(), _window.height() - 16 - 1);
  // Doubling the centre avoids halving an odd width; for 900 px the centre must fall within one
  // pixel of 450.
  EXPECT_LE(std::abs(placed.center().x() * 2 - _window.width()), 2);
  // Checked with no event processing, so the area must follow inside the resize itself.
  _window.resize(500, 400);
  EXPECT_EQ(_area->geometry().bottom(), 400 - 16 - 1);
  EXPECT_LE(_area->geometry().width(), 500 - 2 * 16);
}

TEST_F(NoticeAreaTest, NoticeGoesAwayAfterItsDuration) {
  QSignalSpy dismissed(_area, &NoticeArea::noticeDismissed);
  // Unnamed Notice members keep their defaults.
  _area->showNotice(Notice{.text = QStringLiteral("Error de telemetría: x"), .duration = milliseconds(30)});
  QTRY_VERIFY_WITH_TIMEOUT(!_area->hasNotice(), 5000);
  EXPECT_FALSE(_area->isVisible());
  EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(NoticeAreaTest, NewerNoticeReplacesTheOlderAndRestartsTheClock) {
  _area->showNotice(Notice{.text = QStringLiteral("primero"), .duration = milliseconds(30)});
  // The text-only overload uses the default duration.
  _area->showNotice(QStringLiteral("segundo"));
  EXPECT_EQ(_area->currentText(), QStringLiteral("segundo"));
  // The first notice's 30 ms pass many times over; the second has 4 s.
  QTest::qWait(300);
  EXPECT_TRUE(_area->hasNotice());
  EXPECT_EQ(_area->currentText(), QStringLiteral("segundo"));
}

TEST_F(NoticeAreaTest, ActionRunsOnceAndClosesTheNotice) {
  int runs = 0;
  // Designated initializers must follow Notice's member order: text, actionText, action, closable,
  // duration.
  _area->showNotice(Notice{.text = QStringLiteral("Sesión Vorq guardada correctamente"),
                           .actionText = QStringLiteral("Abrir carpeta"),
                           .action = [&runs] { ++runs; },
                           .closable = true,
                           .duration = milliseconds(5000)});
  auto* action = part<QPushButton>("notice-action");
  ASSERT_TRUE(action->isVisible());
  EXPECT_EQ(action->text(), QStringLiteral("Abrir carpeta"));
  EXPECT_TRUE(part<QToolButton>("notice-close")->isVisible());
  QTest::mouseClick(action, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(_area->hasNotice());
}

TEST_F(NoticeAreaTest, ActionMayShowTheNextNotice) {
  _area->showNotice(Notice{.text = QStringLiteral("uno"),
                           .actionText = QStringLiteral("Abrir carpeta"),
                           .action = [this] { _area->showNotice(QStringLiteral("No se pudo abrir la carpeta: x")); }});
  QTest::mouseClick(part<QPushButton>("notice-action"), Qt::LeftButton);
  EXPECT_TRUE(_area->hasNotice());
  EXPECT_EQ(_area->currentText(), QStringLiteral("No se pudo abrir la carpeta: x"));
}

TEST_F(NoticeAreaTest, CloseButtonClosesWithoutRunningTheAction) {
  int runs = 0;
  _area->showNotice(Notice{.text = QStringLiteral("aviso"),
                           .actionText = QStringLiteral("Abrir carpeta"),
                           .action = [&runs] { ++runs; },
                           .closable = true});
  QTest::mouseClick(part<QToolButton>("notice-close"), Qt::LeftButton);
  EXPECT_FALSE(_area->hasNotice());
  EXPECT_EQ(runs, 0);
}

TEST_F(NoticeAreaTest, ZeroDurationStaysUntilClosed) {
  // Closable, because with no timer only the user can remove it.
  _area->showNotice(Notice{.text = QStringLiteral("fijo"), .closable = true, .duration = milliseconds(0)});
  EXPECT_FALSE(_area->findChild<QTimer*>()->isActive());
  EXPECT_TRUE(_area->hasNotice());
}

}  // namespace
}  // namespace vorq
