#pragma once

#include <QDialog>

class QListWidget;
class QPlainTextEdit;

// The licence page: the components on the left, the selected one's licence text on the right.

namespace vorq {

class LicencesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LicencesDialog(QWidget* parent = nullptr);

  // Opens a page over `parent` and returns it; it deletes itself once closed.
  static LicencesDialog* showOver(QWidget* parent);

  [[nodiscard]] QListWidget* components() const { return _components; }
  [[nodiscard]] QPlainTextEdit* text() const { return _text; }

 private:
  QListWidget* _components;
  QPlainTextEdit* _text;
};

}  // namespace vorq
