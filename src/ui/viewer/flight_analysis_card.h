#pragma once

#include <vector>

#include "analysis/flight_analysis.h"
#include "dashboard/dashboard_choices.h"
#include "ui/viewer/flight_analysis_figures.h"
#include "ui/widgets/card.h"

class QLabel;

// How well the governor held the RPM in the session shown: the headline figures for every
// audience, all of them from the advanced level up, each explained on hover. It keeps a copy
// of the figures, so changing the audience never analyses the session again.

namespace vorq {

class FlowLayout;

class FlightAnalysisCard : public Card {
  Q_OBJECT

 public:
  explicit FlightAnalysisCard(QWidget* parent = nullptr);

  void showAnalysis(const FlightAnalysis& analysis, AudienceMode audience);
  void showAudience(AudienceMode audience);

 private:
  std::vector<AnalysisFigure> _figures;
  QWidget* _cells;
  FlowLayout* _cellLayout;
  QLabel* _warning;
  QLabel* _phases;
};

}  // namespace vorq
