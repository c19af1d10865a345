#pragma once

#include <QColor>

namespace vorq {

// White at `opacity` (0 to 1): the charts draw their grid, axes and labels in it over the
// dark plot, fainter the less they should catch the eye.
inline QColor white(double opacity) {
  QColor color(Qt::white);
  color.setAlphaF(static_cast<float>(opacity));
  return color;
}

}  // namespace vorq
