/*
 * Tests a SegmentedControl built with three segments, the third with an icon, that starts on
 * segment 1. Each test drives the control in one of two ways: by simulated mouse clicks on a
 * segment found by its object name, or by setSelectedIndex. A QSignalSpy built with the fixture
 * counts selectionChanged emissions, and expectOnlyChecked checks that exactly one segment is
 * checked and that it matches selectedIndex. Together the tests pin down that picking a new
 * segment emits once, while picking the same segment again, a programmatic change or a click on a
 * disabled control emits nothing.
 */
#include "ui/widgets/segmented_control.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

namespace vorq {
namespace {

class SegmentedControlTest : public ::testing::Test {
 protected:
  // Each segment is given as text, an optional icon and an object name, followed by the start
  // index 1. The fixture is rebuilt for every test, so each one starts on segment 1 with no
  // recorded signals.
  SegmentedControl _control{
      {{QStringLiteral("Básico"), std::nullopt, QStringLiteral("audience-basic-option")},
       {QStringLiteral("Avanzado"), std::nullopt, QStringLiteral("audience-advanced-option")},
       {QStringLiteral("Desarrollo"), IconName::science, QStringLiteral("audience-development-option")}},
      1};
  // Declared after _control because members are built in declaration order, and the spy needs an
  // existing sender to connect to.
  QSignalSpy _changes{&_control, &SegmentedControl::selectionChanged};

  void click(const char* objectName) {
    // The button is looked up among the control's descendants by object name, so the click lands
    // on the same widget a user would press.
    auto* button = _control.findChild<QAbstractButton*>(QString::fromLatin1(objectName));
    // Inside a void helper, ASSERT only returns from click. The failure is still recorded, with
    // the missing name attached.
    ASSERT_NE(button, nullptr) << objectName;
    QTest::mouseClick(button, Qt::LeftButton);
  }

  // Exactly one segment checked, and it is the selected one.
  void expectOnlyChecked(int index) {
    for (int segment = 0; segment < _control.count(); ++segment) {
      EXPECT_EQ(_control.segment(segment)->isChecked(), segment == index) << "segment " << segment;
    }
    EXPECT_EQ(_control.selectedIndex(), index);
  }
};

TEST_F(SegmentedControlTest, StartsWithTheGivenSegmentAndNamesEachSegment) {
  expectOnlyChecked(1);
  EXPECT_EQ(_control.segment(0)->objectName(), QStringLiteral("audience-basic-option"));
  EXPECT_EQ(_control.segment(2)->text(), QStringLiteral("Desarrollo"));
  EXPECT_FALSE(_control.segment(2)->icon().isNull());
}

// With two segments, a start of 7 is clamped to the last index, 1, and a start of -3 to the first,
// 0.
TEST_F(SegmentedControlTest, OutOfRangeStartIsClampedSoOneSegmentIsAlwaysSelected) {
  SegmentedControl high{{{QStringLiteral("A")}, {QStringLiteral("B")}}, 7};
  EXPECT_EQ(high.selectedIndex(), 1);
  EXPECT_TRUE(high.segment(1)->isChecked());
  SegmentedControl low{{{QStringLiteral("A")}, {QStringLiteral("B")}}, -3};
  EXPECT_EQ(low.selectedIndex(), 0);
  EXPECT_TRUE(low.segment(0)->isChecked());
}

TEST_F(SegmentedControlTest, PickingAnotherSegmentReportsItOnce) {
  click("audience-development-option");
  ASSERT_EQ(_changes.count(), 1);
  // takeFirst removes the one recorded emission, and its first argument carries the newly selected
  // index.
  EXPECT_EQ(_changes.takeFirst().at(0).toInt(), 2);
  expectOnlyChecked(2);
}

TEST_F(SegmentedControlTest, PickingTheSelectedSegmentChangesNothing) {
  click("audience-advanced-option");
  // The second click hits the segment that is already selected, so it must neither emit nor
  // uncheck it.
  click("audience-advanced-option");
  EXPECT_EQ(_changes.count(), 0);
  expectOnlyChecked(1);
}

TEST_F(SegmentedControlTest, SettingTheSelectionFromStateIsSilent) {
  _control.setSelectedIndex(0);
  expectOnlyChecked(0);
  _control.setSelectedIndex(3);   // out of range: ignored
  _control.setSelectedIndex(-1);  // out of range: ignored
  expectOnlyChecked(0);
  EXPECT_EQ(_changes.count(), 0);
  // The user can still pick the segment that was selected before the state changed.
  click("audience-advanced-option");
  ASSERT_EQ(_changes.count(), 1);
  // Index 1 is reported as a change because setSelectedIndex(0) moved the control's stored
  // selection, even though no signal was sent then.
  EXPECT_EQ(_changes.takeFirst().at(0).toInt(), 1);
}

TEST_F(SegmentedControlTest, ADisabledControlIgnoresPicks) {
  _control.setEnabled(false);
  // Disabling the control disables each segment button, which is why the click below records no
  // signal.
  for (int segment = 0; segment < _control.count(); ++segment) EXPECT_FALSE(_control.segment(segment)->isEnabled());
  click("audience-basic-option");
  EXPECT_EQ(_changes.count(), 0);
  expectOnlyChecked(1);
}

}  // namespace
}  // namespace vorq
