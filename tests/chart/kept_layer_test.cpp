// When a chart picture is kept as an image: a picture painted once goes straight to the screen,
// the same picture painted again is drawn into the image, and from then on it is only copied.
#include <vector>

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "chart/kept_layer.h"

namespace vorq {
namespace {

constexpr QSize kCanvas{200, 100};
const QRectF kVisible{50, 0, 100, 100};

// Fills the whole canvas with the colour the key names and records where each draw went.
class CountingPicture {
 public:
  QImage paint(KeptLayer<QRgb>& layer, QRgb key, QRectF target = kVisible) {
    QImage screen(kCanvas, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    QPainter painter(&screen);
    layer.paint(painter, key, kVisible, target, 1.0, [&](QPainter& drawn) {
      drawnOnScreen.push_back(drawn.device() == &screen);
      drawn.fillRect(QRectF(QPointF(0, 0), QSizeF(kCanvas)), QColor::fromRgba(key));
    });
    return screen;
  }

  std::vector<bool> drawnOnScreen;
};

int paintedColumns(const QImage& image) {
  int columns = 0;
  for (int x = 0; x < image.width(); ++x) {
    columns += qAlpha(image.pixel(x, 50)) != 0 ? 1 : 0;
  }
  return columns;
}

TEST(KeptLayerTest, APictureIsKeptOnlyOnceItIsAskedForAgain) {
  KeptLayer<QRgb> layer;
  CountingPicture picture;
  const QImage first = picture.paint(layer, 0xFF2080C0);
  const QImage second = picture.paint(layer, 0xFF2080C0);
  const QImage third = picture.paint(layer, 0xFF2080C0);
  // Straight onto the screen, then into the kept image, then not drawn at all.
  EXPECT_EQ(picture.drawnOnScreen, (std::vector<bool>{true, false}));
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, third);

  // A new picture (a live sample) goes straight to the screen and leaves the kept one in place.
  const QImage other = picture.paint(layer, 0xFFC04020);
  EXPECT_NE(other, first);
  const QImage back = picture.paint(layer, 0xFF2080C0);
  EXPECT_EQ(picture.drawnOnScreen, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(back, first);

  // Painted twice, the new picture takes the kept image's place.
  picture.paint(layer, 0xFFC04020);
  picture.paint(layer, 0xFFC04020);
  EXPECT_EQ(picture.drawnOnScreen, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_EQ(picture.paint(layer, 0xFF2080C0), first);
  EXPECT_EQ(picture.drawnOnScreen, (std::vector<bool>{true, false, true, true, false, true}));
}

TEST(KeptLayerTest, EveryWayOfPaintingCoversExactlyTheTarget) {
  // The picture covers the whole canvas, but only the part asked for may reach the screen,
  // whether it is drawn there or copied from the kept image.
  const QRectF target(70, 0, 30, 100);
  KeptLayer<QRgb> layer;
  CountingPicture picture;
  for (const char* way : {"drawn on screen", "drawn into the image", "copied from the image"}) {
    SCOPED_TRACE(way);
    const QImage screen = picture.paint(layer, 0xFF2080C0, target);
    EXPECT_EQ(paintedColumns(screen), 30);
    EXPECT_NE(qAlpha(screen.pixel(70, 50)), 0);
    EXPECT_EQ(qAlpha(screen.pixel(69, 50)), 0);
  }
}

TEST(KeptLayerTest, AForgottenPictureIsDrawnAfresh) {
  // Keys holding an address: a new object at the address of a freed one is a new picture.
  KeptLayer<QRgb> layer;
  CountingPicture picture;
  picture.paint(layer, 0xFF2080C0);
  picture.paint(layer, 0xFF2080C0);
  layer.forget();
  picture.paint(layer, 0xFF2080C0);
  EXPECT_EQ(picture.drawnOnScreen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace vorq
