// When a replay plays each sample, on a clock the tests move by hand.
#include <gtest/gtest.h>
#include <QCoreApplication>

#include <functional>
#include <string>
#include <vector>

#include "dashboard/fixed_clock.h"
#include "dashboard/replay_telemetry_source.h"

namespace vorq::testing {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Builds one QCoreApplication per process on first call, so signals and timers work in every test.
// argc and argv are statics because QCoreApplication keeps referring to them for its whole
// lifetime.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "dashboard_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

// Samples `spacing` apart, the first at 0.
std::shared_ptr<const ReplayRecording> evenRecording(std::size_t count, milliseconds spacing) {
  auto recording = std::make_shared<ReplayRecording>();
  for (std::size_t i = 0; i < count; ++i) {
    TelemetrySample sample;
    // Sample i is due at spacing × i; with 100 ms, sample 3 is due at 300 ms. sequence is set to i
    // so the driver can tell which sample came out, and measuredRpm 1000 + i makes every sample
    // differ from the others.
    sample.elapsed = spacing * static_cast<int>(i);
    sample.sequence = static_cast<std::int64_t>(i);
    sample.measuredRpm = 1000 + static_cast<std::int64_t>(i);
    recording->samples.push_back(sample);
  }
  return recording;
}

// One emission: the index read back from the sample's sequence, and the clock's monotonic time at
// that moment in whole milliseconds. The defaulted equality lets whole vectors be compared with
// EXPECT_EQ.
struct Played {
  std::size_t index;
  milliseconds at;
  friend bool operator==(const Played&, const Played&) = default;
};

// gtest calls this to print a Played value in failure messages, for example "#3@300ms".
void PrintTo(const Played& played, std::ostream* out) {
  *out << "#" << played.index << "@" << played.at.count() << "ms";
}

// A replay on a fixed clock that notes when each sample comes out (emitting is synchronous; the
// queue behind it is the controller's business).
class ReplayDriver {
 public:
  // Members are built in declaration order, clock first and then source, so the clock the source
  // refers to is built before it and destroyed after it. ensureApplication runs before the QObject
  // is created.
  ReplayDriver(std::shared_ptr<const ReplayRecording> recording, double speed) : _recording(std::move(recording)) {
    ensureApplication();
    source = std::make_unique<ReplayTelemetrySource>(_recording, clock, speed);
    QObject::connect(source.get(), &TelemetrySource::samples, [this](const TelemetrySample& sample) {
      // A sample with no sequence becomes index SIZE_MAX through the -1, which no expected entry
      // uses, so it always shows up as a mismatch.
      played.push_back({static_cast<std::size_t>(sample.sequence.value_or(-1)),
                        std::chrono::duration_cast<milliseconds>(clock.monotonicNow())});
    });
  }

  // Moves the clock to `moment` (measured from the start), firing the timers on the way.
  void advanceTo(milliseconds moment) {
    // Moves by the distance from the clock's current reading, so `moment` is an absolute clock
    // time. In the late-timer test the clock begins at 1234 ms, which is why that test adds its
    // start to every moment.
    clock.advance(moment - std::chrono::duration_cast<milliseconds>(clock.monotonicNow()));
  }

  FixedClock clock;
  std::unique_ptr<ReplayTelemetrySource> source;
  std::vector<Played> played;

 private:
  std::shared_ptr<const ReplayRecording> _recording;
};

// A control call made once the clock has been advanced to `at`.
struct Action {
  milliseconds at;
  std::function<void(ReplayTelemetrySource&)> run;
};

// One scenario run on the 11-sample recording; `name` is shown through SCOPED_TRACE when a check
// fails.
struct PacingCase {
  std::string name;
  double speed;
  std::vector<Action> actions;
  std::vector<Played> expected;
};

// Samples #0 to #10, 100 ms apart, played until 5 s have passed.
std::vector<Played> every(std::size_t from, std::size_t to, milliseconds first, milliseconds spacing) {
  std::vector<Played> list;
  for (std::size_t i = from; i <= to; ++i) {
    // `to` is inclusive. every(3, 10, 1300ms, 100ms) gives #3@1300, #4@1400 and so on up to
    // #10@2000.
    list.push_back({i, first + spacing * static_cast<int>(i - from)});
  }
  return list;
}

// `a` is taken by value, so the caller's list stays unchanged.
std::vector<Played> joined(std::vector<Played> a, const std::vector<Played>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Wrapping each control as a callable lets the cases list their actions in one uniform form.
const auto pause = [](ReplayTelemetrySource& s) { s.pause(); };
const auto resume = [](ReplayTelemetrySource& s) { s.resume(); };
const auto step = [](ReplayTelemetrySource& s) { s.step(); };
auto seek(std::size_t index) {
  return [index](ReplayTelemetrySource& s) { s.seek(index); };
}
auto speed(double value) {
  return [value](ReplayTelemetrySource& s) { s.setSpeed(value); };
}

TEST(ReplayPacingTest, EachSampleIsPlayedAtItsTimeOnTheSchedule) {
  // Traces: paused 250 to 1250, #3 (due at 300) comes 1000 ms late at 1300; at 2x from 350, the
  // remaining 50 ms of recording before #4 take 25 ms, so #4 plays at 375; at 0.5x from 300, #4
  // waits 200 ms and plays at 500; a seek back at 550 replays #2 at once, then #3 at 650.
  const std::vector<PacingCase> cases = {
      {"at 1x each sample at its own time", 1.0, {}, every(0, 10, 0ms, 100ms)},
      {"at 2x the waits halve", 2.0, {}, every(0, 10, 0ms, 50ms)},
      {"at 0.25x the waits are four times as long", 0.25, {}, every(0, 10, 0ms, 400ms)},
      {"at 10x", 10.0, {}, every(0, 10, 0ms, 10ms)},
      {"at speed 0 everything at once", 0.0, {}, every(0, 10, 0ms, 0ms)},
      {"a pause holds the rest back by exactly its length",
       1.0,
       {{250ms, pause}, {1250ms, resume}},
       joined(every(0, 2, 0ms, 100ms), every(3, 10, 1300ms, 100ms))},
      {"a pause that ends within a gap leaves the rest of the gap to wait",
       1.0,
       {{250ms, pause}, {300ms, resume}},
       joined(every(0, 2, 0ms, 100ms), every(3, 10, 350ms, 100ms))},
      {"a step plays the next sample at once, and resuming waits the gap after it",
       1.0,
       {{250ms, pause}, {400ms, step}, {450ms, step}, {1000ms, resume}},
       joined(joined(every(0, 2, 0ms, 100ms), {{3, 400ms}, {4, 450ms}}), every(5, 10, 1100ms, 100ms))},
      {"a step while playing does nothing", 1.0, {{250ms, step}}, every(0, 10, 0ms, 100ms)},
      {"a speed change mid-run keeps the position reached",
       1.0,
       {{350ms, speed(2.0)}},
       joined(every(0, 3, 0ms, 100ms), every(4, 10, 375ms, 50ms))},
      {"slowing down mid-run", 1.0, {{300ms, speed(0.5)}}, joined(every(0, 3, 0ms, 100ms), every(4, 10, 500ms, 200ms))},
      {"a seek forward plays the chosen sample at once and skips those before it",
       1.0,
       {{250ms, seek(8)}},
       joined(every(0, 2, 0ms, 100ms), every(8, 10, 250ms, 100ms))},
      {"a seek back plays those samples again",
       1.0,
       {{550ms, seek(2)}},
       joined(every(0, 5, 0ms, 100ms), every(2, 10, 550ms, 100ms))},
      {"a seek while paused waits for resume",
       1.0,
       {{150ms, pause}, {200ms, seek(6)}, {700ms, resume}},
       joined(every(0, 1, 0ms, 100ms), every(6, 10, 700ms, 100ms))},
  };
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a new driver and a new recording, so no state carries over from the case
    // before.
    ReplayDriver driver(evenRecording(11, 100ms), c.speed);
    driver.source->start();
    for (const Action& action : c.actions) {
      driver.advanceTo(action.at);
      action.run(*driver.source);
    }
    // 10 s is past the slowest case: at 0.25x, #10 is due at 4000 ms.
    driver.advanceTo(10s);
    EXPECT_EQ(driver.played, c.expected);
    EXPECT_TRUE(driver.source->isFinished());
    // After the last sample the replay counts as finished, yet it still reports running.
    EXPECT_TRUE(driver.source->isRunning()) << "the replay stays on its last sample until it is stopped";
  }
}

// Timers fire late on a loaded machine; a replay that waited for each gap in turn would be
// 600 × 3 ms = 1.8 s behind after a minute. Every due time comes from the start instead.
TEST(ReplayPacingTest, LateTimersDoNotAddUpOverAMinuteAtOneX) {
  // 60 s at 10 Hz, with the timer's own milliseconds of jitter in the recorded times.
  auto recording = std::make_shared<ReplayRecording>();
  for (int i = 0; i <= 600; ++i) {
    TelemetrySample sample;
    // Recorded times drift from the 100 ms grid: i × 7 % 4 adds 0 to 3 ms, so sample 1 sits at
    // 100.003 s.
    sample.elapsed = std::chrono::microseconds(i * 100'000 + (i * 7 % 4) * 1000);
    sample.sequence = i;
    recording->samples.push_back(sample);
  }
  ReplayDriver driver(recording, 1.0);
  driver.clock.timerLatency = 3ms;
  driver.clock.advance(1234ms);  // the clock's origin is not the replay's
  const milliseconds start = 1234ms;
  driver.source->start();
  // One second past the last sample, which is due at 60 s.
  driver.advanceTo(start + 61s);

  // All 601 samples must have come out, each checked below against its own due time.
  ASSERT_EQ(driver.played.size(), recording->samples.size());
  milliseconds worst{0};
  for (const Played& played : driver.played) {
    // Due time is the clock's start plus the recorded elapsed time, cut down to whole milliseconds
    // by duration_cast.
    const auto due = start + std::chrono::duration_cast<milliseconds>(recording->samples[played.index].elapsed);
    ASSERT_GE(played.at, due) << "sample " << played.index << " came out early";
    worst = std::max(worst, played.at - due);
  }
  EXPECT_LT(worst, 50ms);
  // The looser 50 ms bound is still reported on its own when the tight one fails.
  EXPECT_LE(worst, 4ms) << "one timer's lateness and the rounding up to a millisecond, never more";
}

TEST(ReplayPacingTest, StartAnnouncesTheRecordingAndEachSampleFollowsItsGovernorReport) {
  auto recording = std::make_shared<ReplayRecording>();
  recording->identity = DeviceIdentity{.hardwareId = 1,
                                       .modelCode = 4,
                                       .advertisedName = "Vorq_KYR_V4_000001",
                                       .firmwareVersion = "4.0",
                                       .telemetryProtocolVersion = 1};
  recording->configuration = FlightConfiguration{.motorTargetRpm = 9000};
  TelemetrySample sample;
  sample.elapsed = 0ms;
  sample.governorActive = true;
  sample.governorErrorRpm = -12;
  sample.governorOutputDshot = 777;
  recording->samples.push_back(sample);
  ReplayDriver driver(recording, 1.0);
  std::vector<std::string> events;
  QObject::connect(driver.source.get(), &TelemetrySource::identities, [&] { events.emplace_back("identity"); });
  QObject::connect(driver.source.get(), &TelemetrySource::configurations,
                   [&] { events.emplace_back("configuration"); });
  QObject::connect(driver.source.get(), &TelemetrySource::governors, [&](const GovernorTelemetry& governor) {
    events.emplace_back("governor");
    // Rebuilds a sample from the governor report alone; it matches only because the recorded
    // sample sets nothing but elapsed 0 and the three governor fields.
    EXPECT_EQ(TelemetrySample{}.withGovernor(governor), sample) << "the report carries the sample's own values";
  });
  QObject::connect(driver.source.get(), &TelemetrySource::samples, [&] { events.emplace_back("sample"); });
  driver.source->start();
  // Emission is synchronous, so start() has sent all four signals in this order before it returns.
  EXPECT_EQ(events, (std::vector<std::string>{"identity", "configuration", "governor", "sample"}));
}

}  // namespace
}  // namespace vorq::testing
