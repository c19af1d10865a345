#include "ui/widgets/metric_card.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "ui/theme.h"
#include "ui/widgets/metric_card_rows.h"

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
  EXPECT_EQ(card.valuePixelSize(), MetricCard::kValuePixelSize);
  EXPECT_EQ(card.accessibleName(), QStringLiteral("RPM medidas 0 rpm"));
  EXPECT_TRUE(card.toolTip().isEmpty());
}

TEST(MetricCardTest, LongLabelIsCutToTwoLinesButNamedInFull) {
  const QString label =
      QStringLiteral("Término proporcional del regulador de velocidad con una descripción demasiado larga");
  MetricCard card(label, QStringLiteral("0"), QStringLiteral("DShot"));
  const QStringList lines = card.labelLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
  EXPECT_EQ(card.accessibleName(), label + QStringLiteral(" 0 DShot"));
  EXPECT_EQ(card.toolTip(), card.accessibleName());

  // A value that fits its two fifths leaves the label its three: the gap before it stays blank.
  const QImage image = render(card);
  EXPECT_TRUE(hasInk(image, 12, 110));
  EXPECT_FALSE(hasInk(image, 119, 123));
}

struct ReadableCase {
  const char* label;
  const char* value;
  const char* unit;
};

class ReadableValueTest : public ::testing::TestWithParam<ReadableCase> {};

// Values the live screen and the viewer really show, each too wide for two fifths of the card
// at full size: the label gives up width (it may wrap), and the value never drops below the
// readable sizes nor loses a character.
TEST_P(ReadableValueTest, ValueStaysWholeAndReadable) {
  const ReadableCase& given = GetParam();
  const QString label = QString::fromUtf8(given.label);
  MetricCard card(label, QString::fromUtf8(given.value), QString::fromUtf8(given.unit));
  EXPECT_GE(card.valuePixelSize(), MetricCard::kMinimumValuePixelSize);
  EXPECT_GE(card.unitPixelSize(), MetricCard::kMinimumUnitPixelSize);
  EXPECT_EQ(card.shownValue(), card.value());
  EXPECT_EQ(card.labelLines().join(QLatin1Char(' ')), label) << "the label was cut";
  EXPECT_TRUE(card.toolTip().isEmpty()) << "nothing is cut, so there is nothing to read in a tool tip";
  // Nothing is drawn into the right padding.
  EXPECT_FALSE(hasInk(render(card), 199, 210));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadableValueTest,
    ::testing::Values(ReadableCase{"Governor PI", "INACTIVO", "50 Hz"}, ReadableCase{"Governor PI", "ACTIVO", "50 Hz"},
                      ReadableCase{"Corrección PI", "640.0", "DShot"}, ReadableCase{"Tramas válidas", "100.0", "%"},
                      ReadableCase{"Error governor", "-10500", "rpm"},
                      ReadableCase{"Término proporcional", "-35.20", "DShot"},
                      ReadableCase{"Mando DShot", "1800", "/ 1800"}, ReadableCase{"Estado", "ACELERACIÓN", ""}));

TEST(MetricCardTest, ATextValueTooLongForTheCardIsCutAtTheReadableSize) {
  const QString value = QStringLiteral("ADQUISICIÓN DEL PUNTO DE TRABAJO");
  MetricCard card(QStringLiteral("Estado"), value, QString());
  EXPECT_FALSE(card.valueIsNumber());
  EXPECT_EQ(card.valuePixelSize(), MetricCard::kMinimumValuePixelSize);
  EXPECT_TRUE(card.shownValue().endsWith(QChar(0x2026))) << card.shownValue().toStdString();
  EXPECT_TRUE(value.startsWith(card.shownValue().chopped(1)));
  EXPECT_EQ(card.toolTip(), QStringLiteral("Estado ") + value);
  EXPECT_FALSE(hasInk(render(card), 199, 210));
}

TEST(MetricCardTest, ANumberTooLongForTheCardIsSqueezedButNeverCut) {
  MetricCard card(QStringLiteral("Tramas válidas"), QStringLiteral("-9223372036854775808"), QStringLiteral("DShot"));
  EXPECT_TRUE(card.valueIsNumber());
  EXPECT_LT(card.valuePixelSize(), MetricCard::kMinimumValuePixelSize);
  EXPECT_GT(card.valuePixelSize(), 4.0);
  EXPECT_EQ(card.shownValue(), card.value());
  EXPECT_EQ(card.toolTip(), QStringLiteral("Tramas válidas -9223372036854775808 DShot"));
  const QImage image = render(card);
  EXPECT_TRUE(hasInk(image, 140, 198));
  EXPECT_FALSE(hasInk(image, 199, 210));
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

TEST(MetricCardTest, ADescriptionIsAddedToTheToolTip) {
  MetricCard card(QStringLiteral("RPM objetivo"), QStringLiteral("8000"), QStringLiteral("rpm"));
  card.setDescription(QStringLiteral("Tarjeta: objetivo de la configuración del timer (8000 rpm)."));
  EXPECT_EQ(card.toolTip(), QStringLiteral("Tarjeta: objetivo de la configuración del timer (8000 rpm)."));
  EXPECT_EQ(card.accessibleDescription(), card.toolTip());
}

// Two numbers side by side that fit at different sizes, and a text value beside them.
class MetricCardRowsTest : public ::testing::Test {
 protected:
  std::unique_ptr<MetricCard> _correction =
      std::make_unique<MetricCard>(QStringLiteral("Corrección PI"), QStringLiteral("-640.0"), QStringLiteral("DShot"));
  std::unique_ptr<MetricCard> _workingPoint =
      std::make_unique<MetricCard>(QStringLiteral("Punto de trabajo"), QStringLiteral("650"), QStringLiteral("DShot"));
  std::unique_ptr<MetricCard> _governor =
      std::make_unique<MetricCard>(QStringLiteral("Governor PI"), QStringLiteral("INACTIVO"), QStringLiteral("50 Hz"));
  QList<MetricCard*> _row{_correction.get(), _workingPoint.get(), _governor.get()};

  void SetUp() override {
    ASSERT_LT(_correction->fittingValuePixelSize(), _workingPoint->fittingValuePixelSize())
        << "the fixture needs two numbers that fit at different sizes";
  }
};

TEST_F(MetricCardRowsTest, NumbersInOneRowShareTheSmallestSize) {
  shareValueSizesByRow(_row, 3 * 210 + 2 * 12, 12);
  EXPECT_EQ(_workingPoint->valuePixelSize(), _correction->valuePixelSize());
  EXPECT_EQ(_correction->valuePixelSize(), _correction->fittingValuePixelSize());
  // A word is not a figure to compare: it keeps its own size and does not drag the row down.
  EXPECT_EQ(_governor->valuePixelSize(), _governor->fittingValuePixelSize());
}

TEST_F(MetricCardRowsTest, CardsOnOtherRowsKeepTheirOwnSize) {
  shareValueSizesByRow(_row, 2 * 210 + 12 - 1, 12);  // one card a row
  EXPECT_EQ(_correction->valuePixelSize(), _correction->fittingValuePixelSize());
  EXPECT_EQ(_workingPoint->valuePixelSize(), _workingPoint->fittingValuePixelSize());

  shareValueSizesByRow(_row, 2 * 210 + 12, 12);  // the first two side by side again
  EXPECT_EQ(_workingPoint->valuePixelSize(), _correction->valuePixelSize());
}

}  // namespace
}  // namespace vorq
