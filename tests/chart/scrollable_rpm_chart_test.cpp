/*
 * Drives a real ScrollableRpmChart through Qt Test: zoom buttons and scrolling, following live
 * data, legend toggling and its accessibility, the hover read-out, panel repaints, and cursors
 * with their statistics table. The fixture shows an 800 x 420 chart with 300 flat samples over 30
 * s. It reaches child widgets only by object name, so those names are part of what is tested.
 * Scroll jumps are deferred, so steps that change zoom or samples call settle() before the scroll
 * bar is read. ChartCursorTest swaps in a target that climbs steadily, so cursor times map to
 * known readings.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <QKeyEvent>
#include <QTableWidget>

#include "analysis/session_column_store.h"
#include "chart/chart_panel_content.h"
#include "chart/widgets/chart_legend_item.h"
#include "chart/widgets/chart_panel_canvas.h"
#include "chart/widgets/rpm_chart_canvas.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "chart_test_support.h"
#include "container/channel_table.h"

namespace vorq {
namespace {

using testing::chartSample;
using Samples = std::shared_ptr<const RpmChartSeries>;

// Wraps a series in the shared const pointer that setSamples takes.
Samples sampleList(RpmChartSeries samples) {
  return std::make_shared<const RpmChartSeries>(std::move(samples));
}

class ScrollableRpmChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _chart.resize(800, 420);
    _chart.setSamples(sampleList(testing::flatSamples(300, 0, 30'000, 9'000)));
    _chart.show();
    // Waiting for exposure makes viewport and canvas sizes real before any test measures them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&_chart));
  }

  template <typename T>
  T* find(const char* name) {
    // findChild searches all descendants by object name. A missing child records a failure naming
    // it, and nullptr is returned.
    T* widget = _chart.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QToolButton* zoomOut() { return find<QToolButton>("rpm-zoom-out"); }
  QToolButton* zoomIn() { return find<QToolButton>("rpm-zoom-in"); }
  QToolButton* zoomReset() { return find<QToolButton>("rpm-zoom-reset"); }
  QScrollBar* scrollBar() { return find<QScrollArea>("rpm-horizontal-scroll")->horizontalScrollBar(); }
  RpmChartCanvas* canvas() { return find<RpmChartCanvas>("rpm-chart-hover-region"); }
  ChartLegendItem* legendItem(const char* name) { return find<ChartLegendItem>(name); }

  // Lets the deferred scroll jumps run.
  static void settle() {
    // Several passes, so work queued by earlier queued work also runs.
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
    }
  }

  void clickZoomIn(int times) {
    for (int i = 0; i < times; ++i) {
      QTest::mouseClick(zoomIn(), Qt::LeftButton);
      settle();
    }
  }

  ScrollableRpmChart _chart;
};

// Each zoom-in doubles the zoom up to 8 and each zoom-out halves it down to 1. Zoom-in is disabled
// at 8, zoom-out at 1, and reset whenever the zoom is 1.
TEST_F(ScrollableRpmChartTest, ZoomButtonsStepThroughOneToEightAndReset) {
  EXPECT_EQ(zoomOut()->toolTip(), "Alejar");
  EXPECT_EQ(zoomIn()->toolTip(), "Acercar");
  EXPECT_EQ(zoomReset()->toolTip(), "Restablecer zoom");
  EXPECT_EQ(zoomIn()->accessibleName(), "Acercar");

  struct State {
    double zoom;
    const char* factor;
    bool outEnabled;
    bool inEnabled;
    bool resetEnabled;
  };
  const auto expectState = [&](const State& state) {
    SCOPED_TRACE(state.factor);
    EXPECT_EQ(_chart.zoom(), state.zoom);
    EXPECT_EQ(find<QLabel>("rpm-zoom-factor")->text().toStdString(), state.factor);
    EXPECT_EQ(zoomOut()->isEnabled(), state.outEnabled);
    EXPECT_EQ(zoomIn()->isEnabled(), state.inEnabled);
    EXPECT_EQ(zoomReset()->isEnabled(), state.resetEnabled);
  };
  expectState({1, "1×", false, true, false});
  clickZoomIn(1);
  expectState({2, "2×", true, true, true});
  clickZoomIn(2);
  expectState({8, "8×", true, false, true});
  clickZoomIn(1);  // disabled: nothing happens
  expectState({8, "8×", true, false, true});
  QTest::mouseClick(zoomOut(), Qt::LeftButton);
  expectState({4, "4×", true, true, true});
  QTest::mouseClick(zoomReset(), Qt::LeftButton);
  expectState({1, "1×", false, true, false});
  // Zoom-out at 1× is disabled, so the state is unchanged.
  QTest::mouseClick(zoomOut(), Qt::LeftButton);
  expectState({1, "1×", false, true, false});
}

TEST_F(ScrollableRpmChartTest, ZoomButtonsShowTheOwnersIconsOrAShortText) {
  // No icons gives text-only buttons; three icons switch all three buttons to icon-only.
  _chart.setZoomIcons({});
  for (QToolButton* button : {zoomOut(), zoomIn(), zoomReset()}) {
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_FALSE(button->text().isEmpty());
  }
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::white);
  const QIcon icon(pixmap);
  _chart.setZoomIcons({icon, icon, icon});
  for (QToolButton* button : {zoomOut(), zoomIn(), zoomReset()}) {
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(button->icon().isNull());
  }
}

TEST_F(ScrollableRpmChartTest, ZoomWidensTheDrawingAreaAndShowsTheScrollBar) {
  const QWidget* viewport = find<QScrollArea>("rpm-horizontal-scroll")->viewport();
  // At 1× the canvas fills the viewport exactly, so there is nothing to scroll.
  EXPECT_EQ(canvas()->width(), viewport->width());
  EXPECT_EQ(scrollBar()->maximum(), 0);
  EXPECT_FALSE(scrollBar()->isVisible());
  clickZoomIn(2);
  EXPECT_TRUE(scrollBar()->isVisible());
  EXPECT_EQ(canvas()->width(), 4 * viewport->width());
  EXPECT_EQ(canvas()->height(), viewport->height());
  // At 4× the canvas is four viewport widths, so the scroll range is 4w − w = 3w.
  EXPECT_EQ(scrollBar()->maximum(), 3 * viewport->width());
}

TEST_F(ScrollableRpmChartTest, ZoomKeepsTheViewAtTheSameFractionOfTheTimeRange) {
  clickZoomIn(1);
  // The kept fraction is value over maximum, and 0 stays 0 at any zoom.
  EXPECT_EQ(scrollBar()->value(), 0);  // from offset 0 the view stays at the start

  scrollBar()->setValue(scrollBar()->maximum());
  clickZoomIn(1);
  EXPECT_EQ(_chart.zoom(), 4);
  EXPECT_EQ(scrollBar()->value(), scrollBar()->maximum());  // the end stays the end

  scrollBar()->setValue(scrollBar()->maximum() / 3);
  // The fraction is read back after setValue, as max / 3 is rounded to an integer; after zooming
  // out the same fraction must hold within 1 px.
  const double fraction = static_cast<double>(scrollBar()->value()) / scrollBar()->maximum();
  QTest::mouseClick(zoomOut(), Qt::LeftButton);
  settle();
  EXPECT_EQ(_chart.zoom(), 2);
  EXPECT_NEAR(scrollBar()->value(), fraction * scrollBar()->maximum(), 1.0);
}

// When following, a view 47 px from the end snaps back to the end as samples arrive, while 48 px
// away it stays put.
TEST_F(ScrollableRpmChartTest, LiveChartFollowsTheNewestSamplesUntilTheUserScrollsBack) {
  _chart.setFollowLatest(true);
  clickZoomIn(1);
  const int end = scrollBar()->maximum();

  scrollBar()->setValue(end - 47);
  _chart.setSamples(sampleList(testing::flatSamples(301, 0, 30'100, 9'000)));
  settle();
  // The maximum does not move, since the canvas width depends on zoom and viewport, not on the
  // sample count.
  EXPECT_EQ(scrollBar()->value(), end);

  scrollBar()->setValue(end - 48);
  _chart.setSamples(sampleList(testing::flatSamples(302, 0, 30'200, 9'000)));
  settle();
  EXPECT_EQ(scrollBar()->value(), end - 48);
}

TEST_F(ScrollableRpmChartTest, LiveChartZoomKeepsTheNewestSampleAtTheRightEdgeAndKeepsFollowing) {
  _chart.setFollowLatest(true);
  // From 1x (no offset at all) and then from the end of a zoomed view.
  for (const double zoom : {2.0, 4.0, 8.0}) {
    // With following on, each zoom step lands on the scroll maximum, starting from 1× where there
    // is no offset at all.
    clickZoomIn(1);
    ASSERT_EQ(_chart.zoom(), zoom);
    EXPECT_EQ(scrollBar()->value(), scrollBar()->maximum()) << zoom;
  }
  const int end = scrollBar()->maximum();
  _chart.setSamples(sampleList(testing::flatSamples(301, 0, 30'100, 9'000)));
  settle();
  EXPECT_EQ(scrollBar()->value(), end);

  // Scrolled back, zoom keeps the viewer's rule: the left edge keeps its fraction.
  scrollBar()->setValue(end / 2);
  QTest::mouseClick(zoomOut(), Qt::LeftButton);
  settle();
  // Half way back is far past the follow distance, so zooming out keeps the left edge at half the
  // range.
  EXPECT_NEAR(scrollBar()->value(), scrollBar()->maximum() / 2.0, 1.0);
}

TEST_F(ScrollableRpmChartTest, ZoomedViewsEachShowAtLeastThreeTimeLabels) {
  _chart.setSamples(sampleList(testing::flatSamples(150, 0, 15'000, 9'000)));
  clickZoomIn(3);
  const int viewWidth = find<QScrollArea>("rpm-horizontal-scroll")->viewport()->width();
  // Steps a third of a view at a time across the whole scroll range at 8× over 15 s.
  for (int offset = 0; offset <= scrollBar()->maximum(); offset += viewWidth / 3) {
    int inView = 0;
    for (const ChartTimeTick& tick : canvas()->timeTicks()) {
      // A tick counts when its grid line falls between the plot's left edge and the right edge of
      // the current view.
      inView += tick.gridLine.x1() >= offset + kPlotLeft && tick.gridLine.x1() <= offset + viewWidth ? 1 : 0;
    }
    EXPECT_GE(inView, 3) << offset;
  }
}

TEST_F(ScrollableRpmChartTest, ViewerChartNeverScrollsByItself) {
  // Even with a shorter 5 s series, a non-following chart leaves the scroll value alone.
  _chart.setFollowLatest(false);
  clickZoomIn(1);
  scrollBar()->setValue(scrollBar()->maximum() - 10);
  const int before = scrollBar()->value();
  _chart.setSamples(sampleList(testing::flatSamples(50, 0, 5'000, 1'000)));
  settle();
  EXPECT_EQ(scrollBar()->value(), before);
}

TEST_F(ScrollableRpmChartTest, LegendTogglesCurvesAndRescalesTheAxis) {
  // With measured shown the peak is 25 000 and the ceiling 28 000; hidden, the peak among the rest
  // is 10 500 and the ceiling 12 000.
  _chart.setSamples(sampleList({chartSample(0, 10'500, 25'000, 9'000), chartSample(1'000, 10'500, 11'000, 9'500)}));
  EXPECT_DOUBLE_EQ(canvas()->geometry().ceiling, 28'000);

  ChartLegendItem* measured = legendItem("rpm-legend-measured");
  QTest::mouseClick(measured, Qt::LeftButton);
  EXPECT_FALSE(_chart.curveVisibility().showMeasured);
  EXPECT_FALSE(measured->curveVisible());
  EXPECT_DOUBLE_EQ(canvas()->geometry().ceiling, 12'000);

  QTest::mouseClick(measured, Qt::LeftButton);
  EXPECT_TRUE(_chart.curveVisibility().showMeasured);
  EXPECT_DOUBLE_EQ(canvas()->geometry().ceiling, 28'000);

  QTest::mouseClick(legendItem("rpm-legend-target"), Qt::LeftButton);
  QTest::mouseClick(legendItem("rpm-legend-optical"), Qt::LeftButton);
  // Target and optical are now hidden, and measured is shown again after its second click.
  EXPECT_EQ(_chart.curveVisibility(), (RpmCurveVisibility{false, true, false}));
}

TEST_F(ScrollableRpmChartTest, HiddenLegendItemsAreFaded) {
  ChartLegendItem* target = legendItem("rpm-legend-target");
  // The swatch sits 5 px in, centred vertically.
  const QPoint swatch(5 + 9, target->height() / 2);
  EXPECT_EQ(target->grab().toImage().pixelColor(swatch), rpmCurveColor(RpmCurve::target));
  QTest::mouseClick(target, Qt::LeftButton);
  // Hiding fades the swatch pixel away from the curve colour, and showing the curve brings the
  // exact colour back.
  EXPECT_NE(target->grab().toImage().pixelColor(swatch), rpmCurveColor(RpmCurve::target));
  QTest::mouseClick(target, Qt::LeftButton);
  EXPECT_EQ(target->grab().toImage().pixelColor(swatch), rpmCurveColor(RpmCurve::target));
}

TEST_F(ScrollableRpmChartTest, LegendItemsAreAnnouncedAsButtonsSayingWhatAClickDoes) {
  struct Item {
    const char* key;
    const char* label;
  };
  // The accessible name says what the next press does, "Ocultar" while shown and "Mostrar" while
  // hidden, and selected follows visibility.
  for (const Item item : {Item{"rpm-legend-target", "RPM objetivo"}, Item{"rpm-legend-measured", "RPM medidas"},
                          Item{"rpm-legend-optical", "RPM ópticas"}}) {
    SCOPED_TRACE(item.key);
    ChartLegendItem* widget = legendItem(item.key);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Ocultar ") + QString::fromUtf8(item.label));
    EXPECT_TRUE(accessible->state().selected);

    // Pressing through the accessibility interface hides the curve.
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Mostrar ") + QString::fromUtf8(item.label));
    EXPECT_FALSE(accessible->state().selected);
  }
  // Each item was pressed once, so all three curves end up hidden.
  EXPECT_EQ(_chart.curveVisibility(), (RpmCurveVisibility{false, false, false}));
}

TEST_F(ScrollableRpmChartTest, PointerMovesSetTheReadOutPositionAndLeavingClearsIt) {
  RpmChartCanvas* area = canvas();
  EXPECT_EQ(area->cursor().shape(), Qt::CrossCursor);
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 120), area->mapToGlobal(QPointF(300, 120)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so hoverPosition is set when it returns.
  QApplication::sendEvent(area, &move);
  ASSERT_TRUE(_chart.hoverPosition());
  EXPECT_EQ(*_chart.hoverPosition(), QPointF(300, 120));

  const QImage hovered = area->grab().toImage();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area, &leave);
  EXPECT_FALSE(_chart.hoverPosition());
  // Leave clears the position, and the canvas is drawn differently once the hover is gone.
  EXPECT_NE(area->grab().toImage(), hovered);
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
 public:
  // Filters the watched widget's events only to count paints.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    // Returns the base result, so every event still reaches the widget.
    return QObject::eventFilter(watched, event);
  }
};

// One curve flat at value over 0 to 30 s, so a new value visibly changes the panel.
std::shared_ptr<const ChartPanelContent> flatPanel(double value) {
  auto content = std::make_shared<ChartPanelContent>();
  content->panel = ChartPanel::command;
  content->curves.push_back(
      {QStringLiteral("Mando"), QColor(0xFF40C4FF), pointSeries({{0, value}, {15'000, value}, {30'000, value}}), {}});
  return content;
}

TEST_F(ScrollableRpmChartTest, APanelRepaintsWithTheChartsCursorsAndItsNewContent) {
  _chart.setPanelContents({flatPanel(400)});
  _chart.setShownPanels({ChartPanel::command});
  settle();
  auto* panel = find<ChartPanelCanvas>("rpm-panel-command");
  ASSERT_NE(panel, nullptr);
  PaintCounter counter(panel);
  const QImage first = panel->grab().toImage();
  struct Step {
    const char* name;
    std::function<void()> change;
    bool backToFirst;
  };
  // Steps run in order and each image is compared with the one before. Clearing the cursors must
  // give back exactly the first picture.
  const std::vector<Step> steps{
      {"cursor A set on the chart",
       [this] {
         _chart.setCursors({15'000, std::nullopt});
       },
       false},
      {"a range between the cursors",
       [this] {
         _chart.setCursors({9'000, 21'000});
       },
       false},
      {"cursors cleared", [this] { _chart.setCursors({}); }, true},
      {"the next content, as a live sample brings it", [this] { _chart.setPanelContents({flatPanel(800)}); }, false},
  };
  QImage previous = first;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int paintsBefore = counter.paints;
    step.change();
    // qWaitFor runs the event loop until a new paint event is counted, for up to 2 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > paintsBefore; }, 2'000)) << "a repaint is asked for";
    const QImage shown = panel->grab().toImage();
    EXPECT_NE(shown, previous);
    if (step.backToFirst) {
      EXPECT_EQ(shown, first);
    }
    previous = shown;
  }
}

class ChartCursorTest : public ScrollableRpmChartTest {
 protected:
  // Base SetUp runs first so the chart is shown and exposed. Then 301 samples replace the flat
  // ones, with the target at 8 000 + 10 i. For example, 5 s (i = 50) reads 8 500 and 10 s reads 9
  // 000.
  void SetUp() override {
    ScrollableRpmChartTest::SetUp();
    // One sample every 100 ms for 30 s; the target climbs 10 RPM a sample.
    RpmChartSeries samples;
    for (std::int64_t i = 0; i <= 300; ++i) {
      samples.push_back(chartSample(i * 100, 8'000 + i * 10, 9'000, 9'000));
    }
    _chart.setSamples(sampleList(std::move(samples)));
  }

  // Mouse events at a chart time, over the plot or under it on the time axis.
  QPoint at(std::int64_t timeMs, bool onTimeAxis = false) {
    // y = 100 lies inside the plot; 12 px below the plot's bottom lies on the time axis.
    const double y = onTimeAxis ? canvas()->geometry().plot.bottom() + 12 : 100;
    return QPointF(canvas()->xForTime(timeMs), y).toPoint();
  }
  void press(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(canvas(), Qt::LeftButton, modifiers, point);
  }
  void release(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseRelease(canvas(), Qt::LeftButton, modifiers, point);
  }
  void moveTo(QPoint point) {
    // Left button held, as during a drag.
    QMouseEvent move(QEvent::MouseMove, point, canvas()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
  }
  void click(std::int64_t timeMs, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    press(at(timeMs), modifiers);
    release(at(timeMs), modifiers);
  }
  QString readOut() { return find<QLabel>("rpm-cursor-read-out")->text(); }
};

TEST_F(ChartCursorTest, ClicksSetTheCursorsOnSamplesAndEscClearsThem) {
  // The first click sets cursor A; the second sets B.
  click(5'000);
  EXPECT_EQ(_chart.cursors(), (ChartCursors{5'000, std::nullopt}));
  click(10'000);
  EXPECT_EQ(_chart.cursors(), (ChartCursors{5'000, 10'000}));
  EXPECT_TRUE(readOut().contains(QStringLiteral("5.000 s"))) << readOut().toStdString();
  // 9 000 − 8 500 at the two cursors gives the +500 shown.
  EXPECT_TRUE(readOut().contains(QStringLiteral("+500 rpm"))) << readOut().toStdString();
  // A shift-click moves B to 12 s while A stays at 5 s.
  click(12'000, Qt::ShiftModifier);
  EXPECT_EQ(_chart.cursors(), (ChartCursors{5'000, 12'000}));

  QTest::keyClick(canvas(), Qt::Key_Escape);
  EXPECT_TRUE(_chart.cursors().empty());
  // Esc clears both cursors, and the read-out goes back to a hint mentioning Esc.
  EXPECT_TRUE(readOut().contains(QStringLiteral("Esc"))) << "the hint is back";
}

TEST_F(ChartCursorTest, DraggingOnTheTimeAxisSelectsARangeAndDraggingALineMovesIt) {
  // A drag that starts on the time axis sets the range from the press point to the pointer,
  // updated on every move.
  press(at(2'000, true));
  moveTo(at(3'000, true));
  EXPECT_EQ(_chart.cursors(), (ChartCursors{2'000, 3'000})) << "updated while dragging";
  moveTo(at(4'000, true));
  release(at(4'000, true));
  EXPECT_EQ(_chart.cursors(), (ChartCursors{2'000, 4'000}));

  // Pressing on B's line at 4 s and dragging moves B alone.
  press(at(4'000));
  moveTo(at(6'000));
  release(at(6'000));
  EXPECT_EQ(_chart.cursors(), (ChartCursors{2'000, 6'000}));
  // A press that wanders off is not a click.
  press(at(20'000));
  // The release lands 30 px from the press, so no cursor changes.
  release(at(20'000) + QPoint(30, 0));
  EXPECT_EQ(_chart.cursors(), (ChartCursors{2'000, 6'000}));
}

TEST_F(ChartCursorTest, ARangeWithASessionStoreShowsTheStatisticsTable) {
  VorqTelemetrySession session;
  session.channels = {{.id = std::string(channel_id::kTargetRpm),
                       .label = "RPM objetivo",
                       .valueType = "int64",
                       .unit = "rpm",
                       .audience = "basic",
                       .enumValues = {}}};
  session.samples = VorqSampleTable(1);
  for (std::int64_t i = 0; i <= 300; ++i) {
    const VorqValue value = VorqValue::ofInteger(8'000 + i * 10);
    // Each step i stores 8 000 + 10 i, mirroring the chart's target curve.
    session.samples.append(i * 100'000, i, &value);
  }
  _chart.setStatisticsStore(std::make_shared<const analysis::SessionColumnStore>(session));
  auto* table = find<QTableWidget>("rpm-range-statistics");
  const int heightWithoutTable = _chart.cursorPanelHeight();
  click(1'000);
  EXPECT_TRUE(table->isHidden());
  // The table shows only once both cursors are set, with one row per shown curve.
  click(3'000);
  ASSERT_FALSE(table->isHidden());
  EXPECT_GT(_chart.cursorPanelHeight(), heightWithoutTable);
  ASSERT_EQ(table->rowCount(), 3);
  // Target over 1 to 3 s: 8 100 to 8 300 RPM.
  EXPECT_EQ(table->item(0, 0)->text(), "RPM objetivo");
  // 1 s (i = 10) reads 8 100 and 3 s (i = 30) reads 8 300; the mean over the 21 samples is 8 200
  // and the spread is 200.
  EXPECT_EQ(table->item(0, 1)->text(), "8100 rpm");
  EXPECT_EQ(table->item(0, 2)->text(), "8300 rpm");
  EXPECT_EQ(table->item(0, 3)->text(), "8200.0 rpm");
  EXPECT_EQ(table->item(0, 6)->text(), "200 rpm");

  // Hiding a curve drops its row; clearing the cursors hides the table.
  QTest::mouseClick(legendItem("rpm-legend-optical"), Qt::LeftButton);
  // Hiding optical drops its row, taking the count from 3 to 2.
  EXPECT_EQ(table->rowCount(), 2);
  QTest::keyClick(canvas(), Qt::Key_Escape);
  EXPECT_TRUE(table->isHidden());
  // Once the table is hidden, the cursor panel returns to its earlier height.
  EXPECT_EQ(_chart.cursorPanelHeight(), heightWithoutTable);
}

}  // namespace
}  // namespace vorq
