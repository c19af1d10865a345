#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "ui/icons.h"

class QAbstractButton;
class QButtonGroup;

// A single-choice row of joined segments (source kind, workspace, audience). Exactly one segment
// is selected at all times. The screen sets the selection from its state without hearing back;
// only a user's pick of a different segment is reported.

namespace vorq {

struct SegmentOption {
  QString text{};
  std::optional<IconName> icon{};
  QString objectName{};  // the segment button's fixed identifier, e.g. "workspace-live-option"
};

class SegmentedControl : public QWidget {
  Q_OBJECT

 public:
  // `options` must not be empty; `selectedIndex` is clamped into range.
  explicit SegmentedControl(const QList<SegmentOption>& options, int selectedIndex = 0, QWidget* parent = nullptr);

  [[nodiscard]] int count() const;
  [[nodiscard]] int selectedIndex() const { return _selectedIndex; }
  // Selects a segment without emitting selectionChanged; an index out of range is ignored.
  void setSelectedIndex(int index);
  [[nodiscard]] QAbstractButton* segment(int index) const;

 signals:
  // The user picked a segment other than the selected one.
  void selectionChanged(int index);

 private:
  void _onSegmentClicked(int index);

  QButtonGroup* _group;
  int _selectedIndex = 0;
};

}  // namespace vorq
