#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QString>

#include "analysis/session_column_store.h"
#include "chart/chart_panel_content.h"
#include "chart/rpm_curve.h"

namespace vorq {

// One row of the "Estadística del intervalo" table: a shown curve and its figures over the
// cursor range, already written out with the channel's unit. A curve whose channel the session
// lacks, or that holds no value in the range, reads "—" throughout.
struct ChartRangeStatisticsRow {
  QString channel;
  QColor color;
  QString min;
  QString max;
  QString mean;
  QString standardDeviation;
  QString rms;
  QString peakToPeak;
};

// The session channel each curve draws.
std::string_view rpmCurveChannelId(RpmCurve curve);

// The figures of every shown curve between the chart times `fromMs` and `toMs` (both ends
// included, whole milliseconds as the chart counts them), from the session's column store.
std::vector<ChartRangeStatisticsRow> chartRangeStatistics(const analysis::SessionColumnStore& store,
                                                          std::int64_t fromMs, std::int64_t toMs,
                                                          RpmCurveVisibility curves);

// The same for the curves of the panels shown under the chart that draw a recorded channel, in
// stacking order (curves worked out from other channels have no figures of their own).
std::vector<ChartRangeStatisticsRow> chartPanelRangeStatistics(
    const analysis::SessionColumnStore& store, std::int64_t fromMs, std::int64_t toMs,
    std::span<const std::shared_ptr<const ChartPanelContent>> panels);

}  // namespace vorq
