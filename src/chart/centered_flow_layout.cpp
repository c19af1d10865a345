/*
 * A Qt layout that wraps its items into centred lines. setGeometry and heightForWidth share one
 * pass, _arrange, which places items only when asked to, so the height reported for a width
 * matches the placement. The layout holds the items it is given and deletes them when it is
 * destroyed.
 */
#include "chart/centered_flow_layout.h"

#include <algorithm>

#include <QWidget>

namespace vorq {

CenteredFlowLayout::CenteredFlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QLayout(parent), _horizontalSpacing(horizontalSpacing), _verticalSpacing(verticalSpacing) {
  setContentsMargins(0, 0, 0, 0);
}

CenteredFlowLayout::~CenteredFlowLayout() {
  // takeAt(0) returns nullptr once the list is empty, which ends the loop.
  while (QLayoutItem* item = takeAt(0)) {
    delete item;
  }
}

void CenteredFlowLayout::addItem(QLayoutItem* item) {
  _items.append(item);
}

QLayoutItem* CenteredFlowLayout::itemAt(int index) const {
  return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* CenteredFlowLayout::takeAt(int index) {
  return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int CenteredFlowLayout::heightForWidth(int width) const {
  // Zero height, since only the width matters for measuring.
  return _arrange(QRect(0, 0, width, 0), false);
}

QSize CenteredFlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : _items) {
    // Spacing goes only between items, so three 20-wide items with spacing 4 give 68.
    if (width > 0) {
      width += _horizontalSpacing;
    }
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize CenteredFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : _items) {
    // The largest minimum width and height among the items, since wrapping can put each item on a
    // line of its own.
    size = size.expandedTo(item->minimumSize());
  }
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void CenteredFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  _arrange(rect, true);
}

int CenteredFlowLayout::_arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int top = area.top();
  qsizetype lineStart = 0;
  while (lineStart < _items.size()) {
    // Fill one line with as many items as fit (always at least one).
    int lineWidth = _items[lineStart]->sizeHint().width();
    int lineHeight = _items[lineStart]->sizeHint().height();
    qsizetype lineEnd = lineStart + 1;
    while (lineEnd < _items.size()) {
      const QSize hint = _items[lineEnd]->sizeHint();
      if (lineWidth + _horizontalSpacing + hint.width() > area.width()) {
        break;
      }
      lineWidth += _horizontalSpacing + hint.width();
      lineHeight = std::max(lineHeight, hint.height());
      ++lineEnd;
    }
    if (apply) {
      // Centring: an area of 200 and a line of 120 start at 40; an overlong line starts at the
      // left edge rather than spilling past it.
      int x = area.left() + std::max(0, (area.width() - lineWidth) / 2);
      for (qsizetype i = lineStart; i < lineEnd; ++i) {
        const QSize hint = _items[i]->sizeHint();
        // Items shorter than the line are centred vertically within it.
        _items[i]->setGeometry(QRect(QPoint(x, top + (lineHeight - hint.height()) / 2), hint));
        x += hint.width() + _horizontalSpacing;
      }
    }
    top += lineHeight;
    lineStart = lineEnd;
    // Vertical spacing goes only between lines, not after the last one.
    if (lineStart < _items.size()) {
      top += _verticalSpacing;
    }
  }
  const QMargins margins = contentsMargins();
  // The lines' height plus the margins, the same margins removed at the start.
  return top - area.top() + margins.top() + margins.bottom();
}

}  // namespace vorq
