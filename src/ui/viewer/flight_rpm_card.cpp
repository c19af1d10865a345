#include "ui/viewer/flight_rpm_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chart/widgets/scrollable_rpm_chart.h"
#include "ui/theme.h"
#include "ui/widgets/chart_zoom_icon_set.h"

namespace vorq {

FlightRpmCard::FlightRpmCard(std::shared_ptr<const RpmChartSeries> samples, QWidget* parent)
    : Card(parent), _chart(new ScrollableRpmChart(this)) {
  setObjectName(QStringLiteral("viewer-rpm-card"));
  setFixedHeight(kHeight);
  auto* title = new QLabel(QStringLiteral("RPM del vuelo"), this);
  title->setFont(Theme::font(18, QFont::Bold));
  _chart->setZoomIcons(windowChartZoomIcons());
  _chart->setFollowLatest(false);
  _chart->setSamples(std::move(samples));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 18, 16, 12);
  column->setSpacing(12);
  column->addWidget(title);
  column->addWidget(_chart, 1);
}

}  // namespace vorq
