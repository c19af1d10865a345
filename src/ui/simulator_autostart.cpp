#include "ui/simulator_autostart.h"

#include <QObject>
#include <memory>

#include "dashboard/telemetry_dashboard.h"

namespace vorq {

void startSimulatorIfAsked(TelemetryDashboard& dashboard) {
  if (qEnvironmentVariable(kAutostartSimulatorVariable) != QLatin1String("1")) return;
  if (dashboard.sourceKind() != SourceKind::simulator || dashboard.isSourceRunning()) return;
  // Arms once, when the identity first allows it; after that the session is the user's.
  auto armed = std::make_shared<QMetaObject::Connection>();
  *armed = QObject::connect(&dashboard, &TelemetryDashboard::changed, &dashboard, [&dashboard, armed] {
    if (!dashboard.isSourceRunning() || !dashboard.identity() || !dashboard.identity()->isV4()) return;
    QObject::disconnect(*armed);
    dashboard.startSession();
  });
  dashboard.toggleSource();
}

}  // namespace vorq
