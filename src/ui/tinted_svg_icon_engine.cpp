/*
 * Renders one SVG file as a single-colour silhouette for QIcon. The constructor fills in any tint
 * left unset, and _tint() picks one tint per mode and state. pixmap() renders a square image at
 * the size asked for and caches it under the path, tint and side. paint() converts the logical
 * rectangle to device pixels, asks pixmap() for that size and centres the result.
 */
#include "ui/tinted_svg_icon_engine.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace vorq {

TintedSvgIconEngine::TintedSvgIconEngine(QString svgPath, IconTints tints)
    : _svgPath(std::move(svgPath)), _tints(tints) {
  // An invalid checked tint falls back to the normal tint. An invalid disabled tint becomes the
  // normal tint at 38 % of its alpha: a normal alpha of 1.0 gives 0.38, and 0.5 gives 0.19.
  if (!_tints.checked.isValid()) _tints.checked = _tints.normal;
  if (!_tints.disabled.isValid()) {
    _tints.disabled = _tints.normal;
    _tints.disabled.setAlphaF(_tints.normal.alphaF() * 0.38F);
  }
}

// Disabled takes priority over the on/off state. Every other mode, Active and Selected included,
// uses the normal or checked tint exactly as Normal does.
QColor TintedSvgIconEngine::_tint(QIcon::Mode mode, QIcon::State state) const {
  if (mode == QIcon::Disabled) return _tints.disabled;
  return state == QIcon::On ? _tints.checked : _tints.normal;
}

// For example, a request of 48 x 32 answers 32 x 32.
QSize TintedSvgIconEngine::actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) {
  // A vector icon fills any square it is given.
  const int side = std::min(size.width(), size.height());
  return {side, side};
}

QPixmap TintedSvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  const QSize square = actualSize(size, mode, state);
  // A side of zero or less yields a null pixmap, and nothing is rendered or cached.
  if (square.isEmpty()) return {};
  const QColor tint = _tint(mode, state);
  // Height is left out of the key because the image is always square. Icons that share a file and
  // a tint share cache entries.
  const QString cacheKey = QStringLiteral("vorq-icon:%1:%2:%3").arg(_svgPath).arg(tint.rgba()).arg(square.width());
  QPixmap cached;
  if (QPixmapCache::find(cacheKey, &cached)) return cached;

  QImage image(square, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    QSvgRenderer renderer(_svgPath);
    renderer.render(&painter, QRectF(QPointF(0, 0), square));
    // Keep the silhouette's coverage, replace its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
  }
  // The inner block ends the painter before the image is converted, so the conversion never
  // happens while the image is still being painted.
  QPixmap result = QPixmap::fromImage(std::move(image));
  QPixmapCache::insert(cacheKey, result);
  return result;
}

void TintedSvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  // A painter without a device is treated as ratio 1.0.
  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
  const int side = std::min(rect.width(), rect.height());
  // Rounded to whole device pixels: a 20 px side at ratio 1.5 asks for 30 pixels, and at ratio
  // 1.25 for 25.
  const int pixels = static_cast<int>(std::lround(side * ratio));
  QPixmap image = pixmap(QSize(pixels, pixels), mode, state);
  // Tagging the pixmap with the ratio makes drawPixmap place it at its logical size instead of at
  // its pixel size.
  image.setDevicePixelRatio(ratio);
  // Centres the square within the rectangle. For example, a 40 x 24 rect at (0, 0) gives side 24
  // and a target starting at x = 8, y = 0.
  const QRect target(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
  painter->drawPixmap(target, image);
}

// The copy carries the path and the tints already resolved by the constructor, so the fallbacks
// are not worked out again.
QIconEngine* TintedSvgIconEngine::clone() const {
  return new TintedSvgIconEngine(*this);
}

QString TintedSvgIconEngine::key() const {
  return QStringLiteral("vorq-tinted-svg");
}

}  // namespace vorq
