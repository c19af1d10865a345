#include "ui/live/live_top_controls.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <algorithm>

#include "ui/live/source_selector.h"
#include "ui/widgets/audience_selector.h"
#include "ui/widgets/workspace_selector.h"

namespace vorq {

LiveTopControls::LiveTopControls(WorkspaceSelector* workspace, SourceSelector* source, AudienceSelector* audience,
                                 QWidget* parent)
    : QWidget(parent),
      _workspace(workspace),
      _source(source),
      _audience(audience),
      _layout(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
  setObjectName(QStringLiteral("live-top-controls"));
  _layout->setContentsMargins(0, 0, 0, 0);
  _layout->setSpacing(12);
  _layout->setSizeConstraint(QLayout::SetNoConstraint);
  _layout->addWidget(_workspace);
  _layout->addWidget(_source, 1);
  _layout->addWidget(_audience);
  _arrange(false);
}

QSize LiveTopControls::minimumSizeHint() const {
  int width = 0;
  for (const QWidget* part : {static_cast<const QWidget*>(_workspace), static_cast<const QWidget*>(_source),
                              static_cast<const QWidget*>(_audience)}) {
    width = std::max(width, part->minimumSizeHint().width());
  }
  return {width, _layout->minimumSize().height()};
}

void LiveTopControls::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool singleRow = event->size().width() >= kSingleRowWidth;
  if (singleRow != _singleRow) _arrange(singleRow);
}

void LiveTopControls::_arrange(bool singleRow) {
  _singleRow = singleRow;
  // The same three widgets in the same layout: only the direction and alignments change, so
  // switching keeps focus and state.
  _layout->setDirection(singleRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  const Qt::Alignment edge = singleRow ? Qt::AlignTop : Qt::AlignLeft;
  _layout->setAlignment(_workspace, edge);
  _layout->setAlignment(_source, singleRow ? Qt::AlignTop : Qt::Alignment());
  _layout->setAlignment(_audience, edge);
  // In a column the source selector spans the width; in a row it takes what the others leave.
  _layout->setStretchFactor(_source, singleRow ? 1 : 0);
  _source->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  updateGeometry();
}

}  // namespace vorq
