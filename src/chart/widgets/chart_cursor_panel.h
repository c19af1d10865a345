#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "chart/chart_cursor_read_out.h"
#include "chart/chart_range_statistics.h"

class QLabel;
class QTableWidget;

namespace vorq {

// Under the chart: one line with the cursor read-out (or, without cursors, how to set them)
// and, once a range is set and figures are at hand, the "Estadística del intervalo" table.
class ChartCursorPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit ChartCursorPanel(QWidget* parent = nullptr);

  void showReadOut(const std::vector<CursorReadOutEntry>& entries);
  // None hides the table.
  void showStatistics(const std::optional<std::vector<ChartRangeStatisticsRow>>& rows);

  // The height the panel takes, so the card that holds the chart can grow by it.
  [[nodiscard]] int panelHeight() const;

 signals:
  void panelHeightChanged();

 private:
  QLabel* _readOut = nullptr;
  QLabel* _tableTitle = nullptr;
  QTableWidget* _table = nullptr;
};

}  // namespace vorq
