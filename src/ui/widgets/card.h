#pragma once

#include <QFrame>

class QVBoxLayout;

// A rounded surface that groups one section of a screen (a selector, the connection bar, a
// chart). Its look comes from the application style sheet; it has no outer margin, so the
// layout that holds cards decides the gaps between them.

namespace vorq {

class Card : public QFrame {
  Q_OBJECT

 public:
  explicit Card(QWidget* parent = nullptr);

  // Gives the card a column layout with the standard inner padding (or `padding`) and
  // `spacing` between its items, and returns it. Replaces nothing: call it once.
  QVBoxLayout* setColumnLayout(int padding = -1, int spacing = 12);
};

}  // namespace vorq
