#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QColor>
#include <QString>

#include "analysis/session_column_store.h"
#include "chart/chart_panel.h"
#include "chart/chart_panel_series.h"
#include "container/json_value.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/telemetry_sample.h"

namespace vorq {

struct ChartPanelCurve {
  QString label;
  QColor color;
  std::shared_ptr<const ChartPanelSeries> series;
  // The session channel drawn as it is recorded; empty for a curve worked out from others
  // (the error from the RPM channels, the per-second link rates).
  std::string_view channel;
};

// What one panel draws: its curves and, for "Mando y salida", the configured DShot limit as a
// dashed line. Never changed once made; panels share it.
struct ChartPanelContent {
  ChartPanel panel = ChartPanel::command;
  std::vector<ChartPanelCurve> curves;
  std::optional<double> limit;
  QString limitLabel;
};

// True when the governor recorded anything: some governor channel holds a value other than
// zero. A timer flying without its governor leaves them all at zero, and the "Error" panel then
// shows measured minus target RPM instead.
bool governorRecorded(const analysis::SessionColumnStore& store);
bool governorRecorded(std::span<const TelemetrySample> samples);

// The panel over a recorded session, reading the session's one column store; none when the
// session lacks the panel's channels. `configuration` is the saved one (for the DShot limit).
std::optional<ChartPanelContent> chartPanelContent(ChartPanel panel,
                                                   const std::shared_ptr<const analysis::SessionColumnStore>& store,
                                                   const JsonObject& configuration);

// The panel over the live window of samples (a few hundred; they are copied).
ChartPanelContent chartPanelContent(ChartPanel panel, std::span<const TelemetrySample> samples,
                                    const std::optional<FlightConfiguration>& configuration);

}  // namespace vorq
