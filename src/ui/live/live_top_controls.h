#pragma once

#include <QWidget>

class QBoxLayout;

// The workspace, source and audience selectors at the top of the live workspace: one row,
// with the source selector taking the width left over, once the group is at least 1180 wide;
// below that, stacked, the two small selectors on the left and the source selector full width.

namespace vorq {

class AudienceSelector;
class SourceSelector;
class WorkspaceSelector;

class LiveTopControls : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSingleRowWidth = 1180;

  LiveTopControls(WorkspaceSelector* workspace, SourceSelector* source, AudienceSelector* audience,
                  QWidget* parent = nullptr);

  [[nodiscard]] bool isSingleRow() const { return _singleRow; }
  // As narrow as the stacked arrangement allows, whichever arrangement is on: a row's minimum
  // would otherwise keep the group too wide to ever switch back to the stack.
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _arrange(bool singleRow);

  WorkspaceSelector* _workspace;
  SourceSelector* _source;
  AudienceSelector* _audience;
  QBoxLayout* _layout;
  bool _singleRow = false;
};

}  // namespace vorq
