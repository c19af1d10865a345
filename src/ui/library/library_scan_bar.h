#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The row that shows a scan under way: what it is doing, a progress bar and "Cancelar".
// Hidden while no scan runs.

namespace vorq {

class LibraryScanBar : public QWidget {
  Q_OBJECT

 public:
  explicit LibraryScanBar(QWidget* parent = nullptr);

  // A scan started: the files to read are not known yet.
  void showStarted();
  void showProgress(int done, int total);
  // The user asked to stop: the files in hand are finished first.
  void showCancelling();

  [[nodiscard]] QString text() const;

 signals:
  void cancelRequested();

 private:
  QLabel* _text;
  QProgressBar* _progress;
  QPushButton* _cancel;
};

}  // namespace vorq
