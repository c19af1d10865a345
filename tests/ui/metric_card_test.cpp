#include "ui/widgets/metric_card.h"

#include <gtest/gtest.h>

#include <QImage>

#include "ui/theme.h"

namespace vorq {
namespace {

// Whether any pixel in the columns [left, right) between rows 8 and 56 differs from the card's
// surface, i.e. whether something was drawn there.
bool hasInk(const QImage& image, int left, int right) {
  const QRgb surface = Theme::colors().surfaceContainer.rgb();
  for (int x = left; x < right; ++x) {
    for (int y = 8; y < 56; ++y) {
      if (image.pixel(x, y) != surface) return true;
    }
  }
  return false;
}

QImage render(MetricCard& card) {
  return card.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(MetricCardTest, ShortTextIsShownWholeAtFullSize) {
  MetricCard card(QStringLiteral("RPM medidas"), QStringLiteral("0"), QStringLiteral("rpm"));
  EXPECT_EQ(card.size(), MetricCard::kSize);
  EXPECT_EQ(card.labelLines(), QStringList{QStringLiteral("RPM medidas")});
  EXPECT_DOUBLE_EQ(card.valueScale(), 1.0);
  EXPECT_EQ(card.accessibleName(), QStringLiteral("RPM medidas 0 rpm"));
  EXPECT_TRUE(card.toolTip().isEmpty());
}

TEST(MetricCardTest, LongLabelIsCutToTwoLinesButNamedInFull) {
  const QString label =
      QStringLiteral("Término proporcional del regulador de velocidad con una descripción demasiado larga");
  MetricCard card(label, QStringLiteral("0.00"), QStringLiteral("DShot"));
  const QStringList lines = card.labelLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
  EXPECT_EQ(card.accessibleName(), label + QStringLiteral(" 0.00 DShot"));
  EXPECT_EQ(card.toolTip(), card.accessibleName());

  // The cut label stays in its three fifths: the gap before the value's part is left blank.
  const QImage image = render(card);
  EXPECT_TRUE(hasInk(image, 12, 110));
  EXPECT_FALSE(hasInk(image, 119, 123));
}

TEST(MetricCardTest, WideValueIsScaledDownWholeAndStaysInsideTheCard) {
  MetricCard card(QStringLiteral("Tramas válidas"), QStringLiteral("0.0"), QStringLiteral("%"));
  EXPECT_DOUBLE_EQ(card.valueScale(), 1.0);

  card.setValue(QStringLiteral("-2147483648"));
  card.setUnit(QStringLiteral("DShot"));
  EXPECT_LT(card.valueScale(), 1.0);
  EXPECT_GT(card.valueScale(), 0.2);
  EXPECT_EQ(card.accessibleName(), QStringLiteral("Tramas válidas -2147483648 DShot"));

  // Nothing is drawn into the right padding, nor over the label's part.
  const QImage image = render(card);
  EXPECT_TRUE(hasInk(image, 140, 198));
  EXPECT_FALSE(hasInk(image, 199, 210));
  EXPECT_FALSE(hasInk(image, 110, 123));
}

TEST(MetricCardTest, SettersUpdateInPlaceAndAnEmptyUnitIsLeftOut) {
  MetricCard card(QStringLiteral("Governor PI"), QStringLiteral("INACTIVO"), QStringLiteral("50 Hz"));
  card.setValue(QStringLiteral("ACTIVO"));
  EXPECT_EQ(card.accessibleName(), QStringLiteral("Governor PI ACTIVO 50 Hz"));
  card.setLabel(QStringLiteral("Polos"));
  card.setUnit(QString());
  EXPECT_EQ(card.accessibleName(), QStringLiteral("Polos ACTIVO"));
  EXPECT_EQ(card.value(), QStringLiteral("ACTIVO"));
}

}  // namespace
}  // namespace vorq
