#pragma once

#include <QApplication>
#include <QSettings>
#include <memory>

// The desktop program: the application object with its name and theme, the start-up checks,
// and the one window.

namespace vorq {

class DashboardClock;
class TelemetryDashboardWindow;
class TelemetrySourceFactory;
class UserPreferences;

class VorqTelemetryApp {
 public:
  // Makes the application and applies the theme; `argc` must outlive it, as QApplication asks.
  VorqTelemetryApp(int& argc, char** argv);
  ~VorqTelemetryApp();

  VorqTelemetryApp(const VorqTelemetryApp&) = delete;
  VorqTelemetryApp& operator=(const VorqTelemetryApp&) = delete;

  // Starts the components (reporting any that fail on the console), shows the window, opens
  // the .vorq file named by the first argument if there is one, and runs until the window is
  // closed. Returns the exit code.
  int run();

 private:
  QApplication _application;
  bool _montserrat = false;
  QSettings _settings;
  std::unique_ptr<UserPreferences> _preferences;
  std::unique_ptr<TelemetrySourceFactory> _sources;
  std::unique_ptr<DashboardClock> _clock;
  std::unique_ptr<TelemetryDashboardWindow> _window;
};

}  // namespace vorq
