#pragma once

#include <QWidget>

// A slim row across the window while a .vorq file is read in the background: the largest
// files take seconds, and a busy cursor alone is easy to miss (and absent on touch screens).

namespace vorq {

class FileOpeningBar : public QWidget {
  Q_OBJECT

 public:
  explicit FileOpeningBar(QWidget* parent = nullptr);
};

}  // namespace vorq
