/*
 * Builds one scrolling column of cards in a fixed order and refills it for each session. The file,
 * comparison, configuration, analysis and channel cards live as long as the viewer and are only
 * handed new data. The RPM card is deleted and rebuilt for each session shown, then slotted in
 * just after the channel cards. showAudience changes only the parts that depend on the audience,
 * so it expects the session last passed to showSession. The file card's session pick is forwarded
 * unchanged as this widget's own sessionChosen.
 */
#include "ui/viewer/opened_flight_viewer.h"

#include <QVBoxLayout>
#include <memory>

#include "chart/chart_phase_overlay.h"
#include "chart/session_rpm_series.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "ui/viewer/channel_value_cards.h"
#include "ui/viewer/flight_analysis_card.h"
#include "ui/viewer/flight_comparison_card.h"
#include "ui/viewer/flight_rpm_card.h"
#include "ui/viewer/vorq_configuration_card.h"
#include "ui/viewer/vorq_file_card.h"

namespace vorq {

OpenedFlightViewer::OpenedFlightViewer(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("viewer-opened-file"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The cards sit on the window's own background.
  viewport()->setAutoFillBackground(false);

  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  _fileCard = new VorqFileCard(content);
  _comparisonCard = new FlightComparisonCard(content);
  _configurationCard = new VorqConfigurationCard(content);
  _analysisCard = new FlightAnalysisCard(content);
  _channelCards = new ChannelValueCards(content);
  _list = new QVBoxLayout(content);
  // A little room between the cards and the scroll bar beside them.
  _list->setContentsMargins(0, 0, 8, 0);
  _list->setSpacing(12);
  _list->addWidget(_fileCard);
  _list->addWidget(_comparisonCard);
  _list->addWidget(_configurationCard);
  _list->addWidget(_analysisCard);
  _list->addWidget(_channelCards);
  // The stretch keeps the cards packed at the top when they are shorter than the view; every later
  // insertion goes before it.
  _list->addStretch(1);
  // With the widget resizable, the content follows the viewport's width, which is why only
  // vertical scrolling is needed.
  setWidget(content);

  connect(_fileCard, &VorqFileCard::sessionChosen, this, &OpenedFlightViewer::sessionChosen);
}

void OpenedFlightViewer::showSession(const VorqTelemetryFile& file, int sessionIndex, const FlightAnalysis& analysis,
                                     AudienceMode audience) {
  // at() checks the index before any card is touched.
  const VorqTelemetrySession& session = file.sessions.at(static_cast<std::size_t>(sessionIndex));
  _fileCard->showFile(file, sessionIndex);
  _configurationCard->showConfiguration(session.configuration);
  _channelCards->showSession(session, audience);
  // A change of audience only re-filters what is shown here.
  _analysisCard->showAnalysis(analysis, audience);

  // Another session is another flight: a fresh chart, at its whole-flight view.
  releaseChart();
  if (hasRpmChart(session)) {
    auto samples = std::make_shared<const RpmChartSeries>(rpmChartSeries(session));
    _rpmCard =
        new FlightRpmCard(std::move(samples), std::make_shared<const analysis::SessionColumnStore>(session), widget());
    _rpmCard->chart()->setPhaseOverlay(std::make_shared<const ChartPhaseOverlay>(chartPhaseOverlay(analysis)));
    _rpmCard->rememberPanels(_preferences);
    _rpmCard->offerPanels(audience, session.configuration);
    // One past the channel cards puts the chart directly below them and above the stretch.
    _list->insertWidget(_list->indexOf(_channelCards) + 1, _rpmCard);
    _rpmCard->show();
  }
}

void OpenedFlightViewer::releaseChart() {
  delete _rpmCard;
  _rpmCard = nullptr;
}

void OpenedFlightViewer::setPreferences(UserPreferences* preferences) {
  _preferences = preferences;
}

void OpenedFlightViewer::showAudience(const VorqTelemetrySession& session, AudienceMode audience) {
  _channelCards->showSession(session, audience);
  if (_rpmCard != nullptr) {
    _rpmCard->offerPanels(audience, session.configuration);
  }
  _analysisCard->showAudience(audience);
}

}  // namespace vorq
