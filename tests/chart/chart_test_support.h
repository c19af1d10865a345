#pragma once

#include <cstdint>

#include <QSizeF>
#include <QString>

#include "chart/chart_text_metrics.h"
#include "chart/rpm_chart_point.h"

namespace vorq::testing {

// Text sizes that do not depend on any font, so positions can be checked exactly: axis labels
// are 6 px per character and 14 px high, read-out lines 7 px per character.
class FixedTextMetrics final : public ChartTextMetrics {
 public:
  [[nodiscard]] QSizeF axisLabelSize(const QString& text) const override {
    return {6.0 * static_cast<double>(text.size()), 14.0};
  }
  [[nodiscard]] double readOutLineWidth(const QString& text) const override {
    return 7.0 * static_cast<double>(text.size());
  }
};

inline RpmChartPoint chartSample(std::int64_t timeMs, std::int64_t target, std::int64_t measured,
                                 std::int64_t optical) {
  return {.timeMs = timeMs, .targetRpm = target, .measuredRpm = measured, .opticalRpm = optical};
}

// Samples evenly spread from `startMs` to `endMs`, every curve at `rpm`.
inline RpmChartSeries flatSamples(std::size_t count, std::int64_t startMs, std::int64_t endMs, std::int64_t rpm) {
  RpmChartSeries samples;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t t =
        count == 1 ? startMs
                   : startMs + (endMs - startMs) * static_cast<std::int64_t>(i) / static_cast<std::int64_t>(count - 1);
    samples.push_back(chartSample(t, rpm, rpm, rpm));
  }
  return samples;
}

}  // namespace vorq::testing
