/*
 * Sizes and clears the image a kept layer draws into: its pixel size is the visible size times the
 * ratio, rounded up, and a buffer of that size is reused.
 */
#include "chart/kept_layer.h"

#include <cmath>

namespace vorq {

QImage& clearedImage(QImage& image, QRectF visible, double devicePixelRatio) {
  const QSize pixels(static_cast<int>(std::ceil(visible.width() * devicePixelRatio)),
                     static_cast<int>(std::ceil(visible.height() * devicePixelRatio)));
  if (image.size() != pixels) {
    image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  }
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace vorq
