#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

#include "telemetry/telemetry_sample.h"

namespace vorq {

// When each sample of a recording is due when it is played at a chosen speed. Every due time is
// worked out afresh from one anchor (a moment on a monotonic clock and the recording time that
// was current then), never by adding up waits, so late timers never add up to drift: sample i is
// due at anchor moment + (elapsed[i] − anchor elapsed) ÷ speed. Pausing, resuming, seeking and
// changing speed move the anchor. Speed 0 plays as fast as the caller takes the samples.
//
// Pure arithmetic on the times it is given; the caller owns the clock and the timer.
class ReplaySchedule {
 public:
  using Moment = std::chrono::microseconds;

  // The samples must outlive the schedule. It starts paused at the first sample.
  explicit ReplaySchedule(std::span<const TelemetrySample> samples);

  [[nodiscard]] std::size_t size() const { return _samples.size(); }
  // The index of the next sample to hand out; size() once all have been.
  [[nodiscard]] std::size_t next() const { return _next; }
  [[nodiscard]] bool finished() const { return _next >= _samples.size(); }
  [[nodiscard]] bool paused() const { return _paused; }
  [[nodiscard]] double speed() const { return _speed; }
  // The recording time reached at `now`: where a pause would stop.
  [[nodiscard]] std::chrono::microseconds position(Moment now) const;

  void play(Moment now);
  void pause(Moment now);
  // `speed` must be 0 or positive and finite. The recording time reached so far is kept.
  void setSpeed(double speed, Moment now);
  // The next sample handed out is `index` (at most size()); a playing schedule plays it at once.
  void seek(std::size_t index, Moment now);
  // While paused: hands out the next sample, or nothing at the end.
  std::optional<std::size_t> step();
  // Hands out every sample due at `now`, at most `limit` of them: returns how many, starting at
  // the next() it had before the call. Nothing while paused.
  std::size_t takeDue(Moment now, std::size_t limit);
  // When the next sample falls due; absent while paused or at the end.
  [[nodiscard]] std::optional<Moment> nextDue() const;

 private:
  [[nodiscard]] std::chrono::microseconds _elapsed(std::size_t index) const { return _samples[index].elapsed; }
  void _anchor(Moment now, std::chrono::microseconds position);

  std::span<const TelemetrySample> _samples;
  std::size_t _next = 0;
  bool _paused = true;
  double _speed = 1.0;
  // While paused: where playing resumes. While playing: the recording time at _anchorMoment.
  std::chrono::microseconds _position{0};
  Moment _anchorMoment{0};
};

}  // namespace vorq
