/*
 * Drives a ReplaySchedule with the dashboard clock. Each _pump emits the samples due now, at most
 * kBurstLimit of them, and _armTimer then sets a single one-shot timer for the next due moment;
 * that timer's expiry pumps again. Every control method moves the schedule from the current clock
 * reading, and the ones that change a playing replay drop the pending timer and pump afresh.
 */
#include "dashboard/replay_telemetry_source.h"

namespace vorq {

ReplayTelemetrySource::ReplayTelemetrySource(std::shared_ptr<const ReplayRecording> recording, DashboardClock& clock,
                                             double speed, QObject* parent)
    : TelemetrySource(parent), _recording(std::move(recording)), _clock(clock), _schedule(_recording->samples) {
  // The schedule starts paused, so this only stores the speed; playing begins in start().
  _schedule.setSpeed(speed, _clock.monotonicNow());
}

ReplayTelemetrySource::~ReplayTelemetrySource() {
  dispose();
}

void ReplayTelemetrySource::start() {
  if (_running || isDisposed()) {
    return;
  }
  _running = true;
  // Identity and configuration go out before the first sample.
  if (_recording->identity) {
    publishIdentity(*_recording->identity);
  }
  if (_recording->configuration) {
    publishConfiguration(*_recording->configuration);
  }
  _schedule.play(_clock.monotonicNow());
  _pump();
}

// Unlike pause(), this emits no playbackChanged and acts even on a replay that is already paused
// or stopped.
void ReplayTelemetrySource::stop() {
  _timer.reset();
  _schedule.pause(_clock.monotonicNow());
  _running = false;
}

void ReplayTelemetrySource::pause() {
  if (!_running || _schedule.paused()) {
    return;
  }
  _timer.reset();
  _schedule.pause(_clock.monotonicNow());
  emit playbackChanged();
}

void ReplayTelemetrySource::resume() {
  if (!_running || !_schedule.paused()) {
    return;
  }
  _schedule.play(_clock.monotonicNow());
  emit playbackChanged();
  _pump();
}

void ReplayTelemetrySource::step() {
  if (!_running) {
    return;
  }
  if (const std::optional<std::size_t> index = _schedule.step()) {
    _emitSample(*index);
    emit playbackChanged();
  }
}

void ReplayTelemetrySource::seek(std::size_t index) {
  if (!_running) {
    return;
  }
  _timer.reset();
  _schedule.seek(index, _clock.monotonicNow());
  emit playbackChanged();
  _pump();
}

void ReplayTelemetrySource::setSpeed(double speed) {
  // The negated test also rejects NaN; an unchanged speed emits nothing.
  if (!(speed >= 0.0) || speed == _schedule.speed()) {
    return;
  }
  _schedule.setSpeed(speed, _clock.monotonicNow());
  emit playbackChanged();
  if (_running && !_schedule.paused()) {
    _timer.reset();
    _pump();
  }
}

void ReplayTelemetrySource::_pump() {
  _timer.reset();
  const std::size_t first = _schedule.next();
  // When more samples are due than kBurstLimit, nextDue() is already past and the timer is armed
  // with no wait, so the rest follow on later turns: at speed 0, 1000 samples go out as 256, 256,
  // 256 and 232.
  const std::size_t count = _schedule.takeDue(_clock.monotonicNow(), kBurstLimit);
  for (std::size_t index = first; index < first + count; ++index) {
    _emitSample(index);
  }
  // Requiring count > 0 signals the end only once: a later pump at the end takes nothing and arms
  // no timer, because nextDue() is then absent.
  if (count > 0 && _schedule.finished()) {
    emit playbackChanged();
    emit finished();
    return;
  }
  _armTimer();
}

void ReplayTelemetrySource::_armTimer() {
  const std::optional<ReplaySchedule::Moment> due = _schedule.nextDue();
  if (!due) {
    return;
  }
  // Rounded up to whole milliseconds: a timer that fires before the sample is due finds nothing
  // to play and is simply set again.
  const auto wait =
      std::chrono::ceil<std::chrono::milliseconds>(std::max(*due - _clock.monotonicNow(), ReplaySchedule::Moment(0)));
  _timer = _clock.startOneShot(wait, [this] {
    // The firing timer is kept until the next one fires: a timer is not destroyed from inside
    // its own expiry.
    _spentTimer = std::move(_timer);
    _pump();
  });
}

void ReplayTelemetrySource::_emitSample(std::size_t index) {
  const TelemetrySample& sample = _recording->samples[index];
  publishGovernor(governorReportOf(sample));
  publishSample(sample);
}

}  // namespace vorq
