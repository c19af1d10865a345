#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "dashboard/fake_telemetry_source.h"
#include "dashboard/fixed_clock.h"
#include "dashboard/telemetry_dashboard.h"
#include "qt_printers.h"
#include "support/device_identities.h"
#include "ui/shell/modal_question.h"
#include "ui/shell/telemetry_dashboard_window.h"
#include "ui/widgets/one_line_text.h"

namespace vorq::testing {

inline TelemetrySample sampleIn(TimerState state, std::chrono::milliseconds deviceTime) {
  TelemetrySample sample;
  sample.elapsed = deviceTime;
  sample.sequence = deviceTime.count() / 100;
  sample.targetRpm = 10500;
  sample.state = state;
  return sample;
}

// The real window over a fake source and a clock that stands still, shown offscreen at a
// typical size. Controls are found by their object names, as users' tools find them.
class DashboardWindowTest : public ::testing::Test {
 protected:
  DashboardWindowTest() {
    _sources.ports = {QStringLiteral("COM3")};
    _window = std::make_unique<TelemetryDashboardWindow>(_sources, _clock);
    _window->resize(1280, 900);
    _window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(_window.get()));
  }

  // Both workspaces carry selectors of the same names: the one on screen is the one meant.
  template <typename Widget = QWidget>
  Widget* find(const char* objectName) const {
    const QList<Widget*> found = _window->findChildren<Widget*>(QString::fromLatin1(objectName));
    EXPECT_FALSE(found.isEmpty()) << objectName;
    for (Widget* widget : found) {
      if (widget->isVisibleTo(_window.get())) return widget;
    }
    return found.isEmpty() ? nullptr : found.first();
  }

  QString textOf(const char* objectName) const {
    QWidget* widget = find(objectName);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* line = qobject_cast<OneLineText*>(widget)) return line->text();
    ADD_FAILURE() << objectName << " shows no text";
    return {};
  }

  // Shown as far as the window goes (the window itself may not be on a screen).
  bool shown(const char* objectName) const {
    QWidget* widget = find(objectName);
    return widget != nullptr && widget->isVisibleTo(_window.get());
  }

  void click(const char* objectName) {
    auto* button = find<QAbstractButton>(objectName);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisibleTo(_window.get())) << objectName << " is not shown";
    ASSERT_TRUE(button->isEnabled()) << objectName << " is disabled";
    button->click();
  }

  TelemetryDashboard& dashboard() const { return _window->dashboard(); }
  FakeTelemetrySource& source() { return _sources.latest(); }

  // Hands the window everything the fake source queued, as the event loop would.
  static void deliver() { QCoreApplication::sendPostedEvents(); }

  // The question the window has open, if any (answered ones may linger until deleted).
  ModalQuestion* openQuestion() const {
    for (ModalQuestion* question : _window->findChildren<ModalQuestion*>()) {
      if (question->isVisible()) return question;
    }
    return nullptr;
  }

  // Answers the open question with the button of that object name.
  void answerQuestion(const char* buttonName) {
    ModalQuestion* question = openQuestion();
    ASSERT_NE(question, nullptr) << "no question is open";
    auto* button = question->findChild<QAbstractButton*>(QString::fromLatin1(buttonName));
    ASSERT_NE(button, nullptr) << buttonName;
    button->click();
  }

  // Started, and a V4 timer has identified itself.
  void connectV4Timer() {
    click("source-button");
    source().sendIdentity(v4Identity());
    deliver();
  }

  // Armed and recording from one sample in `state`.
  void recordOne(TelemetrySample sample) {
    connectV4Timer();
    click("session-button");
    source().sendSample(sample);
    deliver();
  }

  FakeSourceFactory _sources;
  FixedClock _clock;
  std::unique_ptr<TelemetryDashboardWindow> _window;
};

}  // namespace vorq::testing
