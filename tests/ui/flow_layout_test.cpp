/*
 * Checks that FlowLayout places items left to right with a fixed gap and wraps to a new row when
 * the next item would pass the given width. Each test reads heightForWidth, applies setGeometry,
 * then compares widget positions, so every expected point is a multiple of the 110 and 48 pixel
 * steps.
 */
#include "ui/flow_layout.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

namespace vorq {
namespace {

// Five 100 x 40 boxes, 10 apart in a row and 8 between rows.
class FlowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flow = new FlowLayout(&container, 10, 8);
    for (int index = 0; index < 5; ++index) {
      auto* box = new QWidget(&container);
      box->setFixedSize(100, 40);
      flow->addWidget(box);
      boxes.append(box);
    }
  }

  QWidget container;
  FlowLayout* flow = nullptr;
  QList<QWidget*> boxes;
};

TEST_F(FlowLayoutTest, WrapsAtTheGivenWidth) {
  struct Case {
    int width;
    int height;
    QList<QPoint> positions;
  };
  // A step is box plus gap: 110 across and 48 down. At 319 the third box would end at 320, so rows
  // hold two and the height is 2 × 48 + 40 = 136. At 60 the five rows give 4 × 48 + 40 = 232.
  const QList<Case> cases{
      // Three fit exactly in 320; the fourth starts a row.
      {320, 88, {{0, 0}, {110, 0}, {220, 0}, {0, 48}, {110, 48}}},
      {319, 136, {{0, 0}, {110, 0}, {0, 48}, {110, 48}, {0, 96}}},
      {1000, 40, {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {440, 0}}},
      // Narrower than one box: one per row, never two on a row.
      {60, 232, {{0, 0}, {0, 48}, {0, 96}, {0, 144}, {0, 192}}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(flow->heightForWidth(test.width), test.height) << "width " << test.width;
    flow->setGeometry(QRect(0, 0, test.width, test.height));
    for (int index = 0; index < boxes.size(); ++index) {
      EXPECT_EQ(boxes[index]->pos(), test.positions[index]) << "width " << test.width << ", box " << index;
    }
  }
}

TEST_F(FlowLayoutTest, HiddenItemsTakeNoPlace) {
  boxes[0]->hide();
  boxes[1]->hide();
  EXPECT_EQ(flow->heightForWidth(320), 40);
  flow->setGeometry(QRect(0, 0, 320, 40));
  EXPECT_EQ(boxes[2]->pos(), QPoint(0, 0));
  EXPECT_EQ(boxes[4]->pos(), QPoint(220, 0));
}

TEST_F(FlowLayoutTest, CentresItemsOfARowWhenAsked) {
  // The 60-high box sets the first row's height, so box 0 sits (60 − 40) / 2 = 10 down and the
  // second row starts at 60 + 8 = 68.
  boxes[1]->setFixedSize(100, 60);
  flow->setRowAlignment(Qt::AlignVCenter);
  flow->setGeometry(QRect(0, 0, 320, flow->heightForWidth(320)));
  EXPECT_EQ(boxes[0]->pos(), QPoint(0, 10));
  EXPECT_EQ(boxes[1]->pos(), QPoint(110, 0));
  EXPECT_EQ(boxes[3]->pos(), QPoint(0, 68));
}

TEST_F(FlowLayoutTest, ParentLayoutGivesItTheHeightItsWidthNeeds) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  container.setParent(&window);
  column->addWidget(&container);
  column->addStretch(1);
  window.resize(320, 600);
  window.show();
  column->activate();
  EXPECT_EQ(container.height(), 88);
  window.resize(1000, 600);
  column->activate();
  EXPECT_EQ(container.height(), 40);
  // A Qt parent deletes its children, and container is the fixture's own member, so it must leave
  // the window before the window is destroyed.
  container.setParent(nullptr);
}

}  // namespace
}  // namespace vorq
