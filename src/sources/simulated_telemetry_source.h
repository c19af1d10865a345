#pragma once

#include <QTimer>
#include <cstdint>
#include <random>

#include "sources/telemetry_source.h"

namespace vorq {

// A source that needs no hardware: it announces a V4 timer and its flight programme, then plays
// the start of a flight (safe, acceleration, governor) with noise, ten samples a second.
//
// The noise comes from a generator seeded with a fixed value and never reseeded, so every new
// simulator tells the same story, and stopping and starting one continues its sequence.
class SimulatedTelemetrySource : public TelemetrySource {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kTickInterval{100};
  static constexpr std::uint32_t kSeed = 4;

  explicit SimulatedTelemetrySource(QObject* parent = nullptr);
  ~SimulatedTelemetrySource() override;

  [[nodiscard]] bool isRunning() const override { return _timer.isActive(); }
  void start() override;
  void stop() override;

  // The identity and configuration announced at every start.
  [[nodiscard]] static DeviceIdentity identity();
  [[nodiscard]] static FlightConfiguration configuration();

 protected:
  // One step of the simulated flight; the timer calls it every kTickInterval. Tests call it
  // directly so that seventy ticks do not take seven seconds.
  void tick();

 private:
  QTimer _timer;
  std::mt19937 _random{kSeed};
  std::int64_t _tick = 0;
  std::int64_t _validFrames = 0;
  std::int64_t _crcErrors = 0;
  std::int64_t _noResponses = 0;
};

}  // namespace vorq
