/*
 * Tests the RPM chart's A/B cursors and the text and HTML read-out built from them. `ChartCursors`
 * values are const and return new cursors from `clicked` and `draggedTo`. `range` orders the pair
 * in time. `cursorReadOut` turns samples, cursors and curve visibility into label/value entries,
 * which `cursorReadOutHtml` renders as one coloured line.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/chart_cursor_read_out.h"
#include "chart/chart_cursors.h"
#include "chart/chart_sample_window.h"
#include "chart_test_support.h"

namespace vorq {
namespace {

using testing::chartSample;

// Every case clicks at 500 ms, so only the state before the click and the shift key decide which
// line moves.
TEST(ChartCursorsTest, ClicksSetAThenBAndAThirdClickStartsOver) {
  struct Case {
    const char* what;
    ChartCursors before;
    bool shift;
    ChartCursors after;
  };
  const Case cases[] = {
      {"first click sets A", {}, false, {500, std::nullopt}},
      {"shift-click without A still sets A", {}, true, {500, std::nullopt}},
      {"second click sets B", {100, std::nullopt}, false, {100, 500}},
      {"shift-click sets B", {100, std::nullopt}, true, {100, 500}},
      {"click with both set starts over", {100, 900}, false, {500, std::nullopt}},
      {"shift-click with both set moves B", {100, 900}, true, {100, 500}},
  };
  for (const Case& c : cases) {
    // `clicked` is called on a const value, so each case starts from its own `before` rather than
    // from the previous case's result.
    EXPECT_EQ(c.before.clicked(500, c.shift), c.after) << c.what;
  }
  // `range` sorts the two times, so A at 900 and B at 100 span (100, 900); with B unset there is
  // no range at all.
  EXPECT_EQ((ChartCursors{900, 100}.range()), (std::pair<std::int64_t, std::int64_t>{100, 900}));
  EXPECT_FALSE((ChartCursors{900, std::nullopt}.range()));
}

TEST(ChartCursorsTest, ADragMovesTheLineItHoldsAndARangeDragMovesB) {
  // An empty time stands for a drag that ends where the chart has no time.
  constexpr std::optional<std::int64_t> kNone;
  struct Case {
    const char* what;
    ChartCursors before;
    CursorDrag drag;
    std::optional<std::int64_t> to;
    ChartCursors after;
  };
  const Case cases[] = {
      {"dragging A moves A only", {100, 900}, CursorDrag::cursorA, 300, {300, 900}},
      {"dragging B moves B only", {100, 900}, CursorDrag::cursorB, 700, {100, 700}},
      {"a range drag moves its far end", {400, 400}, CursorDrag::range, 650, {400, 650}},
      {"a range dragged back before its start", {400, 400}, CursorDrag::range, 150, {400, 150}},
      {"A dragged past B stays A", {100, 900}, CursorDrag::cursorA, 950, {950, 900}},
      {"B dragged before A stays B", {100, 900}, CursorDrag::cursorB, 50, {100, 50}},
      {"dragging the only cursor", {200, kNone}, CursorDrag::cursorA, 250, {250, kNone}},
      {"a line dragged where there is no time is cleared", {100, 900}, CursorDrag::cursorB, kNone, {100, kNone}},
      {"A dragged where there is no time is cleared", {100, 900}, CursorDrag::cursorA, kNone, {kNone, 900}},
      {"a press not yet a drag changes nothing", {100, 900}, CursorDrag::click, 500, {100, 900}},
      {"no drag changes nothing", {100, 900}, CursorDrag::none, 500, {100, 900}},
      {"nor does it without a time", {100, 900}, CursorDrag::none, kNone, {100, 900}},
  };
  for (const Case& c : cases) {
    // Crossing the cursors is allowed: A and B keep their identity, and only `range` puts them
    // back in time order.
    EXPECT_EQ(c.before.draggedTo(c.drag, c.to), c.after) << c.what;
  }
  EXPECT_EQ((ChartCursors{950, 900}.range()), (std::pair<std::int64_t, std::int64_t>{900, 950}))
      << "crossed cursors still span their range in time order";
}

using Entries = std::vector<std::string>;

// Flattens each read-out entry to "label value" so whole read-outs compare as plain string lists.
Entries readOutTexts(const RpmChartSeries& samples, ChartCursors cursors, RpmCurveVisibility curves = {}) {
  Entries texts;
  for (const CursorReadOutEntry& entry : cursorReadOut(ChartSampleWindow::of(samples), cursors, curves)) {
    texts.push_back((entry.label + QLatin1Char(' ') + entry.value).toStdString());
  }
  return texts;
}

TEST(ChartCursorReadOutTest, ShowsBothTimesTheirDistanceAndTheChangeOfEveryShownCurve) {
  // Samples are (time ms, target, measured, optical): between 1 000 and 3 250 ms the target rises
  // 10 000 to 11 000 (+1000), measured 9 800 to 11 100 (+1300), optical 9 700 to 9 000 (-700).
  const RpmChartSeries samples = {chartSample(1'000, 10'000, 9'800, 9'700), chartSample(2'000, 10'500, 10'450, 10'400),
                                  chartSample(3'250, 11'000, 11'100, 9'000)};
  struct Case {
    const char* what;
    ChartCursors cursors;
    RpmCurveVisibility curves;
    Entries expected;
  };
  const Case cases[] = {
      {"no cursor", {}, {}, {}},
      {"A only", {2'000, std::nullopt}, {}, {"A 2.000 s"}},
      {"A and B",
       {1'000, 3'250},
       {},
       {"A 1.000 s", "B 3.250 s", "Δt 2.250 s", "Δ RPM objetivo +1000 rpm", "Δ RPM medidas +1300 rpm",
        "Δ RPM ópticas -700 rpm"}},
      {"B before A reads negative",
       {3'250, 1'000},
       {true, false, false},
       {"A 3.250 s", "B 1.000 s", "Δt -2.250 s", "Δ RPM objetivo -1000 rpm"}},
      {"hidden curves are left out, no change reads without sign",
       {2'000, 2'000},
       {false, true, false},
       {"A 2.000 s", "B 2.000 s", "Δt 0.000 s", "Δ RPM medidas 0 rpm"}},
      {"a cursor between samples takes the nearest one's values",
       {1'400, 2'700},
       {true, false, false},
       {"A 1.400 s", "B 2.700 s", "Δt 1.300 s", "Δ RPM objetivo +1000 rpm"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readOutTexts(samples, c.cursors, c.curves), c.expected) << c.what;
  }
  // Without samples there is nothing to read, so even two set cursors give no entries.
  EXPECT_TRUE(readOutTexts({}, {1'000, 2'000}).empty());
}

TEST(ChartCursorReadOutTest, CursorTimesKeepTheirMilliseconds) {
  // Milliseconds become seconds with exactly three decimals, and a negative value keeps its sign
  // ahead of the whole seconds.
  EXPECT_EQ(formatCursorTime(0).toStdString(), "0.000 s");
  EXPECT_EQ(formatCursorTime(7).toStdString(), "0.007 s");
  EXPECT_EQ(formatCursorTime(75'250).toStdString(), "75.250 s");
  EXPECT_EQ(formatCursorTime(-1'005).toStdString(), "-1.005 s");
}

TEST(ChartCursorReadOutTest, HtmlColoursEachLabelEscapesTheTextAndFallsBackToTheHint) {
  const std::vector<CursorReadOutEntry> entries = {
      {QStringLiteral("A"), QStringLiteral("1.000 s"), QColor(Qt::white)},
      {QStringLiteral("Δ <x>"), QStringLiteral("a & b"), QColor(255, 0, 0)}};
  // Each entry is a span in its colour's hex, with a non-breaking space between label and bold
  // value and three between entries; `<`, `>` and `&` in the text are escaped.
  EXPECT_EQ(cursorReadOutHtml(entries, CursorReadOutWrap::singleLine).toStdString(),
            "<span style=\"color:#ffffff\">A&nbsp;<b>1.000 s</b></span>&nbsp;&nbsp;&nbsp;"
            "<span style=\"color:#ff0000\">Δ &lt;x&gt;&nbsp;<b>a &amp; b</b></span>");
  // Only the wrapping form has a breakable space, and only between the entries.
  EXPECT_EQ(cursorReadOutHtml(entries, CursorReadOutWrap::betweenEntries),
            cursorReadOutHtml(entries, CursorReadOutWrap::singleLine)
                .replace(QStringLiteral("&nbsp;&nbsp;&nbsp;"), QStringLiteral("&nbsp;&nbsp;&nbsp; ")));
  // With a single entry there is no separator, so both wrap modes give the same HTML.
  EXPECT_EQ(cursorReadOutHtml({entries[0]}, CursorReadOutWrap::betweenEntries),
            cursorReadOutHtml({entries[0]}, CursorReadOutWrap::singleLine));
  for (const CursorReadOutWrap wrap : {CursorReadOutWrap::singleLine, CursorReadOutWrap::betweenEntries}) {
    // An empty entry list shows a hint instead of an empty line, in either wrap mode.
    EXPECT_TRUE(cursorReadOutHtml({}, wrap).contains(QStringLiteral("Esc: borrar")));
  }
}

}  // namespace
}  // namespace vorq
