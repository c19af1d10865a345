/*
 * Shows the cursor read-out under the comparison chart as rich text. When a list of range lines is
 * given, it also shows a titled, read-only table with a figure column followed by one column per
 * session. showReadOut only replaces the label's HTML. showStatistics shows or hides the title and
 * table together and rebuilds the table on each call, fixing its height to the row count so it
 * never scrolls.
 */
#include "chart/widgets/comparison_cursor_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorq {

namespace {

// Height of each body row and of the header row, so showStatistics can size the table as a whole
// number of rows.
constexpr int kRowHeight = 22;

}  // namespace

ComparisonCursorPanel::ComparisonCursorPanel(QWidget* parent)
    : QWidget(parent),
      _readOut(new QLabel(cursorReadOutHtml({}, CursorReadOutWrap::betweenEntries), this)),
      _tableTitle(new QLabel(QStringLiteral("Estadística del intervalo · RPM medidas"), this)),
      _table(new QTableWidget(this)) {
  _readOut->setObjectName(QStringLiteral("comparison-cursor-read-out"));
  _readOut->setTextFormat(Qt::RichText);
  _readOut->setWordWrap(true);
  QFont bold = _tableTitle->font();
  bold.setBold(true);
  _tableTitle->setFont(bold);
  _table->setObjectName(QStringLiteral("comparison-range-statistics"));
  _table->verticalHeader()->hide();
  _table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  _table->horizontalHeader()->setFixedHeight(kRowHeight);
  _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _table->setSelectionMode(QAbstractItemView::NoSelection);
  _table->setFocusPolicy(Qt::NoFocus);
  _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Title and table stay hidden until showStatistics receives a list.
  _tableTitle->hide();
  _table->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(_readOut);
  layout->addWidget(_tableTitle);
  layout->addWidget(_table);
}

void ComparisonCursorPanel::showReadOut(const std::vector<CursorReadOutEntry>& entries) {
  _readOut->setText(cursorReadOutHtml(entries, CursorReadOutWrap::betweenEntries));
}

void ComparisonCursorPanel::showStatistics(const std::optional<std::vector<analysis::ComparedRangeLine>>& lines,
                                           const std::vector<QColor>& colors) {
  // Both follow only whether a list was given: an empty list still shows the title and a table
  // with just its header row.
  _tableTitle->setVisible(lines.has_value());
  _table->setVisible(lines.has_value());
  if (!lines) {
    return;
  }
  const int sessions = static_cast<int>(colors.size());
  // clear() drops every item and header item, so nothing from a previous range or session count
  // survives before the counts are set anew.
  _table->clear();
  // Column 0 holds the figure's name and columns 1..N the sessions, N being the number of colours:
  // 3 colours give 4 columns.
  _table->setColumnCount(sessions + 1);
  _table->setRowCount(static_cast<int>(lines->size()));
  _table->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Cifra")));
  for (int column = 1; column <= sessions; ++column) {
    // The session's number in its colour, the key to the chart's curves.
    auto* header = new QTableWidgetItem(QString::number(column));
    header->setForeground(colors[static_cast<std::size_t>(column - 1)]);
    _table->setHorizontalHeaderItem(column, header);
  }
  for (int row = 0; row < _table->rowCount(); ++row) {
    const analysis::ComparedRangeLine& line = (*lines)[static_cast<std::size_t>(row)];
    _table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(line.figure)));
    // Stops at the smaller of the session count and the line's value count, so a short line leaves
    // trailing cells empty and extra values are not shown.
    for (int column = 1; column <= sessions && column <= static_cast<int>(line.values.size()); ++column) {
      auto* item = new QTableWidgetItem(QString::fromStdString(line.values[static_cast<std::size_t>(column - 1)]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      _table->setItem(row, column, item);
    }
  }
  // Header plus one row per line, each kRowHeight high, plus the frame top and bottom: 5 lines
  // with a 1-pixel frame give 22 × 6 + 2 = 134 pixels.
  _table->setFixedHeight(kRowHeight * (_table->rowCount() + 1) + 2 * _table->frameWidth());
}

}  // namespace vorq
