#pragma once

#include <QIcon>
#include <QWidget>

// A non-interactive icon of a fixed logical size (status icons, the empty-state picture, the
// icon of a chip). It paints the icon itself, so it stays sharp at any device pixel ratio and
// follows the enabled state.

namespace vorq {

class IconLabel : public QWidget {
  Q_OBJECT

 public:
  explicit IconLabel(int size, QWidget* parent = nullptr);
  IconLabel(const QIcon& icon, int size, QWidget* parent = nullptr);

  void setIcon(const QIcon& icon);
  [[nodiscard]] QIcon icon() const { return _icon; }
  void setIconSize(int size);
  [[nodiscard]] int iconSize() const { return _size; }

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon _icon;
  int _size;
};

}  // namespace vorq
