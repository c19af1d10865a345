/*
 * Simulates a V4 timer on a Qt timer. start resets the counters and publishes the fixed identity
 * and configuration; then each tick derives the flight phase and a base RPM from the tick count,
 * adds random noise, and publishes one sample, one governor report and one optical report. The
 * random generator is not reset by start, so its sequence continues.
 */
#include "sources/simulated_telemetry_source.h"

#include <algorithm>
#include <cmath>

namespace vorq {
namespace {

constexpr std::int64_t kTargetRpm = 10500;
constexpr std::int64_t kDshotPerFullRpm = 1050;
constexpr std::int64_t kDshotIdle = 250;
constexpr std::int64_t kDshotCap = 1800;
constexpr std::int64_t kWorkingDshot = 650;
constexpr double kLinkFaultProbability = 0.025;

// Ticks 1–19 (0.1–1.9 s) are safe, ticks 20–69 accelerate, and from tick 70 (7.0 s) on the
// governor runs.
TimerState stateAt(double seconds) {
  if (seconds < 2.0) {
    return TimerState::safe;
  }
  return seconds < 7.0 ? TimerState::acceleration : TimerState::governor;
}

double baseRpmAt(TimerState state, double seconds) {
  switch (state) {
    case TimerState::safe: return 0.0;
    // A linear ramp from 0 at 2 s to kTargetRpm at 7 s; at 4.5 s it gives 2.5 / 5 × 10500 = 5250.
    case TimerState::acceleration: return (seconds - 2.0) / 5.0 * static_cast<double>(kTargetRpm);
    // In the governor phase the RPM swings up to 160 either side of the target.
    default: return static_cast<double>(kTargetRpm) + 160.0 * std::sin(1.8 * seconds);
  }
}

// std::llround rounds halves away from zero, which is what the timer's own firmware does.
std::int64_t roundHalfAway(double value) {
  return static_cast<std::int64_t>(std::llround(value));
}

}  // namespace

SimulatedTelemetrySource::SimulatedTelemetrySource(QObject* parent) : TelemetrySource(parent) {
  _timer.setInterval(kTickInterval);
  // A precise timer tries to keep the 100 ms interval to the millisecond.
  _timer.setTimerType(Qt::PreciseTimer);
  connect(&_timer, &QTimer::timeout, this, &SimulatedTelemetrySource::tick);
}

SimulatedTelemetrySource::~SimulatedTelemetrySource() {
  stop();
}

DeviceIdentity SimulatedTelemetrySource::identity() {
  return {.hardwareId = 0x123456,
          .modelCode = 4,
          .advertisedName = "Vorq_KYR_V4_123456",
          .firmwareVersion = "SIM",
          .telemetryProtocolVersion = 1};
}

FlightConfiguration SimulatedTelemetrySource::configuration() {
  return {.flightDelayS = 5,
          .flightDurationS = 30,
          .motorTargetRpm = 8000,
          .motorKvRpmPerV = 1120,
          .motorPoles = 14,
          .batteryCells = 4,
          .rampProfile = RampProfile::normal,
          .escDshotLimit = 1800,
          .diagnosticsLabMode = false,
          .diagnosticsLabFlags = 0};
}

void SimulatedTelemetrySource::start() {
  if (_timer.isActive() || isDisposed()) {
    return;
  }
  // Tick and counters restart at zero, so sequence numbers and elapsed time start over with each
  // start.
  _tick = 0;
  _validFrames = 0;
  _crcErrors = 0;
  _noResponses = 0;
  // Both are published before the timer starts, so they are queued ahead of the first sample.
  publishIdentity(identity());
  publishConfiguration(configuration());
  _timer.start();
}

void SimulatedTelemetrySource::stop() {
  _timer.stop();
}

void SimulatedTelemetrySource::tick() {
  ++_tick;
  const double seconds = static_cast<double>(_tick) / 10.0;
  const TimerState state = stateAt(seconds);
  const double baseRpm = baseRpmAt(state, seconds);

  // Exactly one link counter grows per tick; a small share of ESC requests go wrong.
  if (std::uniform_real_distribution<double>(0.0, 1.0)(_random) < kLinkFaultProbability) {
    if (std::bernoulli_distribution(0.5)(_random)) {
      ++_crcErrors;
    } else {
      ++_noResponses;
    }
  } else {
    ++_validFrames;
  }

  // The noise is a whole number from −40 to +40, so even the safe phase can report up to 40 RPM.
  const double noisy = baseRpm + static_cast<double>(std::uniform_int_distribution<int>(0, 80)(_random)) - 40.0;
  // Zero or negative readings are clamped to 0.
  const std::int64_t measured = noisy > 0.0 ? roundHalfAway(noisy) : 0;
  // The command is proportional to the measured RPM plus idle: 10500 RPM maps to 1050 + 250 =
  // 1300, and the result is capped at kDshotCap. The safe phase commands 0.
  const std::int64_t command =
      state == TimerState::safe
          ? 0
          : std::min(roundHalfAway(static_cast<double>(measured) / static_cast<double>(kTargetRpm) *
                                   static_cast<double>(kDshotPerFullRpm)) +
                         kDshotIdle,
                     kDshotCap);
  // Tick 5 gives 500 ms, which is 500000 µs; the sample and the governor report share this time.
  const std::chrono::microseconds elapsed = _tick * kTickInterval;

  TelemetrySample sample;
  sample.elapsed = elapsed;
  sample.sequence = _tick;
  sample.targetRpm = kTargetRpm;
  sample.measuredRpm = measured;
  sample.commandDshot = command;
  sample.telemetryValidFrames = _validFrames;
  sample.telemetryCrcErrors = _crcErrors;
  sample.telemetryNoResponse = _noResponses;
  sample.state = state;
  publishSample(sample);

  // The correction is the command's distance from the fixed working value: a 1300 command gives
  // 650. Proportional and integral stay zero.
  publishGovernor({.elapsed = elapsed,
                   .active = state == TimerState::governor,
                   .errorRpm = kTargetRpm - measured,
                   .correctionDshot = static_cast<double>(command - kWorkingDshot),
                   .proportional = 0.0,
                   .integral = 0.0,
                   .workingDshot = state == TimerState::safe ? 0 : kWorkingDshot,
                   .outputDshot = command});

  // The optical report repeats the measurement and counts one pulse per tick.
  publishOptical(
      {.rawRpm = measured, .filteredRpm = measured, .pulses = _tick, .rejectedRearm = 0, .rejectedPeriod = 0});
}

}  // namespace vorq
