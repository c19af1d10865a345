#include "ui/shell/vorq_telemetry_app.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "dashboard/live_source_factory.h"
#include "dashboard/station_data_folder.h"
#include "dashboard/system_clock.h"
#include "dashboard/telemetry_dashboard.h"
#include "sources/serial_port_library.h"
#include "ui/assets.h"
#include "ui/shell/application_info.h"
#include "ui/shell/command_line_files.h"
#include "ui/shell/recovery_offer.h"
#include "ui/shell/simulator_autostart.h"
#include "ui/shell/startup_diagnostics.h"
#include "ui/shell/telemetry_dashboard_window.h"
#include "ui/shell/termination_requests.h"
#include "ui/shell/user_preferences.h"
#include "ui/theme.h"

namespace vorq {

VorqTelemetryApp::VorqTelemetryApp(int& argc, char** argv)
    : _application(argc, argv),
      // The user's own settings: the registry on Windows, ~/.config elsewhere.
      _settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vorq"), applicationName()),
      _preferences(std::make_unique<UserPreferences>(_settings)),
      _sources(std::make_unique<LiveSourceFactory>()),
      _clock(std::make_unique<SystemClock>()) {
  QApplication::setApplicationName(applicationName());
  QApplication::setApplicationDisplayName(applicationName());
  QApplication::setApplicationVersion(applicationVersion());
  _montserrat = applyTheme(_application);
}

VorqTelemetryApp::~VorqTelemetryApp() = default;

int VorqTelemetryApp::run() {
  startComponents(
      {
          {QStringLiteral("la fuente Montserrat y los iconos"),
           [this] {
             if (!assetsAvailable() || !_montserrat) {
               throw std::runtime_error(
                   "no están incluidos en esta compilación; se usan la fuente predeterminada y "
                   "los iconos estándar");
             }
           }},
          // Loaded now only to tell the user early; the serial source loads it again when used.
          {QStringLiteral("la biblioteca libserialport"), [] { (void)SerialPortLibrary::load(); }},
      },
      std::cerr);

  _window = std::make_unique<TelemetryDashboardWindow>(*_sources, *_clock, _preferences.get());
  TelemetryDashboardWindow* window = _window.get();
  // Every recording is kept on the disk as it grows, so that no crash loses it; the system
  // ending the program closes the window without asking, the journal keeping the recording.
  window->dashboard().live().keepRecoveryJournalsIn(recoveryFolder());
  onTerminationRequest(window, [window] { window->closeWithoutQuestion(); });
  QObject::connect(&_application, &QGuiApplication::commitDataRequest, window,
                   [window] { window->closeWithoutQuestion(); });
  _window->showWhereRemembered();
  offerUnsavedRecordings(window, window->dashboard(), recoveryFolder());
  startSimulatorIfAsked(_window->dashboard());
  // A file named on the command line (or handed over by the file manager) opens in the viewer.
  openFilesFromCommandLine(_window->dashboard(), QCoreApplication::arguments());
  const int code = QApplication::exec();
  _window.reset();
  if (OpenedFlight::decodesRunning() > 0) {
    // A large file was still being decoded when the window closed. Its result is not wanted,
    // and the normal ending would tear down what the decode still uses, so end here.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

}  // namespace vorq
