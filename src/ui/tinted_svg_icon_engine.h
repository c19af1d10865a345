#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

#include "ui/icons.h"

namespace vorq {

// Draws one SVG file as a single-colour silhouette. Pixmaps are rendered on demand at the exact
// pixel size asked for (logical size times the device pixel ratio) and kept in QPixmapCache.
class TintedSvgIconEngine : public QIconEngine {
 public:
  TintedSvgIconEngine(QString svgPath, IconTints tints);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  [[nodiscard]] QIconEngine* clone() const override;
  [[nodiscard]] QString key() const override;

 private:
  [[nodiscard]] QColor _tint(QIcon::Mode mode, QIcon::State state) const;

  QString _svgPath;
  IconTints _tints;
};

}  // namespace vorq
