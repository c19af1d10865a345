#pragma once

#include <array>
#include <cstdint>

#include <QColor>
#include <QString>

#include "chart/rpm_chart_point.h"

namespace vorq {

// The three RPM curves of the chart. Their declaration order is the order in which they are
// drawn, listed in the read-out and shown in the legend.
enum class RpmCurve { target, measured, optical };

inline constexpr std::array<RpmCurve, 3> kRpmCurves{RpmCurve::target, RpmCurve::measured, RpmCurve::optical};

// The value a curve plots for one sample.
std::int64_t rpmCurveValue(const RpmChartPoint& point, RpmCurve curve);
// Shared by the curve, its read-out marker and its legend swatch.
QColor rpmCurveColor(RpmCurve curve);
// The read-out prefix; it ends in two spaces before the value.
QString rpmCurveReadOutLabel(RpmCurve curve);
QString rpmCurveLegendLabel(RpmCurve curve);

// Which curves the chart shows. Hidden curves are neither drawn nor counted for the RPM axis.
struct RpmCurveVisibility {
  bool showTarget = true;
  bool showMeasured = true;
  bool showOptical = true;

  [[nodiscard]] bool shows(RpmCurve curve) const;
  [[nodiscard]] RpmCurveVisibility toggled(RpmCurve curve) const;

  friend bool operator==(const RpmCurveVisibility&, const RpmCurveVisibility&) = default;
};

}  // namespace vorq
