#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <chrono>
#include <memory>

#include "dashboard/fake_telemetry_source.h"
#include "dashboard/fixed_clock.h"
#include "dashboard/recording_host.h"
#include "dashboard/telemetry_dashboard.h"
#include "support/device_identities.h"

namespace vorq::testing {

using namespace std::chrono_literals;

inline TelemetrySample sampleAt(std::chrono::milliseconds deviceTime, TimerState state, std::int64_t measuredRpm = 0) {
  TelemetrySample sample;
  sample.elapsed = deviceTime;
  sample.sequence = deviceTime.count() / 100;
  sample.targetRpm = 10500;
  sample.measuredRpm = measuredRpm;
  sample.state = state;
  return sample;
}

inline GovernorTelemetry governorAt(std::chrono::milliseconds deviceTime, std::int64_t errorRpm) {
  return {.elapsed = deviceTime, .active = true, .errorRpm = errorRpm, .workingDshot = 650, .outputDshot = 700};
}

// A controller on a fake source, a fixed clock and a recording host, already initialised.
// Its members are public so tables of cases can drive it.
class DashboardTest : public ::testing::Test {
 public:
  DashboardTest() {
    static int argc = 1;
    static char name[] = "dashboard_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    sources.ports = {"COM3", "COM7"};
    dashboard = std::make_unique<TelemetryDashboard>(sources, clock, host);
    // Every announcement of either document or of the view choices.
    const auto count = [this] { ++changes; };
    QObject::connect(&dashboard->live(), &LiveSession::changed, count);
    QObject::connect(&dashboard->flight(), &OpenedFlight::openingChanged, count);
    QObject::connect(&dashboard->flight(), &OpenedFlight::fileChanged, count);
    QObject::connect(&dashboard->flight(), &OpenedFlight::sessionSelected, count);
    QObject::connect(dashboard.get(), &TelemetryDashboard::workspaceChanged, count);
    QObject::connect(dashboard.get(), &TelemetryDashboard::audienceChanged, count);
    dashboard->initState();
  }

  FakeTelemetrySource& source() { return sources.latest(); }

  // Delivers everything the sources have queued, as the event loop would.
  static void deliver() { QCoreApplication::sendPostedEvents(); }

  // Starts the source and lets it announce a V4 timer.
  void connectV4Timer() {
    dashboard->toggleSource();
    source().sendIdentity(v4Identity());
    deliver();
  }

  // Connected, armed, and recording from a first sample at device time `origin`.
  void startRecording(std::chrono::milliseconds origin = 5000ms) {
    connectV4Timer();
    dashboard->startSession();
    source().sendSample(sampleAt(origin, TimerState::acceleration, 100));
    deliver();
  }

  FakeSourceFactory sources;
  FixedClock clock;
  RecordingHost host;
  std::unique_ptr<TelemetryDashboard> dashboard;
  int changes = 0;
};

}  // namespace vorq::testing
