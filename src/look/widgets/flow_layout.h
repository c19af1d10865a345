#pragma once

#include <QLayout>
#include <QList>

// A layout that places its items left to right and wraps onto further rows when the width runs
// out (metric cards, configuration cells, the parts of the source selector, the chart legend).
// Its height follows its width, so a parent layout or scroll area gives it the rows it needs.

namespace vorq {

class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 12, int verticalSpacing = 12);
  ~FlowLayout() override;
  FlowLayout(const FlowLayout&) = delete;
  FlowLayout& operator=(const FlowLayout&) = delete;

  void setHorizontalSpacing(int spacing);
  [[nodiscard]] int horizontalSpacing() const { return _horizontalSpacing; }
  void setVerticalSpacing(int spacing);
  [[nodiscard]] int verticalSpacing() const { return _verticalSpacing; }
  // Where a row sits across the width: Qt::AlignLeft (the default) or Qt::AlignHCenter; and how
  // items of different heights sit within it: Qt::AlignTop (the default), Qt::AlignVCenter or
  // Qt::AlignBottom.
  void setRowAlignment(Qt::Alignment alignment);

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] int count() const override;
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  [[nodiscard]] Qt::Orientations expandingDirections() const override;
  [[nodiscard]] bool hasHeightForWidth() const override;
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize minimumSize() const override;
  [[nodiscard]] QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in `rect` (moving them only when `apply`) and returns the height used.
  int _arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> _items;
  int _horizontalSpacing;
  int _verticalSpacing;
  Qt::Alignment _rowAlignment = Qt::AlignTop;
};

}  // namespace vorq
