#pragma once

#include "dashboard/dashboard_clock.h"

namespace vorq {

// The real wall clock, with one-shot timers on the Qt event loop of the calling thread.
class SystemClock final : public DashboardClock {
 public:
  [[nodiscard]] UtcTime utcNow() const override;
  [[nodiscard]] QDateTime localNow() const override;
  [[nodiscard]] std::chrono::microseconds monotonicNow() const override;
  [[nodiscard]] std::unique_ptr<OneShotTimer> startOneShot(std::chrono::milliseconds delay,
                                                           std::function<void()> callback) override;
};

}  // namespace vorq
