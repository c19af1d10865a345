#include "ui/viewer/opened_flight_viewer.h"

#include <QVBoxLayout>
#include <memory>

#include "analysis/flight_analysis.h"
#include "chart/chart_phase_overlay.h"
#include "chart/session_rpm_series.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "ui/viewer/channel_value_cards.h"
#include "ui/viewer/flight_analysis_card.h"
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
  _configurationCard = new VorqConfigurationCard(content);
  _analysisCard = new FlightAnalysisCard(content);
  _channelCards = new ChannelValueCards(content);
  _list = new QVBoxLayout(content);
  // A little room between the cards and the scroll bar beside them.
  _list->setContentsMargins(0, 0, 8, 0);
  _list->setSpacing(12);
  _list->addWidget(_fileCard);
  _list->addWidget(_configurationCard);
  _list->addWidget(_analysisCard);
  _list->addWidget(_channelCards);
  _list->addStretch(1);
  setWidget(content);

  connect(_fileCard, &VorqFileCard::sessionChosen, this, &OpenedFlightViewer::sessionChosen);
}

void OpenedFlightViewer::showSession(const VorqTelemetryFile& file, int sessionIndex, AudienceMode audience) {
  const VorqTelemetrySession& session = file.sessions.at(static_cast<std::size_t>(sessionIndex));
  _fileCard->showFile(file, sessionIndex);
  _configurationCard->showConfiguration(session.configuration);
  _channelCards->showSession(session, audience);
  // Once per session shown: a change of audience only re-filters what was computed here.
  const FlightAnalysis analysis = analyseSession(session);
  _analysisCard->showAnalysis(analysis, audience);

  // Another session is another flight: a fresh chart, at its whole-flight view.
  releaseChart();
  if (hasRpmChart(session)) {
    auto samples = std::make_shared<const RpmChartSeries>(rpmChartSeries(session));
    _rpmCard = new FlightRpmCard(std::move(samples), widget());
    _rpmCard->chart()->setPhaseOverlay(std::make_shared<const ChartPhaseOverlay>(chartPhaseOverlay(analysis)));
    _list->insertWidget(_list->indexOf(_channelCards) + 1, _rpmCard);
    _rpmCard->show();
  }
}

void OpenedFlightViewer::releaseChart() {
  delete _rpmCard;
  _rpmCard = nullptr;
}

void OpenedFlightViewer::showAudience(const VorqTelemetrySession& session, AudienceMode audience) {
  _channelCards->showSession(session, audience);
  _analysisCard->showAudience(audience);
}

}  // namespace vorq
