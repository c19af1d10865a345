#include "ui/vorq_telemetry_app.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "dashboard/live_source_factory.h"
#include "dashboard/station_data_folder.h"
#include "dashboard/system_clock.h"
#include "dashboard/telemetry_dashboard.h"
#include "sources/serial_port_library.h"
#include "ui/application_info.h"
#include "ui/assets.h"
#include "ui/command_line_files.h"
#include "ui/recovery_offer.h"
#include "ui/simulator_autostart.h"
#include "ui/startup_diagnostics.h"
#include "ui/telemetry_dashboard_window.h"
#include "ui/termination_requests.h"
#include "ui/theme.h"

namespace vorq {

VorqTelemetryApp::VorqTelemetryApp(int& argc, char** argv)
    : _application(argc, argv),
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

  _window = std::make_unique<TelemetryDashboardWindow>(*_sources, *_clock);
  TelemetryDashboardWindow* window = _window.get();
  // Every recording is kept on the disk as it grows, so that no crash loses it; the system
  // ending the program closes the window without asking, the journal keeping the recording.
  window->dashboard().live().keepRecoveryJournalsIn(recoveryFolder());
  onTerminationRequest(window, [window] { window->closeWithoutQuestion(); });
  QObject::connect(&_application, &QGuiApplication::commitDataRequest, window,
                   [window] { window->closeWithoutQuestion(); });
  _window->show();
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
