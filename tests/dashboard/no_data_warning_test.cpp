/*
 * Tests the question asked when an armed session still has the Timer in safe state 15 seconds
 * after arming. Time moves only through FixedClock::advance, which fires the due one-shot timers.
 * Questions are collected by the recording host and answered by calling the stored callback.
 */
#include <gtest/gtest.h>

#include "dashboard/dashboard_fixture.h"

namespace vorq::testing {
namespace {

class NoDataWarningTest : public DashboardTest {
 public:
  // Each test starts with the session already armed on a V4 timer at clock time 0, so the warning
  // falls due at 15000 ms.
  NoDataWarningTest() {
    connectV4Timer();
    dashboard->startSession();
  }
};

TEST_F(NoDataWarningTest, AsksOnceFifteenSecondsAfterArming) {
  // 14999 ms and then 1 ms more shows the question comes at exactly 15000 ms, since timerLatency
  // is 0.
  clock.advance(14999ms);
  EXPECT_TRUE(host.questions.empty());

  clock.advance(1ms);
  ASSERT_EQ(host.questions.size(), 1u);
  const DashboardQuestion& question = host.questions[0].question;
  EXPECT_EQ(question.title, "El ciclo no ha comenzado");
  EXPECT_EQ(question.text,
            "Han pasado 15 segundos desde que se armó la sesión y el Timer continúa en estado seguro. "
            "¿Quieres continuar esperando?");
  EXPECT_EQ(question.declineLabel, "Parar");
  EXPECT_EQ(question.acceptLabel, "Continuar");
}

TEST_F(NoDataWarningTest, DoesNotAskWhenTheTimerLeftSafeInTime) {
  clock.advance(14900ms);
  // An acceleration sample 100 ms before the deadline cancels the warning; a further 60 s brings
  // no question.
  source().sendSample(sampleAt(3000ms, TimerState::acceleration));
  deliver();
  clock.advance(60s);
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(dashboard->live().sessionArmed());
}

TEST_F(NoDataWarningTest, StopDisarmsTheSession) {
  clock.advance(15s);
  ASSERT_EQ(host.questions.size(), 1u);
  host.questions[0].answer(false);
  EXPECT_FALSE(dashboard->live().sessionArmed());
  EXPECT_FALSE(dashboard->live().sessionStarted());
}

TEST_F(NoDataWarningTest, ContinueKeepsWaitingWithoutAskingAgain) {
  clock.advance(15s);
  ASSERT_EQ(host.questions.size(), 1u);
  host.questions[0].answer(true);
  clock.advance(120s);
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_TRUE(dashboard->live().sessionArmed());

  source().sendSample(sampleAt(3000ms, TimerState::acceleration));
  deliver();
  EXPECT_TRUE(dashboard->live().sessionStarted());
}

TEST_F(NoDataWarningTest, TelemetryKeepsFlowingWhileTheQuestionIsOpen) {
  clock.advance(15s);
  source().sendSample(sampleAt(3000ms, TimerState::acceleration));
  deliver();
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 1u);
  // "Parar" after recording began still stops it; the recording stays.
  host.questions[0].answer(false);
  EXPECT_FALSE(dashboard->live().sessionArmed());
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 1u);
}

TEST_F(NoDataWarningTest, StoppingOrReArmingCancelsThePendingWarning) {
  clock.advance(10s);
  dashboard->startSession();  // the 15 s start over from here
  clock.advance(10s);
  EXPECT_TRUE(host.questions.empty());
  clock.advance(5s);
  EXPECT_EQ(host.questions.size(), 1u);

  // Re-arming restarts the timer and stopping cancels it, so 60 s later there is still only the
  // earlier question.
  dashboard->startSession();
  dashboard->stopSession();
  clock.advance(60s);
  EXPECT_EQ(host.questions.size(), 1u);
}

TEST_F(NoDataWarningTest, AnAnswerAfterTheSessionWasStoppedChangesNothing) {
  clock.advance(15s);
  dashboard->stopSession();
  // `changes` counts every signal the fixture connected, so a stale answer must emit none of them.
  const int before = changes;
  host.questions[0].answer(false);
  EXPECT_EQ(changes, before);
}

TEST_F(NoDataWarningTest, AnAnswerAfterTheDashboardIsGoneIsIgnored) {
  clock.advance(15s);
  ASSERT_EQ(host.questions.size(), 1u);
  // The stored answer callback outlives the controller it came from.
  dashboard.reset();
  host.questions[0].answer(false);  // must not touch the destroyed controller
  SUCCEED();
}

}  // namespace
}  // namespace vorq::testing
