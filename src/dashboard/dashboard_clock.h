#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>

#include "telemetry/utc_time.h"

namespace vorq {

// A pending one-shot call. Destroying the handle cancels the call if it has not run yet.
class OneShotTimer {
 public:
  virtual ~OneShotTimer() = default;
};

// Every reading of the wall clock and every timer the controller uses goes through this, so
// tests can fix the time and move it forward without waiting.
class DashboardClock {
 public:
  virtual ~DashboardClock() = default;

  [[nodiscard]] virtual UtcTime utcNow() const = 0;
  // The user's local wall-clock time (file name stamps).
  [[nodiscard]] virtual QDateTime localNow() const = 0;
  // A clock that only moves forward, from an arbitrary origin: for pacing, where a change of the
  // wall clock must not bunch or stall what is timed by it.
  [[nodiscard]] virtual std::chrono::microseconds monotonicNow() const = 0;
  // Runs `callback` once on the event loop after `delay`, unless the handle is destroyed first.
  [[nodiscard]] virtual std::unique_ptr<OneShotTimer> startOneShot(std::chrono::milliseconds delay,
                                                                   std::function<void()> callback) = 0;
};

}  // namespace vorq
