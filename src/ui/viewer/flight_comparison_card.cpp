/*
 * Builds and refreshes the viewer's comparison card: an alignment combo box, an end button, a
 * sessions table with each session's colour, shift and close button, an RPM chart of all sessions
 * with its cursor panel, and tables of configuration differences and analysis figures. The
 * constructor lays everything out and hides the card; showComparison rebuilds every table from the
 * FlightComparison on each call, hands the chart its shifted curves and refreshes the cursor
 * figures. User actions leave the card only as the signals alignmentChosen, endRequested and
 * removeRequested, for the owner to act on. Cursor moves on the chart reach _showCursorFigures,
 * which rereads the chart's curves and cursors.
 */
#include "ui/viewer/flight_comparison_card.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/analysis_text.h"
#include "analysis/comparison_figures.h"
#include "analysis/configuration_differences.h"
#include "chart/comparison_cursor_figures.h"
#include "chart/widgets/comparison_cursor_panel.h"
#include "chart/widgets/comparison_rpm_chart.h"
#include "dashboard/flight_comparison.h"
#include "ui/theme.h"
#include "ui/widgets/buttons.h"

namespace vorq {
namespace {

QString text(const std::string& value) {
  return QString::fromStdString(value);
}

// A bold label at the small title size, used for the headings of the configuration and figures
// sections.
QLabel* sectionTitle(const QString& title, QWidget* parent) {
  auto* label = new QLabel(title, parent);
  label->setFont(Theme::font(Theme::titleSmall().pixelSize(), QFont::Bold));
  return label;
}

// A read-only table with no editing, selection, focus or row numbers; its vertical scroll bar
// stays off because fillTable sizes it to its rows.
QTableWidget* makeTable(const char* objectName, QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QString::fromLatin1(objectName));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setFocusPolicy(Qt::NoFocus);
  table->verticalHeader()->setVisible(false);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return table;
}

// Fills the table and makes it exactly as tall as its rows: the card scrolls, not the table.
void fillTable(QTableWidget* table, const QStringList& headers, const std::vector<QStringList>& rows) {
  // Drops the previous items and header labels before the new column and row counts are set.
  table->clear();
  table->setColumnCount(static_cast<int>(headers.size()));
  table->setRowCount(static_cast<int>(rows.size()));
  table->setHorizontalHeaderLabels(headers);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    // A row may be shorter than the headers; the cells it lacks are left without an item.
    for (int column = 0; column < rows[static_cast<std::size_t>(row)].size(); ++column) {
      table->setItem(row, column, new QTableWidgetItem(rows[static_cast<std::size_t>(row)][column]));
    }
  }
  table->resizeColumnsToContents();
  table->resizeRowsToContents();
  // The height sums the header, both frame edges and every row. For example, a header of 24, a
  // frame of 1 and three rows of 30 give 24 + 2 + 90 = 116, plus the horizontal scroll bar's
  // height only while that bar is visible.
  int height = table->horizontalHeader()->height() + 2 * table->frameWidth();
  for (int row = 0; row < table->rowCount(); ++row) height += table->rowHeight(row);
  table->setFixedHeight(height +
                        (table->horizontalScrollBar()->isVisible() ? table->horizontalScrollBar()->height() : 0));
}

// The header row of a per-session table: the first column's title, then the session numbers 1 to
// count. For example, ("Cifra", 3) gives Cifra, 1, 2, 3.
QStringList sessionHeaders(const char* first, std::size_t count) {
  QStringList headers{QString::fromUtf8(first)};
  for (std::size_t i = 1; i <= count; ++i) headers << QString::number(i);
  return headers;
}

// Upper-cases only the first character of the UTF-8 label; an empty label stays empty.
QString capitalised(std::string_view label) {
  QString value = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
  if (!value.isEmpty()) value[0] = value[0].toUpper();
  return value;
}

}  // namespace

// Every child is created with the card as its parent, so Qt deletes them together with the card;
// the tables get fixed object names so they can be found by name.
FlightComparisonCard::FlightComparisonCard(QWidget* parent)
    : Card(parent),
      _alignment(new QComboBox(this)),
      _end(makeButton(QStringLiteral("Terminar comparación"), ButtonKind::outlined, this)),
      _loading(new QLabel(QStringLiteral("Leyendo el archivo para comparar…"), this)),
      _hint(new QLabel(QStringLiteral("Añade otra sesión con «Comparar con…» para verlas juntas."), this)),
      _sessions(makeTable("comparison-sessions-table", this)),
      _chart(new ComparisonRpmChart(this)),
      _cursorPanel(new ComparisonCursorPanel(this)),
      _noDifferences(new QLabel(QStringLiteral("Sin diferencias de configuración"), this)),
      _configuration(makeTable("comparison-configuration-table", this)),
      _figures(makeTable("comparison-figures-table", this)) {
  setObjectName(QStringLiteral("viewer-comparison-card"));
  auto* title = new QLabel(QStringLiteral("Comparación de vuelos"), this);
  title->setFont(Theme::font(Theme::titleMedium().pixelSize(), QFont::Bold));
  _alignment->setObjectName(QStringLiteral("comparison-alignment"));
  _alignment->setAccessibleName(QStringLiteral("Alinear por"));
  // Items are added in kComparisonAlignments order, so a combo index is the alignment's position
  // in that list. Both showComparison and the viewer's alignmentChosen handler depend on this.
  for (const ComparisonAlignment alignment : kComparisonAlignments) {
    _alignment->addItem(capitalised(label(alignment)));
  }
  _end->setObjectName(QStringLiteral("end-comparison-button"));
  _loading->setObjectName(QStringLiteral("comparison-loading"));
  _hint->setObjectName(QStringLiteral("comparison-hint"));
  _hint->setWordWrap(true);
  _noDifferences->setObjectName(QStringLiteral("comparison-no-differences"));

  auto* controls = new QHBoxLayout;
  controls->setSpacing(12);
  controls->addWidget(new QLabel(QStringLiteral("Alinear por"), this));
  controls->addWidget(_alignment);
  controls->addStretch(1);
  controls->addWidget(_end);

  QVBoxLayout* column = setColumnLayout(16, 12);
  column->addWidget(title);
  column->addLayout(controls);
  column->addWidget(_loading);
  column->addWidget(_hint);
  column->addWidget(_sessions);
  column->addWidget(_chart);
  column->addWidget(_cursorPanel);
  column->addWidget(sectionTitle(QStringLiteral("Diferencias de configuración"), this));
  column->addWidget(_noDifferences);
  column->addWidget(_configuration);
  column->addWidget(sectionTitle(QStringLiteral("Cifras del análisis"), this));
  column->addWidget(_figures);

  // activated fires only on a user's choice and not on setCurrentIndex, so showComparison can set
  // the index without it coming back as alignmentChosen.
  connect(_alignment, &QComboBox::activated, this, &FlightComparisonCard::alignmentChosen);
  connect(_end, &QPushButton::clicked, this, &FlightComparisonCard::endRequested);
  connect(_chart, &ComparisonRpmChart::cursorsChanged, this, &FlightComparisonCard::_showCursorFigures);
  // The card stays hidden until showComparison receives at least one session.
  setVisible(false);
}

// Rebuilds the read-out and the range statistics from the chart's current curves and cursors. The
// colour list follows curve order, so each statistics column matches its curve.
void FlightComparisonCard::_showCursorFigures() {
  const std::vector<ComparisonCurve>& curves = _chart->curves();
  std::vector<QColor> colors;
  for (const ComparisonCurve& curve : curves) colors.push_back(curve.color);
  _cursorPanel->showReadOut(comparisonCursorReadOut(curves, _chart->cursors()));
  _cursorPanel->showStatistics(comparisonRangeTable(curves, _chart->cursors()), colors);
}

// Puts a close button in the last, empty column of every row except row 0, the reference. The
// captured row is the session's position in the comparison and is what removeRequested carries;
// the names use row + 1, the number shown in the first column. This must run after each fillTable,
// because the table is rebuilt each time.
void FlightComparisonCard::_addRemoveButtons() {
  const int column = _sessions->columnCount() - 1;
  for (int row = 1; row < _sessions->rowCount(); ++row) {
    auto* remove = new QToolButton(_sessions);
    remove->setObjectName(QStringLiteral("comparison-remove-session-%1").arg(row + 1));
    remove->setText(QStringLiteral("✕"));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Quitar esta sesión de la comparación"));
    remove->setAccessibleName(QStringLiteral("Quitar la sesión %1").arg(row + 1));
    connect(remove, &QToolButton::clicked, this, [this, row] { emit removeRequested(row); });
    _sessions->setCellWidget(row, column, remove);
  }
  _sessions->setColumnWidth(column, 36);
}

void FlightComparisonCard::showComparison(const FlightComparison& comparison) {
  const auto& flights = comparison.sessions();
  // With no sessions the card hides. With exactly one, the hint asks for another session unless a
  // file is still loading.
  setVisible(!flights.empty());
  _loading->setVisible(comparison.isLoading());
  _hint->setVisible(flights.size() == 1 && !comparison.isLoading());
  if (flights.empty()) {
    // Let go of the columns of flights no longer compared, and of cursors set on them.
    _chart->setCurves({});
    _chart->setCursors({});
    return;
  }
  const ComparisonAlignment alignment = comparison.alignment();
  // This depends on the enum's values matching the combo's item order.
  _alignment->setCurrentIndex(static_cast<int>(alignment));

  std::vector<const ComparedSession*> sessions;
  std::vector<ComparisonCurve> curves;
  std::vector<QStringList> sessionRows;
  // Session 0 is the reference. Each curve is shifted by alignmentShift so that the chosen
  // alignment lines up across all sessions.
  for (std::size_t i = 0; i < flights.size(); ++i) {
    const ComparedSession& session = flights[i]->summary;
    sessions.push_back(&session);
    const SessionShift shift = alignmentShift(session, alignment);
    curves.push_back(
        {.columns = flights[i]->columns, .shiftUs = shift.shiftUs, .color = comparisonColor(flights[i]->colourSlot)});
    QString shiftText = text(analysis::secondsText(shift.shiftUs));
    // When the session lacks the alignment's anchor, the shift text says it counts from the start
    // of the recording and names the missing anchor.
    if (!shift.anchored) {
      shiftText +=
          QStringLiteral(" (sin %1: desde el inicio de la grabación)").arg(text(std::string(label(alignment))));
    }
    // The fourth cell is left empty to hold the close button.
    sessionRows.push_back(
        {QString::number(i + 1),
         text(session.fileName + " · " + session.sessionId) + (i == 0 ? QStringLiteral(" (referencia)") : QString()),
         shiftText, QString()});
  }
  fillTable(_sessions, {QStringLiteral("#"), QStringLiteral("Sesión"), QStringLiteral("Desplazamiento"), QString()},
            sessionRows);
  _addRemoveButtons();
  // Every row has an item in column 0 because each row of sessionRows fills it; rows match flights
  // by index.
  for (int row = 0; row < _sessions->rowCount(); ++row) {
    // The number cell wears the session's colour, the key to the chart's curves.
    QTableWidgetItem* key = _sessions->item(row, 0);
    key->setBackground(comparisonColor(flights[static_cast<std::size_t>(row)]->colourSlot));
    key->setForeground(Qt::black);
  }
  // The curves are set before the figures are refreshed, so _showCursorFigures reads the new
  // sessions and not the old ones.
  _chart->setCurves(std::move(curves));
  _showCursorFigures();

  // One row per differing key, with one value column per session. When no key differs, the empty
  // table is hidden and the "no differences" label is shown instead.
  const std::vector<ConfigurationDifference> differences = configurationDifferences(sessions);
  std::vector<QStringList> differenceRows;
  for (const ConfigurationDifference& difference : differences) {
    QStringList row{text(difference.label)};
    for (std::size_t i = 0; i < sessions.size(); ++i) row << text(differenceValueText(difference, i));
    differenceRows.push_back(row);
  }
  fillTable(_configuration, sessionHeaders("Ajuste", sessions.size()), differenceRows);
  _configuration->setVisible(!differences.empty());
  _noDifferences->setVisible(differences.empty());

  std::vector<QStringList> figureRows;
  // The first value column holds the reference's figure as it is. Each later session shows its
  // value followed by its change against the reference in parentheses; the parentheses are left
  // out when figureChange returns no value.
  for (const ComparedFigure& figure : comparedFigures(sessions)) {
    QStringList row{text(figure.label), text(figureValueText(figure.unit, figure.values[0]))};
    for (std::size_t i = 1; i < figure.values.size(); ++i) {
      const std::optional<double> change = figureChange(figure.unit, figure.values[0], figure.values[i]);
      row << text(figureValueText(figure.unit, figure.values[i]) +
                  (change ? " (" + figureChangeText(figure.unit, change) + ")" : ""));
    }
    figureRows.push_back(row);
  }
  fillTable(_figures, sessionHeaders("Cifra", sessions.size()), figureRows);
}

}  // namespace vorq
