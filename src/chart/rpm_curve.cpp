/*
 * Maps each of the three RpmCurve values to its value in a chart point, its colour, its read-out
 * label and its legend label, and reads or flips its flag in RpmCurveVisibility. The return after
 * each switch is reached only for a value outside the three enumerators, giving 0, a default
 * QColor, an empty string, false or an unchanged copy.
 */
#include "chart/rpm_curve.h"

namespace vorq {

std::int64_t rpmCurveValue(const RpmChartPoint& point, RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return point.targetRpm;
    case RpmCurve::measured: return point.measuredRpm;
    case RpmCurve::optical: return point.opticalRpm;
  }
  return 0;
}

QColor rpmCurveColor(RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return QColor(0xFF, 0xAB, 0x40);
    case RpmCurve::measured: return QColor(0x18, 0xFF, 0xFF);
    case RpmCurve::optical: return QColor(0x69, 0xF0, 0xAE);
  }
  return {};
}

QString rpmCurveReadOutLabel(RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return QStringLiteral("Objetivo  ");
    // Read-out labels end in two spaces because computeRpmChartReadOut appends the number
    // directly.
    case RpmCurve::measured: return QStringLiteral("RPM DShot  ");
    case RpmCurve::optical: return QStringLiteral("RPM ópticas  ");
  }
  return {};
}

QString rpmCurveLegendLabel(RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return QStringLiteral("RPM objetivo");
    case RpmCurve::measured: return QStringLiteral("RPM medidas");
    case RpmCurve::optical: return QStringLiteral("RPM ópticas");
  }
  return {};
}

bool RpmCurveVisibility::shows(RpmCurve curve) const {
  switch (curve) {
    case RpmCurve::target: return showTarget;
    case RpmCurve::measured: return showMeasured;
    case RpmCurve::optical: return showOptical;
  }
  return false;
}

// Returns a copy with one flag flipped and leaves *this untouched, so callers assign the result
// back.
RpmCurveVisibility RpmCurveVisibility::toggled(RpmCurve curve) const {
  RpmCurveVisibility result = *this;
  switch (curve) {
    case RpmCurve::target: result.showTarget = !showTarget; break;
    case RpmCurve::measured: result.showMeasured = !showMeasured; break;
    case RpmCurve::optical: result.showOptical = !showOptical; break;
  }
  return result;
}

}  // namespace vorq
