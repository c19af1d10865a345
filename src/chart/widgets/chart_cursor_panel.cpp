/*
 * Builds the strip under the chart from a one-line rich-text read-out and a seven-column
 * statistics table with its title, the table parts hidden until statistics arrive. showReadOut
 * only rewrites the label. showStatistics refills the table, sizes it to fit every row and emits
 * panelHeightChanged when visibility or row count changed. panelHeight adds up the same fixed row
 * heights and spacing so the holder can grow by exactly that.
 */
#include "chart/widgets/chart_cursor_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorq {

namespace {

constexpr int kRowHeight = 22;
constexpr int kSpacing = 4;

}  // namespace

ChartCursorPanel::ChartCursorPanel(QWidget* parent) : QWidget(parent) {
  // Starts with the read-out for an empty entry list.
  _readOut = new QLabel(cursorReadOutHtml({}, CursorReadOutWrap::singleLine), this);
  _readOut->setObjectName(QStringLiteral("rpm-cursor-read-out"));
  _readOut->setTextFormat(Qt::RichText);
  _readOut->setFixedHeight(kRowHeight);
  _tableTitle = new QLabel(QStringLiteral("Estadística del intervalo"), this);
  QFont bold = _tableTitle->font();
  bold.setBold(true);
  _tableTitle->setFont(bold);
  // The seven columns match the seven cells written per row in showStatistics.
  _table = new QTableWidget(0, 7, this);
  _table->setObjectName(QStringLiteral("rpm-range-statistics"));
  _table->setHorizontalHeaderLabels({QStringLiteral("Canal"), QStringLiteral("Mínimo"), QStringLiteral("Máximo"),
                                     QStringLiteral("Media"), QStringLiteral("Desv. típica"), QStringLiteral("RMS"),
                                     QStringLiteral("Pico a pico")});
  _table->verticalHeader()->hide();
  _table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  _table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  _table->horizontalHeader()->setFixedHeight(kRowHeight);
  _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _table->setSelectionMode(QAbstractItemView::NoSelection);
  _table->setFocusPolicy(Qt::NoFocus);
  // The table is sized to fit all its rows, so it never needs to scroll.
  _table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _tableTitle->hide();
  _table->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, kSpacing, 0, 0);
  layout->setSpacing(kSpacing);
  layout->addWidget(_readOut);
  layout->addWidget(_tableTitle);
  layout->addWidget(_table);
}

void ChartCursorPanel::showReadOut(const std::vector<CursorReadOutEntry>& entries) {
  _readOut->setText(cursorReadOutHtml(entries, CursorReadOutWrap::singleLine));
}

void ChartCursorPanel::showStatistics(const std::optional<std::vector<ChartRangeStatisticsRow>>& rows) {
  // Taken before the update so the signal fires only when the height can have changed.
  const bool wasShown = !_table->isHidden();
  const int rowsBefore = _table->rowCount();
  // Without rows the old items stay in place, only hidden, until rows arrive again.
  if (rows) {
    _table->setRowCount(static_cast<int>(rows->size()));
    for (int r = 0; r < static_cast<int>(rows->size()); ++r) {
      const ChartRangeStatisticsRow& row = (*rows)[static_cast<std::size_t>(r)];
      const QString cells[] = {row.channel, row.min, row.max, row.mean, row.standardDeviation, row.rms, row.peakToPeak};
      for (int c = 0; c < 7; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        if (c == 0) {
          item->setForeground(row.color);
        }
        _table->setItem(r, c, item);
      }
    }
    // Header plus one row each at kRowHeight, plus the frame above and below: 3 rows with a 1 px
    // frame give 22 * 4 + 2 = 90. This also sets the maximum height that panelHeight reads.
    _table->setFixedHeight(kRowHeight * (_table->rowCount() + 1) + 2 * _table->frameWidth());
  }
  _tableTitle->setVisible(rows.has_value());
  _table->setVisible(rows.has_value());
  // New cell text with the same row count and visibility leaves the height as it was, so nothing
  // is emitted.
  if (wasShown != rows.has_value() || rowsBefore != _table->rowCount()) {
    emit panelHeightChanged();
  }
}

int ChartCursorPanel::panelHeight() const {
  // isHidden rather than isVisible, so the figure holds while the panel itself is not yet on
  // screen.
  int height = kSpacing + kRowHeight;
  if (!_table->isHidden()) {
    height += 2 * kSpacing + _tableTitle->sizeHint().height() + _table->maximumHeight();
  }
  return height;
}

}  // namespace vorq
