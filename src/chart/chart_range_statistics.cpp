#include "chart/chart_range_statistics.h"

#include <chrono>

#include "container/channel_table.h"

namespace vorq {

namespace {

const QString kMissing = QStringLiteral("—");

// Whole-number channels keep whole extremes; means and spreads get one decimal.
QString figure(double value, int decimals, const QString& unit) {
  const QString number = QString::number(value, 'f', decimals);
  return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

}  // namespace

std::string_view rpmCurveChannelId(RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return channel_id::kTargetRpm;
    case RpmCurve::measured: return channel_id::kMeasuredRpm;
    case RpmCurve::optical: return channel_id::kOpticalFilteredRpm;
  }
  return {};
}

namespace {

ChartRangeStatisticsRow statisticsRow(const analysis::SessionColumnStore& store, std::string_view channel,
                                      QString label, QColor color, std::int64_t fromMs, std::int64_t toMs) {
  using std::chrono::microseconds;
  // A chart time of t ms stands for every sample from t ms up to, not including, t + 1 ms.
  const microseconds from(fromMs * 1000);
  const microseconds to(toMs * 1000 + 999);
  ChartRangeStatisticsRow row{std::move(label), color, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing};
  const analysis::StoredColumn* column = store.column(channel);
  const std::optional<analysis::RangeStatistics> figures =
      column != nullptr ? store.statistics(channel, from, to) : std::nullopt;
  if (figures) {
    const QString unit = QString::fromStdString(column->channel().unit);
    const int extremeDecimals = column->kind() == analysis::StoredColumn::Kind::integer ? 0 : 1;
    row.min = figure(figures->min, extremeDecimals, unit);
    row.max = figure(figures->max, extremeDecimals, unit);
    row.peakToPeak = figure(figures->peakToPeak, extremeDecimals, unit);
    row.mean = figure(figures->mean, 1, unit);
    row.standardDeviation = figure(figures->standardDeviation, 1, unit);
    row.rms = figure(figures->rms, 1, unit);
  }
  return row;
}

}  // namespace

std::vector<ChartRangeStatisticsRow> chartRangeStatistics(const analysis::SessionColumnStore& store,
                                                          std::int64_t fromMs, std::int64_t toMs,
                                                          RpmCurveVisibility curves) {
  std::vector<ChartRangeStatisticsRow> rows;
  for (const RpmCurve curve : kRpmCurves) {
    if (curves.shows(curve)) {
      rows.push_back(statisticsRow(store, rpmCurveChannelId(curve), rpmCurveLegendLabel(curve), rpmCurveColor(curve),
                                   fromMs, toMs));
    }
  }
  return rows;
}

std::vector<ChartRangeStatisticsRow> chartPanelRangeStatistics(
    const analysis::SessionColumnStore& store, std::int64_t fromMs, std::int64_t toMs,
    std::span<const std::shared_ptr<const ChartPanelContent>> panels) {
  std::vector<ChartRangeStatisticsRow> rows;
  for (const std::shared_ptr<const ChartPanelContent>& panel : panels) {
    for (const ChartPanelCurve& curve : panel->curves) {
      if (!curve.channel.empty()) {
        rows.push_back(statisticsRow(store, curve.channel, curve.label, curve.color, fromMs, toMs));
      }
    }
  }
  return rows;
}

}  // namespace vorq
