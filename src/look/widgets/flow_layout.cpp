/*
 * Places its items left to right and starts a new row when the next item would pass the available
 * width. `_arrange` is the one pass behind both `heightForWidth` and `setGeometry`: it measures,
 * and it moves items only when asked, so the height reported for a width is the height the
 * placement then uses. The layout owns the items handed to `addItem` and deletes them when it is
 * destroyed. Hidden items (those whose `isEmpty()` is true) are skipped in every size and
 * placement, so they take up no space and add no spacing.
 */
#include "look/widgets/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace vorq {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), _horizontalSpacing(horizontalSpacing), _verticalSpacing(verticalSpacing) {
  // Margins start at zero. Any set later are still counted by every size computation below.
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::setHorizontalSpacing(int spacing) {
  _horizontalSpacing = spacing;
  // Makes the parent lay out again with the new spacing.
  invalidate();
}

void FlowLayout::setVerticalSpacing(int spacing) {
  _verticalSpacing = spacing;
  invalidate();
}

void FlowLayout::setRowAlignment(Qt::Alignment alignment) {
  // Keeps only the vertical bits and AlignHCenter, so a request such as AlignRight is dropped and
  // rows stay left-aligned.
  _rowAlignment = alignment & (Qt::AlignVertical_Mask | Qt::AlignHCenter);
  invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
  _items.append(item);
}

int FlowLayout::count() const {
  return static_cast<int>(_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  // An out-of-range index gives nullptr, which is how Qt callers learn that the items have run
  // out.
  return index >= 0 && index < count() ? _items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  return index >= 0 && index < count() ? _items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
  // Asks for no extra space in either direction; the size hints and heightForWidth decide the
  // size.
  return {};
}

bool FlowLayout::hasHeightForWidth() const {
  return true;
}

int FlowLayout::heightForWidth(int width) const {
  // Measures only: the rectangle's height is ignored and no item moves.
  return _arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
  // As narrow as the widest item: everything else can wrap.
  QSize size;
  for (const QLayoutItem* item : _items) {
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  }
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
  // Preferably everything on one row.
  int width = 0;
  int height = 0;
  int visible = 0;
  for (const QLayoutItem* item : _items) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    width += hint.width();
    height = std::max(height, hint.height());
    ++visible;
  }
  // Spacing falls only between visible items. For example, three items 100 wide with spacing 12
  // give 324.
  width += std::max(visible - 1, 0) * _horizontalSpacing;
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  _arrange(rect, true);
}

int FlowLayout::_arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  // A rectangle narrower than its margins is treated as zero width, so every item gets a row of
  // its own.
  const int available = std::max(area.width(), 0);

  struct Placed {
    QLayoutItem* item;
    QSize size;
  };
  QList<Placed> row;
  int y = area.y();
  int rowWidth = 0;
  int rowHeight = 0;

  // Places the pending row when `apply` is set. It advances `y` by the row height plus the
  // vertical spacing in either mode, so measuring and placing reach the same height.
  const auto flushRow = [&] {
    if (row.isEmpty()) return;
    if (apply) {
      int x = area.x();
      // Centres the row in the leftover width. For example, 400 available and a row 324 wide start
      // 38 pixels in.
      if (_rowAlignment.testFlag(Qt::AlignHCenter)) x += std::max(0, (available - rowWidth) / 2);
      for (const Placed& placed : row) {
        int top = y;
        if (_rowAlignment.testFlag(Qt::AlignVCenter)) top += (rowHeight - placed.size.height()) / 2;
        if (_rowAlignment.testFlag(Qt::AlignBottom)) top += rowHeight - placed.size.height();
        placed.item->setGeometry(QRect(QPoint(x, top), placed.size));
        x += placed.size.width() + _horizontalSpacing;
      }
    }
    y += rowHeight + _verticalSpacing;
    row.clear();
    rowWidth = 0;
    rowHeight = 0;
  };

  for (QLayoutItem* item : _items) {
    if (item->isEmpty()) continue;
    QSize size = item->sizeHint();
    // An item wider than the whole area gets a row of its own, narrowed as far as it allows.
    size.setWidth(std::max(std::min(size.width(), available), item->minimumSize().width()));
    // The height is recomputed for the possibly narrowed width, so a wrapped label reports its
    // taller height.
    if (item->hasHeightForWidth()) size.setHeight(item->heightForWidth(size.width()));
    const int widthWithItem = row.isEmpty() ? size.width() : rowWidth + _horizontalSpacing + size.width();
    // Wraps only when the row already holds an item, so an oversized item still lands on a row,
    // alone.
    if (!row.isEmpty() && widthWithItem > available) flushRow();
    rowWidth = row.isEmpty() ? size.width() : rowWidth + _horizontalSpacing + size.width();
    rowHeight = std::max(rowHeight, size.height());
    row.append({item, size});
  }
  // Worked out before the last flush, because flushing moves `y`; it tells an empty layout apart
  // from one that placed items.
  const bool anyRow = !row.isEmpty() || y > area.y();
  flushRow();
  // Drops the spacing added after the last row. For example, rows 40 and 30 tall with spacing 12
  // end at y = 94, so 82 is used.
  const int used = anyRow ? y - _verticalSpacing - area.y() : 0;
  const QMargins margins = contentsMargins();
  return used + margins.top() + margins.bottom();
}

}  // namespace vorq
