#include "chart/session_rpm_series.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "container/channel_table.h"

namespace vorq {

namespace {

// A stored value as a whole number of RPM. Integers are taken as they are, so large ones do not
// lose digits on the way through a double; reals beyond the 64-bit range are clamped rather
// than overflowing.
std::int64_t roundedValue(const VorqSampleTable& rows, std::size_t row, int channel) {
  if (channel < 0) {
    return 0;
  }
  const VorqValue value = rows.value(row, static_cast<std::size_t>(channel));
  switch (value.kind()) {
    case VorqValue::Kind::integer: return value.integer();
    case VorqValue::Kind::real: {
      const double real = value.real();
      if (!std::isfinite(real)) {
        return 0;
      }
      constexpr double kLimit = 0x1p63;  // the first magnitude out of range
      if (real >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
      }
      if (real <= -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
      }
      return std::llround(real);
    }
    default: return 0;
  }
}

}  // namespace

RpmChartSeries rpmChartSeries(const VorqTelemetrySession& session) {
  const int target = session.channelIndex(channel_id::kTargetRpm);
  const int measured = session.channelIndex(channel_id::kMeasuredRpm);
  const int optical = session.channelIndex(channel_id::kOpticalFilteredRpm);

  const VorqSampleTable& rows = session.samples;
  RpmChartSeries series;
  series.reserve(rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    series.push_back({.timeMs = rows.elapsed(row).count() / 1000,
                      .targetRpm = roundedValue(rows, row, target),
                      .measuredRpm = roundedValue(rows, row, measured),
                      .opticalRpm = roundedValue(rows, row, optical)});
  }
  return series;
}

bool hasRpmChart(const VorqTelemetrySession& session) {
  return session.channelIndex(channel_id::kTargetRpm) >= 0 && session.channelIndex(channel_id::kMeasuredRpm) >= 0;
}

}  // namespace vorq
