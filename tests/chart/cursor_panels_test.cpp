/*
 * Checks that the session chart's cursor panel and the comparison's show, in their named labels,
 * exactly the HTML that cursorReadOutHtml builds. The two differ only in wrap mode. Read-outs of
 * none, one and four entries go to both panels in turn, and freshly made panels are checked for
 * their starting text.
 */
#include <vector>

#include <gtest/gtest.h>
#include <QLabel>

#include "chart/chart_cursor_read_out.h"
#include "chart/widgets/chart_cursor_panel.h"
#include "chart/widgets/comparison_cursor_panel.h"

namespace vorq {
namespace {

// Finds the child label by object name. A missing label gives a placeholder text instead of a null
// dereference, so the comparison fails rather than crashing.
QString shownReadOut(const QWidget& panel, const char* labelName) {
  const auto* label = panel.findChild<QLabel*>(QString::fromLatin1(labelName));
  return label ? label->text() : QStringLiteral("(no label)");
}

// The session chart's panel and the comparison's show one read-out alike; only the comparison's
// label wraps, so only there may a long read-out break between its entries.
TEST(CursorPanelsTest, BothPanelsShowTheSameReadOutAndTheHintWithoutCursors) {
  ChartCursorPanel chartPanel;
  ComparisonCursorPanel comparisonPanel;
  const std::vector<std::vector<CursorReadOutEntry>> readOuts = {
      {},
      {{QStringLiteral("A"), QStringLiteral("2.000 s"), QColor(Qt::white)}},
      {{QStringLiteral("A"), QStringLiteral("1.000 s"), QColor(Qt::white)},
       {QStringLiteral("B"), QStringLiteral("3.250 s"), QColor(Qt::white)},
       {QStringLiteral("Δt"), QStringLiteral("2.250 s"), QColor(Qt::white)},
       {QStringLiteral("Δ RPM medidas"), QStringLiteral("+1300 rpm"), QColor(0, 200, 120)}},
  };
  for (const std::vector<CursorReadOutEntry>& entries : readOuts) {
    chartPanel.showReadOut(entries);
    comparisonPanel.showReadOut(entries);
    EXPECT_EQ(shownReadOut(chartPanel, "rpm-cursor-read-out"),
              cursorReadOutHtml(entries, CursorReadOutWrap::singleLine));
    EXPECT_EQ(shownReadOut(comparisonPanel, "comparison-cursor-read-out"),
              cursorReadOutHtml(entries, CursorReadOutWrap::betweenEntries));
  }
  // A panel that has never been given a read-out must show the same text as an empty read-out,
  // which is the hint.
  EXPECT_EQ(shownReadOut(ChartCursorPanel(), "rpm-cursor-read-out"),
            cursorReadOutHtml({}, CursorReadOutWrap::singleLine))
      << "a new panel starts with the hint";
  EXPECT_EQ(shownReadOut(ComparisonCursorPanel(), "comparison-cursor-read-out"),
            cursorReadOutHtml({}, CursorReadOutWrap::betweenEntries));
}

}  // namespace
}  // namespace vorq
