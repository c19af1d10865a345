#include "ui/viewer_body_factory.h"

#include "ui/flight_viewer_placeholder.h"

namespace vorq {

QWidget* createFlightViewerBody(TelemetryDashboard& dashboard, QWidget* parent) {
  return new FlightViewerPlaceholder(dashboard, parent);
}

}  // namespace vorq
