/*
 * Hosts the live RPM chart with its heading and footer. showSamples turns each live window into a
 * chart series and, while panels are offered, keeps a copy of the window. offerPanels picks the
 * panels from the audience, and _showPanels builds content only for the panels the chart currently
 * shows, running again whenever the user changes them. The card's fixed height follows the chart's
 * panel stack.
 */
#include "ui/live/live_chart_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chart/chart_panel_content.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "ui/live/metric_readings.h"
#include "ui/shell/remembered_chart_panels.h"
#include "ui/theme.h"
#include "ui/widgets/chart_panel_offers.h"
#include "ui/widgets/chart_zoom_icon_set.h"
#include "ui/widgets/one_line_text.h"

namespace vorq {

LiveChartCard::LiveChartCard(QWidget* parent)
    : Card(parent), _chart(new ScrollableRpmChart(this)), _footer(new OneLineText(this)) {
  setObjectName(QStringLiteral("live-chart-card"));
  // The base 360 plus whatever the panel stack and cursor panel need, recomputed each time the
  // panel stack height changes.
  const auto fitHeight = [this] { setFixedHeight(kHeight + _chart->panelStackHeight() + _chart->cursorPanelHeight()); };
  fitHeight();
  connect(_chart, &ScrollableRpmChart::panelStackHeightChanged, this, fitHeight);
  connect(_chart, &ScrollableRpmChart::shownPanelsChanged, this, &LiveChartCard::_showPanels);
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
  // The window is copied only while panels are offered, so outside the development audience no
  // second copy is kept.
  if (!_offered.empty()) {
    _samples = samples;
    _showPanels();
  }
  _chart->setSamples(std::make_shared<const RpmChartSeries>(rpmChartSeries(samples)));
}

void LiveChartCard::rememberPanels(UserPreferences* preferences) {
  rememberChartPanels(*_chart, preferences, ChartPanelPlace::live);
}

void LiveChartCard::offerPanels(AudienceMode audience, const std::optional<FlightConfiguration>& configuration) {
  // Every live sample carries every channel; only the audience decides, and below development
  // the live chart stays as light as it was.
  std::vector<ChartPanel> offered;
  if (audience == AudienceMode::development) {
    offered = offeredChartPanels([](std::string_view) { return true; }, audience);
  }
  // Skipping an unchanged offer avoids rebuilding every panel's content on each call.
  if (offered == _offered && configuration == _configuration) {
    return;  // called on every refresh of the workspace
  }
  _offered = std::move(offered);
  _configuration = configuration;
  if (_offered.empty()) {
    // Frees the kept window once nothing is offered; showSamples does not refill it until panels
    // are offered again.
    _samples.clear();
  }
  _showPanels();
}

void LiveChartCard::_showPanels() {
  // Only the panels shown are worked out from the samples; the others are offered empty.
  const ChartPanelSet shown = _chart->shownPanels();
  std::vector<std::shared_ptr<const ChartPanelContent>> contents;
  for (const ChartPanel panel : _offered) {
    ChartPanelContent content;
    content.panel = panel;
    // A hidden panel still gets a content holding only its panel, so it stays on offer for the
    // user to turn on.
    if (shown.contains(panel)) {
      content = chartPanelContent(panel, _samples, _configuration);
    }
    contents.push_back(std::make_shared<const ChartPanelContent>(std::move(content)));
  }
  _chart->setPanelContents(std::move(contents));
}

void LiveChartCard::showFooter(AudienceMode audience, const std::optional<TelemetrySample>& latest) {
  _footer->setText(chartFooterText(audience, latest));
}

}  // namespace vorq
