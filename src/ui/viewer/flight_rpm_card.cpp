/*
 * Builds the recorded session's RPM card and decides which panels its chart offers under the
 * curves. The constructor hands the samples and the column store to the chart. offerPanels builds
 * each panel's content from the store only when that panel is first offered and caches it in
 * _panels. rememberPanels ties the chart's panel choices to the user's preferences for the viewer.
 */
#include "ui/viewer/flight_rpm_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "chart/widgets/scrollable_rpm_chart.h"
#include "ui/shell/remembered_chart_panels.h"
#include "ui/theme.h"
#include "ui/widgets/chart_panel_offers.h"
#include "ui/widgets/chart_zoom_icon_set.h"

namespace vorq {

FlightRpmCard::FlightRpmCard(std::shared_ptr<const RpmChartSeries> samples,
                             std::shared_ptr<const analysis::SessionColumnStore> store, QWidget* parent)
    : Card(parent), _chart(new ScrollableRpmChart(this)), _store(std::move(store)) {
  setObjectName(QStringLiteral("viewer-rpm-card"));
  // The card's height follows the chart: kHeight plus the panel stack and the cursor panel,
  // refitted whenever either of these changes. For example, 420 + 120 + 80 gives 620.
  const auto fitHeight = [this] { setFixedHeight(kHeight + _chart->panelStackHeight() + _chart->cursorPanelHeight()); };
  fitHeight();
  connect(_chart, &ScrollableRpmChart::cursorPanelHeightChanged, this, fitHeight);
  connect(_chart, &ScrollableRpmChart::panelStackHeightChanged, this, fitHeight);
  auto* title = new QLabel(QStringLiteral("RPM del vuelo"), this);
  title->setFont(Theme::font(18, QFont::Bold));
  _chart->setZoomIcons(windowChartZoomIcons());
  // A recorded flight does not grow, so the chart stays wherever the user scrolls it.
  _chart->setFollowLatest(false);
  _chart->setSamples(std::move(samples));
  _chart->setStatisticsStore(_store);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 18, 16, 12);
  column->setSpacing(12);
  column->addWidget(title);
  column->addWidget(_chart, 1);
}

void FlightRpmCard::rememberPanels(UserPreferences* preferences) {
  rememberChartPanels(*_chart, preferences, ChartPanelPlace::viewer);
}

void FlightRpmCard::offerPanels(AudienceMode audience, const JsonObject& configuration) {
  std::vector<std::shared_ptr<const ChartPanelContent>> offered;
  // Without a store no panel can be filled, so the chart receives an empty list.
  if (_store) {
    const auto hasChannel = [this](std::string_view id) { return _store->column(id) != nullptr; };
    for (const ChartPanel panel : offeredChartPanels(hasChannel, audience)) {
      auto& content = _panels[panel];
      // Content that could not be made stays null in the map, so it is tried again on the next
      // offer.
      if (!content) {
        if (std::optional<ChartPanelContent> made = chartPanelContent(panel, _store, configuration)) {
          content = std::make_shared<const ChartPanelContent>(std::move(*made));
        }
      }
      if (content) {
        offered.push_back(content);
      }
    }
  }
  _chart->setPanelContents(std::move(offered));
}

}  // namespace vorq
