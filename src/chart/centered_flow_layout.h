#pragma once

#include <QLayout>
#include <QList>

namespace vorq {

// Lays its items out side by side, each line centred, wrapping onto further lines when the
// width runs out.
class CenteredFlowLayout final : public QLayout {
 public:
  CenteredFlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);
  ~CenteredFlowLayout() override;

  void addItem(QLayoutItem* item) override;
  [[nodiscard]] int count() const override { return static_cast<int>(_items.size()); }
  [[nodiscard]] QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items (when `apply`) and returns the height they take.
  int _arrange(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> _items;
  int _horizontalSpacing;
  int _verticalSpacing;
};

}  // namespace vorq
