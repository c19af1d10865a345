#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QWidget>

#include "analysis/compared_range_statistics.h"
#include "chart/chart_cursor_read_out.h"

class QLabel;
class QTableWidget;

namespace vorq {

// Under the comparison chart: the cursor read-out (or, without cursors, how to set them) and,
// once a range is set, its "Estadística del intervalo" with one column per compared session.
class ComparisonCursorPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit ComparisonCursorPanel(QWidget* parent = nullptr);

  void showReadOut(const std::vector<CursorReadOutEntry>& entries);
  // None hides the table. `colors` are the sessions' colours, which head their columns.
  void showStatistics(const std::optional<std::vector<analysis::ComparedRangeLine>>& lines,
                      const std::vector<QColor>& colors);

  [[nodiscard]] QLabel* readOut() const { return _readOut; }
  [[nodiscard]] QTableWidget* table() const { return _table; }

 private:
  QLabel* _readOut;
  QLabel* _tableTitle;
  QTableWidget* _table;
};

}  // namespace vorq
