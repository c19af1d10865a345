/*
 * Builds the rows of the range-statistics table for a stretch of chart time, either for the shown
 * RPM curves or for the panel curves that draw a recorded channel. Both entry points gather the
 * channels they want, then hand them to statisticsRows. That function finds each channel's column
 * in the store and asks the store, in one call, for the figures over the rows in the microsecond
 * window. It then formats each figure as text with the channel's unit. Any cell without a figure
 * keeps the dash.
 */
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

struct WantedChannel {
  std::string_view channel;
  QString label;
  QColor color;
};

std::vector<ChartRangeStatisticsRow> statisticsRows(const analysis::SessionColumnStore& store, std::int64_t fromMs,
                                                    std::int64_t toMs, const std::vector<WantedChannel>& wanted) {
  using std::chrono::microseconds;
  // A chart time of t ms stands for every sample from t ms up to, not including, t + 1 ms.
  const microseconds from(fromMs * 1000);
  // Adding 999 takes in every microsecond of the last millisecond: fromMs=2, toMs=5 asks for rows
  // from 2000 µs through 5999 µs.
  const microseconds to(toMs * 1000 + 999);
  std::vector<const analysis::StoredColumn*> columns;
  for (const WantedChannel& channel : wanted) {
    // Channels the store lacks are not queried, so figuresOfColumns holds one entry per column
    // that was found, in the order of `wanted`.
    if (const analysis::StoredColumn* column = store.column(channel.channel)) {
      columns.push_back(column);
    }
  }
  // One call for all the columns, so that what each needs from memory is asked for together.
  const std::vector<std::optional<analysis::RangeStatistics>> figuresOfColumns =
      store.statistics(columns, store.rowsBetween(from, to));
  std::vector<ChartRangeStatisticsRow> rows;
  // Walks figuresOfColumns alongside the found columns. This relies on the second lookup below
  // finding exactly the columns the first loop found.
  std::size_t next = 0;
  for (const WantedChannel& channel : wanted) {
    // Every figure starts as the dash and is replaced only when the store returned figures.
    ChartRangeStatisticsRow row{channel.label, channel.color, kMissing, kMissing,
                                kMissing,      kMissing,      kMissing, kMissing};
    const analysis::StoredColumn* column = store.column(channel.channel);
    const std::optional<analysis::RangeStatistics> figures =
        column != nullptr ? figuresOfColumns[next++] : std::nullopt;
    if (figures) {
      const QString unit = QString::fromStdString(column->channel().unit);
      // Integer columns show their extremes and peak-to-peak with no decimals (a min of 1234
      // prints "1234"). Mean, standard deviation and RMS always get one decimal.
      const int extremeDecimals = column->kind() == analysis::StoredColumn::Kind::integer ? 0 : 1;
      row.min = figure(figures->min, extremeDecimals, unit);
      row.max = figure(figures->max, extremeDecimals, unit);
      row.peakToPeak = figure(figures->peakToPeak, extremeDecimals, unit);
      row.mean = figure(figures->mean, 1, unit);
      row.standardDeviation = figure(figures->standardDeviation, 1, unit);
      row.rms = figure(figures->rms, 1, unit);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

std::string_view rpmCurveChannelId(RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return channel_id::kTargetRpm;
    case RpmCurve::measured: return channel_id::kMeasuredRpm;
    case RpmCurve::optical: return channel_id::kOpticalFilteredRpm;
  }
  // Reached only for a value outside the enum's cases; it yields an empty id.
  return {};
}

std::vector<ChartRangeStatisticsRow> chartRangeStatistics(const analysis::SessionColumnStore& store,
                                                          std::int64_t fromMs, std::int64_t toMs,
                                                          RpmCurveVisibility curves) {
  std::vector<WantedChannel> wanted;
  for (const RpmCurve curve : kRpmCurves) {
    if (curves.shows(curve)) {
      wanted.push_back({rpmCurveChannelId(curve), rpmCurveLegendLabel(curve), rpmCurveColor(curve)});
    }
  }
  return statisticsRows(store, fromMs, toMs, wanted);
}

std::vector<ChartRangeStatisticsRow> chartPanelRangeStatistics(
    const analysis::SessionColumnStore& store, std::int64_t fromMs, std::int64_t toMs,
    std::span<const std::shared_ptr<const ChartPanelContent>> panels) {
  std::vector<WantedChannel> wanted;
  for (const std::shared_ptr<const ChartPanelContent>& panel : panels) {
    for (const ChartPanelCurve& curve : panel->curves) {
      // A curve with an empty channel gets no row at all, instead of a row of dashes.
      if (!curve.channel.empty()) {
        wanted.push_back({curve.channel, curve.label, curve.color});
      }
    }
  }
  return statisticsRows(store, fromMs, toMs, wanted);
}

}  // namespace vorq
