/*
 * Builds the card that shows a session's analysis. It has a title, a flowing grid of value cells,
 * an optical warning line and a line that lists the phases. showAnalysis() stores the figures and
 * sets both text lines, then calls showAudience(). showAudience() rebuilds only the cells and
 * decides whether the phase line is shown, using the stored figures.
 */
#include "ui/viewer/flight_analysis_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "look/widgets/flow_layout.h"
#include "ui/theme.h"
#include "ui/widgets/value_cell.h"

namespace vorq {

FlightAnalysisCard::FlightAnalysisCard(QWidget* parent)
    : Card(parent),
      _cells(new QWidget(this)),
      _cellLayout(new FlowLayout(_cells, 24, 12)),
      _warning(new QLabel(this)),
      _phases(new QLabel(this)) {
  setObjectName(QStringLiteral("viewer-analysis-card"));
  auto* title = new QLabel(QStringLiteral("Análisis del vuelo"), this);
  // Uses the titleMedium size but a bold weight rather than its DemiBold.
  title->setFont(Theme::font(Theme::titleMedium().pixelSize(), QFont::Bold));
  _cellLayout->setContentsMargins(0, 0, 0, 0);
  _warning->setObjectName(QStringLiteral("viewer-analysis-warning"));
  _warning->setWordWrap(true);
  _warning->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::colors().warning.name()));
  _phases->setObjectName(QStringLiteral("viewer-analysis-phases"));
  _phases->setWordWrap(true);
  _phases->setFont(Theme::bodySmall());
  _phases->setProperty("vorqText", QStringLiteral("variant"));
  // Plain text, so analysis labels are never read as rich text markup.
  for (QLabel* text : {_warning, _phases}) text->setTextFormat(Qt::PlainText);

  QVBoxLayout* column = setColumnLayout(16, 12);
  column->addWidget(title);
  column->addWidget(_cells);
  column->addWidget(_warning);
  column->addWidget(_phases);
}

void FlightAnalysisCard::showAnalysis(const FlightAnalysis& analysis, AudienceMode audience) {
  // The stored copy is what later calls to showAudience() rebuild the cells from.
  _figures = flightAnalysisFigures(analysis);
  const QString warning = opticalWarning(analysis);
  _warning->setText(warning);
  _warning->setVisible(!warning.isEmpty());
  const QString phases = phaseSummary(analysis);
  // The prefix is added only when there are phases. This keeps the label empty otherwise, which is
  // the emptiness test that showAudience() relies on.
  _phases->setText(phases.isEmpty() ? QString() : QStringLiteral("Fases: ") + phases);
  showAudience(audience);
}

void FlightAnalysisCard::showAudience(AudienceMode audience) {
  // Every existing cell and its layout item are deleted before the cells for the new audience are
  // added.
  while (QLayoutItem* item = _cellLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const AnalysisFigure& figure : _figures) {
    if (!figureVisibleForAudience(figure, audience)) continue;
    auto* cell = new ValueCell(ValueCellKind::file, figure.label, figure.value, _cells);
    cell->setObjectName(QStringLiteral("viewer-analysis-") + figure.key);
    cell->setToolTip(figure.explanation);
    _cellLayout->addWidget(cell);
    cell->show();  // now, not on the layout's next pass
  }
  // The phase line is hidden for the basic audience, and also whenever there are no phases.
  _phases->setVisible(audience != AudienceMode::basic && !_phases->text().isEmpty());
}

}  // namespace vorq
