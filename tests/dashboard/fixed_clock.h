#pragma once

#include <QDateTime>
#include <algorithm>
#include <memory>
#include <vector>

#include "dashboard/dashboard_clock.h"

namespace vorq::testing {

// A clock that stands still until the test moves it; moving it runs the one-shot timers that
// fall due, in order.
class FixedClock final : public DashboardClock {
 public:
  UtcTime utcNow() const override { return utc; }
  QDateTime localNow() const override { return local; }
  std::chrono::microseconds monotonicNow() const override { return _elapsed; }

  std::unique_ptr<OneShotTimer> startOneShot(std::chrono::milliseconds delay, std::function<void()> callback) override {
    auto pending = std::make_shared<Pending>(Pending{_elapsed + delay + timerLatency, std::move(callback)});
    _pending.push_back(pending);
    return std::make_unique<Handle>(pending);
  }

  void advance(std::chrono::milliseconds step) {
    const std::chrono::milliseconds target = _elapsed + step;
    for (;;) {
      std::erase_if(_pending, [](const std::shared_ptr<Pending>& entry) { return entry->cancelled; });
      const auto due = std::min_element(_pending.begin(), _pending.end(),
                                        [](const auto& a, const auto& b) { return a->due < b->due; });
      if (due == _pending.end() || (*due)->due > target) {
        break;
      }
      const std::shared_ptr<Pending> firing = *due;
      _pending.erase(due);
      utc += firing->due - _elapsed;
      _elapsed = firing->due;
      firing->callback();
    }
    utc += target - _elapsed;
    _elapsed = target;
  }

  // Timers started and neither fired nor cancelled.
  [[nodiscard]] std::size_t pendingTimers() const {
    return static_cast<std::size_t>(
        std::count_if(_pending.begin(), _pending.end(), [](const auto& entry) { return !entry->cancelled; }));
  }

  // How much later than asked every timer fires, as a loaded machine's timers do.
  std::chrono::milliseconds timerLatency{0};
  UtcTime utc = UtcTime(std::chrono::seconds(1'740'819'907));  // 2025-03-01 09:05:07 UTC
  QDateTime local = QDateTime(QDate(2025, 3, 1), QTime(9, 5, 7));

 private:
  struct Pending {
    std::chrono::milliseconds due;
    std::function<void()> callback;
    bool cancelled = false;
  };
  // Dropping the handle cancels the call.
  class Handle final : public OneShotTimer {
   public:
    explicit Handle(std::shared_ptr<Pending> pending) : _pending(std::move(pending)) {}
    ~Handle() override { _pending->cancelled = true; }

   private:
    std::shared_ptr<Pending> _pending;
  };

  std::chrono::milliseconds _elapsed{0};
  std::vector<std::shared_ptr<Pending>> _pending;
};

}  // namespace vorq::testing
