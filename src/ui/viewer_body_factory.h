#pragma once

class QWidget;

// The body of the flight viewer workspace, which the window shows while the controller's
// workspace mode is viewer. The widget is built once, with the controller, and follows the
// controller's changed() itself. This is the one place that names the class.

namespace vorq {

class TelemetryDashboard;

[[nodiscard]] QWidget* createFlightViewerBody(TelemetryDashboard& dashboard, QWidget* parent);

}  // namespace vorq
