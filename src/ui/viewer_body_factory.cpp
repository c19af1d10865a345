/*
 * Builds the flight viewer widget on the given dashboard, parented to parent.
 */
#include "ui/viewer_body_factory.h"

#include "ui/flight_viewer.h"

namespace vorq {

QWidget* createFlightViewerBody(TelemetryDashboard& dashboard, QWidget* parent) {
  return new FlightViewer(dashboard, parent);
}

}  // namespace vorq
