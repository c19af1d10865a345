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
// their change against the reference. Cursors on the chart read every session at the same
// aligned time and measure each over the same range. Every session but the reference has a
// close button: the reference is the session the viewer shows above.

namespace vorq {

class ComparisonCursorPanel;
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
  [[nodiscard]] ComparisonCursorPanel* cursorPanel() const { return _cursorPanel; }

 signals:
  void alignmentChosen(int index);
  void endRequested();
  // The close button of compared session `index` (never the reference, 0) was clicked.
  void removeRequested(int index);

 private:
  void _showCursorFigures();
  void _addRemoveButtons();

  QComboBox* _alignment;
  QPushButton* _end;
  QLabel* _loading;
  QLabel* _hint;
  QTableWidget* _sessions;
  ComparisonRpmChart* _chart;
  ComparisonCursorPanel* _cursorPanel;
  QLabel* _noDifferences;
  QTableWidget* _configuration;
  QTableWidget* _figures;
};

}  // namespace vorq
