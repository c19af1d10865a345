/*
 * Implements the dashboard clock on the system wall clock, the steady clock and QTimer. Each
 * one-shot request builds a single-shot coarse QTimer owned by the returned handle, so dropping
 * the handle cancels it.
 */
#include "dashboard/system_clock.h"

#include <QTimer>

namespace vorq {

namespace {

class QtOneShotTimer final : public OneShotTimer {
 public:
  QtOneShotTimer(std::chrono::milliseconds delay, std::function<void()> callback) {
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::CoarseTimer);
    // The callback is moved into the lambda, so the timer alone holds it, and a single-shot timer
    // runs it at most once.
    QObject::connect(&_timer, &QTimer::timeout, [run = std::move(callback)] { run(); });
    _timer.start(delay);
  }

 private:
  // Owned by value: destroying the handle stops the timer, so the callback can never run late.
  QTimer _timer;
};

}  // namespace

UtcTime SystemClock::utcNow() const {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

QDateTime SystemClock::localNow() const {
  return QDateTime::currentDateTime();
}

std::chrono::microseconds SystemClock::monotonicNow() const {
  // Counted from the steady clock's own epoch, so only differences between readings mean anything.
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

std::unique_ptr<OneShotTimer> SystemClock::startOneShot(std::chrono::milliseconds delay,
                                                        std::function<void()> callback) {
  return std::make_unique<QtOneShotTimer>(delay, std::move(callback));
}

}  // namespace vorq
