#include "dashboard/replay_schedule.h"

#include <algorithm>
#include <cmath>

namespace vorq {

ReplaySchedule::ReplaySchedule(std::span<const TelemetrySample> samples) : _samples(samples) {
  if (!_samples.empty()) {
    _position = _elapsed(0);
  }
}

std::chrono::microseconds ReplaySchedule::position(Moment now) const {
  if (_paused) {
    return _position;
  }
  if (_speed == 0.0) {
    return finished() ? _elapsed(_samples.size() - 1) : _elapsed(_next);
  }
  const double played = static_cast<double>((now - _anchorMoment).count()) * _speed;
  return _position + std::chrono::microseconds(static_cast<std::int64_t>(std::floor(played)));
}

void ReplaySchedule::_anchor(Moment now, std::chrono::microseconds position) {
  // A late timer may have left due samples unplayed; the new anchor must not jump past them, or
  // they would all come out in one burst.
  if (!finished()) {
    position = std::min(position, _elapsed(_next));
  }
  _anchorMoment = now;
  _position = position;
}

void ReplaySchedule::play(Moment now) {
  if (!_paused) {
    return;
  }
  _paused = false;
  _anchor(now, _position);
}

void ReplaySchedule::pause(Moment now) {
  if (_paused) {
    return;
  }
  _anchor(now, position(now));
  _paused = true;
}

void ReplaySchedule::setSpeed(double speed, Moment now) {
  if (!_paused) {
    _anchor(now, position(now));
  }
  _speed = speed;
}

void ReplaySchedule::seek(std::size_t index, Moment now) {
  _next = std::min(index, _samples.size());
  if (_samples.empty()) {
    return;
  }
  _anchorMoment = now;
  _position = finished() ? _elapsed(_samples.size() - 1) : _elapsed(_next);
}

std::optional<std::size_t> ReplaySchedule::step() {
  if (!_paused || finished()) {
    return std::nullopt;
  }
  const std::size_t index = _next++;
  // Resuming goes on from the stepped sample, with the gap to the next one still to wait.
  _position = _elapsed(index);
  return index;
}

std::size_t ReplaySchedule::takeDue(Moment now, std::size_t limit) {
  if (_paused) {
    return 0;
  }
  std::size_t taken = 0;
  if (_speed == 0.0) {
    taken = std::min(limit, _samples.size() - _next);
  } else {
    // Compared in the recording's time; the half microsecond absorbs the rounding of the division
    // in nextDue, so a timer set for a sample's due time always finds it due.
    const double reached = static_cast<double>((now - _anchorMoment).count()) * _speed + 0.5;
    while (taken < limit && _next + taken < _samples.size() &&
           static_cast<double>((_elapsed(_next + taken) - _position).count()) <= reached) {
      ++taken;
    }
  }
  _next += taken;
  return taken;
}

std::optional<ReplaySchedule::Moment> ReplaySchedule::nextDue() const {
  if (_paused || finished()) {
    return std::nullopt;
  }
  if (_speed == 0.0) {
    return _anchorMoment;
  }
  const double wait = static_cast<double>((_elapsed(_next) - _position).count()) / _speed;
  return _anchorMoment + Moment(static_cast<std::int64_t>(std::ceil(std::max(wait, 0.0))));
}

}  // namespace vorq
