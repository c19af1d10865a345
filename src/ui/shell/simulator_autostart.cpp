#include "ui/shell/simulator_autostart.h"

#include <QObject>
#include <memory>

#include "dashboard/telemetry_dashboard.h"

namespace vorq {

void startSimulatorIfAsked(TelemetryDashboard& dashboard) {
  if (qEnvironmentVariable(kAutostartSimulatorVariable) != QLatin1String("1")) return;
  LiveSession& session = dashboard.live();
  if (session.sourceKind() != SourceKind::simulator || session.isSourceRunning()) return;
  // Arms once, when the identity first allows it; after that the session is the user's.
  auto armed = std::make_shared<QMetaObject::Connection>();
  *armed = QObject::connect(&session, &LiveSession::changed, &session, [&session, armed] {
    if (!session.isSourceRunning() || !session.identity() || !session.identity()->isV4()) return;
    QObject::disconnect(*armed);
    session.startSession();
  });
  session.toggleSource();
}

}  // namespace vorq
