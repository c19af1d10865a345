#include "look/widgets/flow_layout.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

namespace vorq {
namespace {

// Five 100 x 40 boxes, 10 apart in a row and 8 between rows.
class FlowLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _flow = new FlowLayout(&_container, 10, 8);
    for (int index = 0; index < 5; ++index) {
      auto* box = new QWidget(&_container);
      box->setFixedSize(100, 40);
      _flow->addWidget(box);
      _boxes.append(box);
    }
  }

  QWidget _container;
  FlowLayout* _flow = nullptr;
  QList<QWidget*> _boxes;
};

TEST_F(FlowLayoutTest, WrapsAtTheGivenWidth) {
  struct Case {
    int width;
    int height;
    QList<QPoint> positions;
  };
  const QList<Case> cases{
      // Three fit exactly in 320; the fourth starts a row.
      {320, 88, {{0, 0}, {110, 0}, {220, 0}, {0, 48}, {110, 48}}},
      {319, 136, {{0, 0}, {110, 0}, {0, 48}, {110, 48}, {0, 96}}},
      {1000, 40, {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {440, 0}}},
      // Narrower than one box: one per row, never two on a row.
      {60, 232, {{0, 0}, {0, 48}, {0, 96}, {0, 144}, {0, 192}}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(_flow->heightForWidth(test.width), test.height) << "width " << test.width;
    _flow->setGeometry(QRect(0, 0, test.width, test.height));
    for (int index = 0; index < _boxes.size(); ++index) {
      EXPECT_EQ(_boxes[index]->pos(), test.positions[index]) << "width " << test.width << ", box " << index;
    }
  }
}

TEST_F(FlowLayoutTest, HiddenItemsTakeNoPlace) {
  _boxes[0]->hide();
  _boxes[1]->hide();
  EXPECT_EQ(_flow->heightForWidth(320), 40);
  _flow->setGeometry(QRect(0, 0, 320, 40));
  EXPECT_EQ(_boxes[2]->pos(), QPoint(0, 0));
  EXPECT_EQ(_boxes[4]->pos(), QPoint(220, 0));
}

TEST_F(FlowLayoutTest, CentresItemsOfARowWhenAsked) {
  _boxes[1]->setFixedSize(100, 60);
  _flow->setRowAlignment(Qt::AlignVCenter);
  _flow->setGeometry(QRect(0, 0, 320, _flow->heightForWidth(320)));
  EXPECT_EQ(_boxes[0]->pos(), QPoint(0, 10));
  EXPECT_EQ(_boxes[1]->pos(), QPoint(110, 0));
  EXPECT_EQ(_boxes[3]->pos(), QPoint(0, 68));
}

TEST_F(FlowLayoutTest, CentresEachRowAcrossTheWidthWhenAsked) {
  _flow->setRowAlignment(Qt::AlignHCenter);
  struct Case {
    int width;
    QList<QPoint> positions;
  };
  const QList<Case> cases{
      // A full row stays put; the second row, 210 wide, starts at (320 - 210) / 2.
      {320, {{0, 0}, {110, 0}, {220, 0}, {55, 48}, {165, 48}}},
      // Odd space left over: the extra pixel goes to the right.
      {325, {{2, 0}, {112, 0}, {222, 0}, {57, 48}, {167, 48}}},
      {1000, {{230, 0}, {340, 0}, {450, 0}, {560, 0}, {670, 0}}},
      // Narrower than a box: never pushed out to the left.
      {60, {{0, 0}, {0, 48}, {0, 96}, {0, 144}, {0, 192}}},
  };
  for (const Case& test : cases) {
    _flow->setGeometry(QRect(0, 0, test.width, _flow->heightForWidth(test.width)));
    for (int index = 0; index < _boxes.size(); ++index) {
      EXPECT_EQ(_boxes[index]->pos(), test.positions[index]) << "width " << test.width << ", box " << index;
    }
  }
}

TEST_F(FlowLayoutTest, ParentLayoutGivesItTheHeightItsWidthNeeds) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  _container.setParent(&window);
  column->addWidget(&_container);
  column->addStretch(1);
  window.resize(320, 600);
  window.show();
  column->activate();
  EXPECT_EQ(_container.height(), 88);
  window.resize(1000, 600);
  column->activate();
  EXPECT_EQ(_container.height(), 40);
  _container.setParent(nullptr);
}

}  // namespace
}  // namespace vorq
