#pragma once

#include <QDialog>

class QPushButton;

// The modal about box: the program's name, version and legal line, no icon, and the two
// standard actions, viewing the licences of the components it uses and closing. Like every
// text the toolkit itself supplies, the buttons and the licence page speak US English.

namespace vorq {

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  // Opens a box over `parent` and returns it; it deletes itself once closed.
  static AboutBox* showOver(QWidget* parent);

  [[nodiscard]] QPushButton* licencesButton() const { return _licencesButton; }
  [[nodiscard]] QPushButton* closeButton() const { return _closeButton; }

 private:
  void _showLicences();

  QPushButton* _licencesButton;
  QPushButton* _closeButton;
};

}  // namespace vorq
