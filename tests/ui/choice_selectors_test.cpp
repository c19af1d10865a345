/*
 * Tests the two segmented selectors by finding their buttons by object name, clicking them with
 * the mouse and checking each label, the mode that results and what the modeChosen signal reports.
 * A click that changes the mode reports it once; clicking the segment already selected, or setting
 * the mode from code with setMode, reports nothing. Each test connects a lambda that records every
 * report, so a count or a list tells how many reports went out and in what order.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <vector>

#include "ui/widgets/audience_selector.h"
#include "ui/widgets/workspace_selector.h"

namespace vorq {
namespace {

// Returns nullptr when no button child has that object name.
QAbstractButton* option(QWidget& selector, const char* objectName) {
  return selector.findChild<QAbstractButton*>(QString::fromLatin1(objectName));
}

struct WorkspaceOption {
  const char* objectName;
  const char* text;
  WorkspaceMode mode;
};

// Clicking each segment twice checks both sides: the first click changes the mode and reports it,
// the second finds it already selected and the count stays at 1.
TEST(WorkspaceSelectorTest, EachSegmentNamesItsModeAndReportsOnlyUserChoices) {
  WorkspaceSelector selector;
  EXPECT_EQ(selector.objectName(), QStringLiteral("workspace-selector"));
  std::vector<WorkspaceMode> chosen;
  QObject::connect(&selector, &WorkspaceSelector::modeChosen,
                   [&chosen](WorkspaceMode mode) { chosen.push_back(mode); });

  for (const WorkspaceOption& row :
       {WorkspaceOption{"workspace-viewer-option", "Visualizador de vuelos", WorkspaceMode::viewer},
        WorkspaceOption{"workspace-live-option", "Telemetría en vivo", WorkspaceMode::live}}) {
    SCOPED_TRACE(row.objectName);
    QAbstractButton* segment = option(selector, row.objectName);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->text(), QString::fromUtf8(row.text));
    chosen.clear();
    QTest::mouseClick(segment, Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector<WorkspaceMode>{row.mode});
    EXPECT_EQ(selector.mode(), row.mode);
    // The selected segment again: nothing to report.
    QTest::mouseClick(segment, Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 1U);
  }
}

// setMode checks the matching segment and unchecks the other without emitting modeChosen, so state
// pushed into the selector is not echoed back as a user choice.
TEST(WorkspaceSelectorTest, SettingTheModeFromStateIsSilent) {
  WorkspaceSelector selector;
  int reports = 0;
  QObject::connect(&selector, &WorkspaceSelector::modeChosen, [&reports] { ++reports; });
  selector.setMode(WorkspaceMode::viewer);
  EXPECT_TRUE(option(selector, "workspace-viewer-option")->isChecked());
  EXPECT_FALSE(option(selector, "workspace-live-option")->isChecked());
  EXPECT_EQ(reports, 0);
}

struct AudienceOption {
  const char* objectName;
  const char* text;
  AudienceMode mode;
};

// Basic starts checked, and the rows run development, advanced, basic, so every click, the last
// included, changes the mode and must report exactly that one mode.
TEST(AudienceSelectorTest, EachSegmentNamesItsLevelAndReportsOnlyUserChoices) {
  AudienceSelector selector;
  EXPECT_TRUE(option(selector, "audience-basic-option")->isChecked());
  std::vector<AudienceMode> chosen;
  QObject::connect(&selector, &AudienceSelector::modeChosen, [&chosen](AudienceMode mode) { chosen.push_back(mode); });

  for (const AudienceOption& row :
       {AudienceOption{"audience-development-option", "Desarrollo", AudienceMode::development},
        AudienceOption{"audience-advanced-option", "Avanzado", AudienceMode::advanced},
        AudienceOption{"audience-basic-option", "Básico", AudienceMode::basic}}) {
    SCOPED_TRACE(row.objectName);
    QAbstractButton* segment = option(selector, row.objectName);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->text(), QString::fromUtf8(row.text));
    chosen.clear();
    QTest::mouseClick(segment, Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector<AudienceMode>{row.mode});
    EXPECT_EQ(selector.mode(), row.mode);
  }

  // After the clicks, setting development from code must tick its segment while adding nothing to
  // the reports.
  chosen.clear();
  selector.setMode(AudienceMode::development);
  EXPECT_TRUE(option(selector, "audience-development-option")->isChecked());
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
}  // namespace vorq
