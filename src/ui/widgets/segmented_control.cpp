/*
 * Builds one checkable QToolButton per option in a gapless row and adds each to an exclusive
 * QButtonGroup, with group ids equal to option indices. _selectedIndex mirrors the checked button.
 * setSelectedIndex changes both without signalling, while the group's idClicked goes through
 * _onSegmentClicked, which emits selectionChanged only when the index differs. Each button carries
 * a "segment" property naming its place in the row.
 */
#include "ui/widgets/segmented_control.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

#include "ui/theme.h"

namespace vorq {
namespace {

// Tells the style sheet which corners of a segment are rounded.
QString segmentPosition(qsizetype index, qsizetype count) {
  // Count is checked first, so a single option is "only" rather than "first". Three options give
  // first, middle and last.
  if (count == 1) return QStringLiteral("only");
  if (index == 0) return QStringLiteral("first");
  if (index == count - 1) return QStringLiteral("last");
  return QStringLiteral("middle");
}

}  // namespace

SegmentedControl::SegmentedControl(const QList<SegmentOption>& options, int selectedIndex, QWidget* parent)
    : QWidget(parent), _group(new QButtonGroup(this)) {
  Q_ASSERT(!options.isEmpty());
  _group->setExclusive(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  const ColorScheme& colors = Theme::colors();
  // Icons get one tint while their segment is checked and another while it is disabled.
  const IconTints tints{
      .normal = colors.onSurface, .checked = colors.onSecondaryContainer, .disabled = colors.disabledContent};
  for (qsizetype index = 0; index < options.size(); ++index) {
    const SegmentOption& option = options[index];
    auto* button = new QToolButton(this);
    button->setText(option.text);
    button->setObjectName(option.objectName);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumHeight(Theme::kButtonMinHeight);
    button->setProperty("segment", segmentPosition(index, options.size()));
    if (option.icon) {
      button->setIcon(icon(*option.icon, tints));
      button->setIconSize(QSize(18, 18));
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // The id is the option's index, which count(), segment() and the clicked id all rely on.
    _group->addButton(button, static_cast<int>(index));
    row->addWidget(button);
  }
  // For example, with three options, 5 selects index 2 and -1 selects index 0.
  _selectedIndex = std::clamp(selectedIndex, 0, count() - 1);
  _group->button(_selectedIndex)->setChecked(true);
  // A click on the selected segment leaves the exclusive group unchanged and is ignored below.
  connect(_group, &QButtonGroup::idClicked, this, &SegmentedControl::_onSegmentClicked);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int SegmentedControl::count() const {
  return static_cast<int>(_group->buttons().size());
}

void SegmentedControl::setSelectedIndex(int index) {
  if (index < 0 || index >= count()) return;
  _selectedIndex = index;
  _group->button(index)->setChecked(true);
}

QAbstractButton* SegmentedControl::segment(int index) const {
  return _group->button(index);
}

void SegmentedControl::_onSegmentClicked(int index) {
  if (index == _selectedIndex) return;
  _selectedIndex = index;
  emit selectionChanged(index);
}

}  // namespace vorq
