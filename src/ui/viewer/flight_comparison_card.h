#pragma once

#include <QStringList>

#include "ui/widgets/card.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The comparison of flights in the viewer: how the sessions are aligned, each session with its
// colour and shift, their measured RPM over each other (the reference's target dashed), the
// configuration keys whose values differ and the analysis headline figures side by side with
// their change against the reference.

namespace vorq {

class ComparisonRpmChart;
class FlightComparison;

class FlightComparisonCard : public Card {
  Q_OBJECT

 public:
  explicit FlightComparisonCard(QWidget* parent = nullptr);

  // Shows the comparison as it is now; hidden while it holds no session.
  void showComparison(const FlightComparison& comparison);

  [[nodiscard]] QTableWidget* sessionsTable() const { return _sessions; }
  [[nodiscard]] QTableWidget* configurationTable() const { return _configuration; }
  [[nodiscard]] QTableWidget* figuresTable() const { return _figures; }
  [[nodiscard]] ComparisonRpmChart* chart() const { return _chart; }

 signals:
  void alignmentChosen(int index);
  void endRequested();

 private:
  QComboBox* _alignment;
  QPushButton* _end;
  QLabel* _loading;
  QLabel* _hint;
  QTableWidget* _sessions;
  ComparisonRpmChart* _chart;
  QLabel* _noDifferences;
  QTableWidget* _configuration;
  QTableWidget* _figures;
};

}  // namespace vorq
