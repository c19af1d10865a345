#include "ui/live/live_chart_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chart/widgets/scrollable_rpm_chart.h"
#include "ui/live/metric_readings.h"
#include "ui/theme.h"
#include "ui/widgets/chart_zoom_icon_set.h"
#include "ui/widgets/one_line_text.h"

namespace vorq {

LiveChartCard::LiveChartCard(QWidget* parent)
    : Card(parent), _chart(new ScrollableRpmChart(this)), _footer(new OneLineText(this)) {
  setObjectName(QStringLiteral("live-chart-card"));
  setFixedHeight(kHeight);
  auto* heading = new QLabel(QStringLiteral("RPM en tiempo real"), this);
  heading->setFont(Theme::titleSmall());
  QFont bold = heading->font();
  bold.setWeight(QFont::Bold);
  heading->setFont(bold);
  _chart->setObjectName(QStringLiteral("live-rpm-chart"));
  _chart->setFollowLatest(true);
  _chart->setZoomIcons(windowChartZoomIcons());
  _footer->setObjectName(QStringLiteral("chart-footer"));
  _footer->setFont(Theme::bodySmall());
  _footer->setForegroundRole(QPalette::PlaceholderText);  // the secondary text colour

  QVBoxLayout* column = setColumnLayout(16, 8);
  column->addWidget(heading);
  column->addWidget(_chart, 1);
  column->addWidget(_footer);
}

void LiveChartCard::showSamples(const std::vector<TelemetrySample>& samples) {
  _chart->setSamples(std::make_shared<const RpmChartSeries>(rpmChartSeries(samples)));
}

void LiveChartCard::showFooter(AudienceMode audience, const std::optional<TelemetrySample>& latest) {
  _footer->setText(chartFooterText(audience, latest));
}

}  // namespace vorq
