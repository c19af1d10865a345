#pragma once

#include <QString>
#include <QWidget>

// One line of text that changes often, like a running clock. Unlike a label, changing the text
// only repaints the line: its height is fixed by its font and its width is whatever the layout
// gives it, so there is nothing to ask the layout for, and the screen around it is not laid out
// again ten times a second. Text that does not fit ends in an ellipsis.

namespace vorq {

class OneLineText : public QWidget {
  Q_OBJECT

 public:
  explicit OneLineText(QWidget* parent = nullptr);

  void setText(const QString& text);
  [[nodiscard]] QString text() const { return _text; }
  // The text as drawn at the current width: whole, or cut with "…".
  [[nodiscard]] QString displayedText() const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString _text;
};

}  // namespace vorq
