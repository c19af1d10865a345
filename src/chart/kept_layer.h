#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace vorq {

// `image` sized for `visible` at `devicePixelRatio` and cleared to transparent; it is only
// reallocated when that size changes.
QImage& clearedImage(QImage& image, QRectF visible, double devicePixelRatio);

// Paints the costly part of a chart frame (grid, labels, curves) for the part of the canvas on
// screen, kept as an image only where that pays. A picture asked for once goes straight onto
// the screen: a live chart gets new samples before every repaint, and drawing each of them into
// an image first would add a clear and a copy of the whole view to every frame. Asked for twice
// in a row (a cursor dragged, the pointer moving over the chart), the picture is drawn into the
// kept image, and every later repaint of it is one image copy until another picture takes its
// place.
template <typename Key>
class KeptLayer {
 public:
  // Paints, in canvas coordinates, everything the key stands for.
  using Draw = std::function<void(QPainter&)>;

  // Paints the picture `key` stands for onto `painter`, whose origin is the canvas's top-left
  // corner, inside `target` (part of `visible`, the canvas on screen).
  void paint(QPainter& painter, const Key& key, QRectF visible, QRectF target, double devicePixelRatio,
             const Draw& draw) {
    if (target.isEmpty()) {
      return;
    }
    const bool paintedJustBefore = _lastKey == key;
    _lastKey = key;
    if (_keptKey != key) {
      if (!paintedJustBefore) {
        painter.save();
        painter.setClipRect(target, Qt::IntersectClip);
        draw(painter);
        painter.restore();
        return;
      }
      QPainter imagePainter(&clearedImage(_image, visible, devicePixelRatio));
      imagePainter.translate(-visible.topLeft());
      draw(imagePainter);
      _keptKey = key;
    }
    const QRectF source((target.topLeft() - visible.topLeft()) * devicePixelRatio, target.size() * devicePixelRatio);
    painter.drawImage(target, _image, source);
  }

  // For keys holding addresses: what was drawn from an object that is gone must not be taken for
  // the picture of a new object at the same address.
  void forget() {
    _lastKey.reset();
    _keptKey.reset();
  }

 private:
  std::optional<Key> _lastKey;
  std::optional<Key> _keptKey;
  QImage _image;
};

}  // namespace vorq
