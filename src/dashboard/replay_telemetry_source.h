#pragma once

#include <array>
#include <memory>

#include "container/replay_recording.h"
#include "dashboard/dashboard_clock.h"
#include "dashboard/replay_schedule.h"
#include "sources/telemetry_source.h"

namespace vorq {

// Plays a saved session as if a timer were sending it: at start it announces the recording's
// identity and configuration, then each sample (preceded by the governor report it carries, so
// the controller merges it back unchanged) when the schedule says it is due on the clock. It can
// be paused, stepped one sample at a time, moved to any sample and sped up or slowed down.
//
// It runs from start() until stop(), paused or not, and stays running at the end of the
// recording, so the workspace keeps showing it until the user leaves the replay.
class ReplayTelemetrySource : public TelemetrySource {
  Q_OBJECT

 public:
  // The speeds the window offers.
  static constexpr std::array kSpeeds{0.25, 0.5, 1.0, 2.0, 5.0, 10.0};
  // At most this many samples per turn of the event loop, so a fast replay (or one at speed 0)
  // never floods the loop's queue nor starves the window.
  static constexpr std::size_t kBurstLimit = 256;

  // `speed` 0 plays without pauses. The clock must outlive the source.
  ReplayTelemetrySource(std::shared_ptr<const ReplayRecording> recording, DashboardClock& clock, double speed = 1.0,
                        QObject* parent = nullptr);
  ~ReplayTelemetrySource() override;

  [[nodiscard]] bool isRunning() const override { return _running; }
  void start() override;
  void stop() override;

  [[nodiscard]] const ReplayRecording& recording() const { return *_recording; }
  [[nodiscard]] bool isPaused() const { return _schedule.paused(); }
  // Every sample has been played.
  [[nodiscard]] bool isFinished() const { return _schedule.finished(); }
  [[nodiscard]] double speed() const { return _schedule.speed(); }
  // How many samples have been played: the index of the next one.
  [[nodiscard]] std::size_t playedCount() const { return _schedule.next(); }

  void pause();
  void resume();
  // While paused: plays the next sample now.
  void step();
  // The next sample played is `index`; a playing replay plays it at once.
  void seek(std::size_t index);
  void setSpeed(double speed);

 signals:
  // Paused or resumed, moved, sped up or slowed down, or reached the end.
  void playbackChanged();
  // The last sample has just been emitted.
  void finished();

 private:
  void _pump();
  void _emitSample(std::size_t index);
  void _armTimer();

  std::shared_ptr<const ReplayRecording> _recording;
  DashboardClock& _clock;
  ReplaySchedule _schedule;
  std::unique_ptr<OneShotTimer> _timer;
  std::unique_ptr<OneShotTimer> _spentTimer;
  bool _running = false;
};

}  // namespace vorq
