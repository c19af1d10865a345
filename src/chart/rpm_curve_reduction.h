#pragma once

#include <vector>

#include <QPointF>

#include "chart/chart_sample_window.h"
#include "chart/rpm_chart_geometry.h"
#include "chart/rpm_curve.h"

namespace vorq {

// The points one curve is stroked through, in canvas coordinates.
struct RpmCurvePath {
  RpmCurve curve = RpmCurve::target;
  std::vector<QPointF> points;
  // True when x never decreases along the points, so a visible part can be found by search.
  bool orderedByX = false;
};

// Every visible sample of one curve as a point: the polyline the chart stands for.
std::vector<QPointF> rpmCurvePoints(const RpmChartGeometry& geometry, const ChartSampleWindow& window, RpmCurve curve);

// The shown curves, reduced to what can change the picture. Within one device pixel column a
// polyline can only reach as far as its first and last points, its lowest and highest points
// and the joins at those extremes, so each column keeps just those points (the extremes with
// their neighbours, which shape the joins) in list order. A whole flight thus costs a few
// points per pixel instead of millions. Samples whose times go back (a restarted device clock)
// cannot be split into columns; those curves keep every point.
std::vector<RpmCurvePath> reduceRpmCurves(const RpmChartGeometry& geometry, const ChartSampleWindow& window,
                                          RpmCurveVisibility curves, double devicePixelRatio);

}  // namespace vorq
