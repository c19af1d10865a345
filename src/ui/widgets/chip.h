#pragma once

#include <QFrame>
#include <QString>

#include "ui/icons.h"

class QLabel;

// A small outlined badge: an icon tinted with the primary colour and a short text. The header
// shows the chosen source kind in one.

namespace vorq {

class IconLabel;

class Chip : public QFrame {
  Q_OBJECT

 public:
  Chip(IconName iconName, const QString& text, QWidget* parent = nullptr);

  void setIconName(IconName iconName);
  [[nodiscard]] IconName iconName() const { return _iconName; }
  void setText(const QString& text);
  [[nodiscard]] QString text() const;

 private:
  IconName _iconName;
  IconLabel* _icon;
  QLabel* _label;
};

}  // namespace vorq
