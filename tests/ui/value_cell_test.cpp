/*
 * Tests ValueCell, which shows a caption and a value at a width fixed by its kind, using a long
 * file name with no spaces. A file cell limits the value to two lines ending in an ellipsis and
 * keeps the whole text in the tooltip and accessible name. A configuration cell wraps onto as many
 * lines as the value needs. displayedValue() joins the shown lines with newlines, which the tests
 * split to count them.
 */
#include "ui/widgets/value_cell.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace vorq {
namespace {

// The name has no spaces, so any wrapping has to break inside a word.
const QString kLongFileName =
    QStringLiteral("sesion_de_vuelo_2025_03_05_campo_norte_con_viento_racheado_y_bateria_nueva_numero_dos.vorq");

TEST(ValueCellTest, FileCellCutsTheValueAfterTwoLinesAndKeepsItWhole) {
  ValueCell cell(ValueCellKind::file, QStringLiteral("Archivo"), kLongFileName);
  EXPECT_EQ(cell.width(), 190);
  const QStringList lines = cell.displayedValue().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
  // A name without spaces is broken anywhere rather than overflowing the cell.
  EXPECT_TRUE(kLongFileName.startsWith(lines[0]));
  const auto* value = cell.findChild<QLabel*>(QStringLiteral("value-cell-value"));
  EXPECT_EQ(value->toolTip(), kLongFileName);
  EXPECT_EQ(value->accessibleName(), kLongFileName);
  // The label's size hint stays within the 190-pixel cell, so a long value cannot widen it.
  EXPECT_LE(value->sizeHint().width(), 190);

  cell.setValue(QStringLiteral("a.vorq"));
  EXPECT_EQ(cell.displayedValue(), QStringLiteral("a.vorq"));
  // A short value shows whole, and the tooltip is cleared because nothing is hidden.
  EXPECT_TRUE(value->toolTip().isEmpty());
}

TEST(ValueCellTest, ConfigurationCellShowsTheWholeValueOnAsManyLinesAsItNeeds) {
  ValueCell cell(ValueCellKind::configuration, QStringLiteral("Rampa"), kLongFileName);
  // Configuration cells are narrower than file cells: 130 pixels against 190.
  EXPECT_EQ(cell.width(), 130);
  const QStringList lines = cell.displayedValue().split(QLatin1Char('\n'));
  EXPECT_GT(lines.size(), 2);
  // Joining the lines without separators gives back the exact name, so wrapping neither drops nor
  // adds characters.
  EXPECT_EQ(lines.join(QString()), kLongFileName);
  EXPECT_EQ(cell.findChild<QLabel*>(QStringLiteral("value-cell-label"))->text(), QStringLiteral("Rampa"));
}

}  // namespace
}  // namespace vorq
