/*
 * Builds the legend as a flow layout of clickable entries: one per RpmCurve in kRpmCurves order,
 * then a phases entry that starts hidden. Each entry's clicked signal is turned into the matching
 * toggle signal. It holds no visibility of its own; setCurveVisibility and setPhasesEntry only
 * mirror what the owner passes in.
 */
#include "chart/widgets/rpm_chart_legend.h"

#include "chart/chart_phase_overlay.h"
#include "look/widgets/flow_layout.h"

namespace vorq {

namespace {

constexpr int kItemSpacing = 22;
constexpr int kLineSpacing = 6;

QString legendKey(RpmCurve curve) {
  switch (curve) {
    case RpmCurve::target: return QStringLiteral("rpm-legend-target");
    case RpmCurve::measured: return QStringLiteral("rpm-legend-measured");
    case RpmCurve::optical: return QStringLiteral("rpm-legend-optical");
  }
  // Reached only for a value outside the listed cases, giving an empty object name.
  return {};
}

}  // namespace

RpmChartLegend::RpmChartLegend(QWidget* parent) : QWidget(parent) {
  auto* layout = new FlowLayout(this, kItemSpacing, kLineSpacing);
  layout->setRowAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  for (const RpmCurve curve : kRpmCurves) {
    auto* item = new ChartLegendItem(rpmCurveColor(curve), rpmCurveLegendLabel(curve), this);
    item->setObjectName(legendKey(curve));
    layout->addWidget(item);
    // Stored at the curve's enum value, the same index item() reads.
    _items[static_cast<std::size_t>(curve)] = item;
  }
  _phasesItem = new ChartLegendItem(phaseLegendColor(), QStringLiteral("Fases"), this);
  _phasesItem->setObjectName(QStringLiteral("rpm-legend-phases"));
  _phasesItem->hide();
  layout->addWidget(_phasesItem);
  connect(_phasesItem, &QAbstractButton::clicked, this, &RpmChartLegend::togglePhases);
  connect(item(RpmCurve::target), &QAbstractButton::clicked, this, &RpmChartLegend::toggleTarget);
  connect(item(RpmCurve::measured), &QAbstractButton::clicked, this, &RpmChartLegend::toggleMeasured);
  connect(item(RpmCurve::optical), &QAbstractButton::clicked, this, &RpmChartLegend::toggleOptical);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Height-for-width lets the legend grow taller when the flow layout wraps in a narrow width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void RpmChartLegend::setPhasesEntry(bool present, bool visible) {
  // present hides or shows the entry itself; visible sets only its shown or hidden look.
  _phasesItem->setVisible(present);
  _phasesItem->setCurveVisible(visible);
}

void RpmChartLegend::setCurveVisibility(RpmCurveVisibility curves) {
  for (const RpmCurve curve : kRpmCurves) {
    item(curve)->setCurveVisible(curves.shows(curve));
  }
}

}  // namespace vorq
