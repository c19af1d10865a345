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

#include "chart/widgets/chart_legend_item.h"
#include "chart/widgets/rpm_chart_canvas.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "chart_test_support.h"

namespace vorq {
namespace {

using testing::chartSample;
using Samples = std::shared_ptr<const RpmChartSeries>;

Samples sampleList(RpmChartSeries samples) {
  return std::make_shared<const RpmChartSeries>(std::move(samples));
}

class ScrollableRpmChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _chart.resize(800, 420);
    _chart.setSamples(sampleList(testing::flatSamples(300, 0, 30'000, 9'000)));
    _chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&_chart));
  }

  template <typename T>
  T* find(const char* name) {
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
  QTest::mouseClick(zoomOut(), Qt::LeftButton);
  expectState({1, "1×", false, true, false});
}

TEST_F(ScrollableRpmChartTest, ZoomButtonsShowTheOwnersIconsOrAShortText) {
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
  EXPECT_EQ(canvas()->width(), viewport->width());
  EXPECT_EQ(scrollBar()->maximum(), 0);
  EXPECT_FALSE(scrollBar()->isVisible());
  clickZoomIn(2);
  EXPECT_TRUE(scrollBar()->isVisible());
  EXPECT_EQ(canvas()->width(), 4 * viewport->width());
  EXPECT_EQ(canvas()->height(), viewport->height());
  EXPECT_EQ(scrollBar()->maximum(), 3 * viewport->width());
}

TEST_F(ScrollableRpmChartTest, ZoomKeepsTheViewAtTheSameFractionOfTheTimeRange) {
  clickZoomIn(1);
  EXPECT_EQ(scrollBar()->value(), 0);  // from offset 0 the view stays at the start

  scrollBar()->setValue(scrollBar()->maximum());
  clickZoomIn(1);
  EXPECT_EQ(_chart.zoom(), 4);
  EXPECT_EQ(scrollBar()->value(), scrollBar()->maximum());  // the end stays the end

  scrollBar()->setValue(scrollBar()->maximum() / 3);
  const double fraction = static_cast<double>(scrollBar()->value()) / scrollBar()->maximum();
  QTest::mouseClick(zoomOut(), Qt::LeftButton);
  settle();
  EXPECT_EQ(_chart.zoom(), 2);
  EXPECT_NEAR(scrollBar()->value(), fraction * scrollBar()->maximum(), 1.0);
}

TEST_F(ScrollableRpmChartTest, LiveChartFollowsTheNewestSamplesUntilTheUserScrollsBack) {
  _chart.setFollowLatest(true);
  clickZoomIn(1);
  const int end = scrollBar()->maximum();

  scrollBar()->setValue(end - 47);
  _chart.setSamples(sampleList(testing::flatSamples(301, 0, 30'100, 9'000)));
  settle();
  EXPECT_EQ(scrollBar()->value(), end);

  scrollBar()->setValue(end - 48);
  _chart.setSamples(sampleList(testing::flatSamples(302, 0, 30'200, 9'000)));
  settle();
  EXPECT_EQ(scrollBar()->value(), end - 48);
}

TEST_F(ScrollableRpmChartTest, ViewerChartNeverScrollsByItself) {
  _chart.setFollowLatest(false);
  clickZoomIn(1);
  scrollBar()->setValue(scrollBar()->maximum() - 10);
  const int before = scrollBar()->value();
  _chart.setSamples(sampleList(testing::flatSamples(50, 0, 5'000, 1'000)));
  settle();
  EXPECT_EQ(scrollBar()->value(), before);
}

TEST_F(ScrollableRpmChartTest, LegendTogglesCurvesAndRescalesTheAxis) {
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
  EXPECT_EQ(_chart.curveVisibility(), (RpmCurveVisibility{false, true, false}));
}

TEST_F(ScrollableRpmChartTest, HiddenLegendItemsAreFaded) {
  ChartLegendItem* target = legendItem("rpm-legend-target");
  // The swatch sits 5 px in, centred vertically.
  const QPoint swatch(5 + 9, target->height() / 2);
  EXPECT_EQ(target->grab().toImage().pixelColor(swatch), rpmCurveColor(RpmCurve::target));
  QTest::mouseClick(target, Qt::LeftButton);
  EXPECT_NE(target->grab().toImage().pixelColor(swatch), rpmCurveColor(RpmCurve::target));
  QTest::mouseClick(target, Qt::LeftButton);
  EXPECT_EQ(target->grab().toImage().pixelColor(swatch), rpmCurveColor(RpmCurve::target));
}

TEST_F(ScrollableRpmChartTest, LegendItemsAreAnnouncedAsButtonsSayingWhatAClickDoes) {
  struct Item {
    const char* key;
    const char* label;
  };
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
  EXPECT_EQ(_chart.curveVisibility(), (RpmCurveVisibility{false, false, false}));
}

TEST_F(ScrollableRpmChartTest, PointerMovesSetTheReadOutPositionAndLeavingClearsIt) {
  RpmChartCanvas* area = canvas();
  EXPECT_EQ(area->cursor().shape(), Qt::CrossCursor);
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 120), area->mapToGlobal(QPointF(300, 120)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(area, &move);
  ASSERT_TRUE(_chart.hoverPosition());
  EXPECT_EQ(*_chart.hoverPosition(), QPointF(300, 120));

  const QImage hovered = area->grab().toImage();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area, &leave);
  EXPECT_FALSE(_chart.hoverPosition());
  EXPECT_NE(area->grab().toImage(), hovered);
}

}  // namespace
}  // namespace vorq
