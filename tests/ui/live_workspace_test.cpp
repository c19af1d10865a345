/*
 * Drives the live-telemetry window through the DashboardWindowTest fixture. Each test clicks
 * segments and buttons by object name and feeds identities, configurations, samples and governor
 * reports through the fixture's source(). It calls deliver() after sending, then reads the header,
 * status texts, source chip, metric cards, chart footer, port combo box and chart. Order matters:
 * the session button only appears once a V4 identity has been accepted, and samples are sent after
 * the session button is clicked. expectCards and drawnIn are the two shared checks: which metric
 * cards are shown and in what tint an icon is painted.
 */
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMap>
#include <QToolButton>

#include "chart/rpm_chart_point.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "dashboard_window_fixture.h"
#include "ui/icons.h"
#include "ui/shell/notice_area.h"
#include "ui/theme.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/metric_card.h"

namespace vorq::testing {
namespace {

using namespace std::chrono_literals;

// One metric card as expectCards wants to see it: its object name and the exact value and unit
// texts, with the unit being whatever the card puts beside the value (e.g. "50 Hz" or "/ 1800").
struct ExpectedCard {
  const char* objectName;
  const char* value;
  const char* unit;
};

// Whether any pixel of the widget as drawn is close to `color` (the icons are drawn in one tint).
bool drawnIn(QWidget* widget, const QColor& color) {
  // grab() paints the widget into a pixmap, so this reads what was drawn, not a stylesheet
  // property; alpha is ignored and the scan stops at the first match.
  const QImage image = widget->grab().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Closeness is the summed per-channel distance below 12: a pixel (250,180,40) against
      // (255,183,45) gives 5+3+5 = 13 and does not count.
      if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
              std::abs(pixel.blue() - color.blue()) <
          12) {
        return true;
      }
    }
  }
  return false;
}

// Adds the card check to the window fixture; _window, find, click, shown and textOf come from
// DashboardWindowTest.
class LiveWorkspaceTest : public DashboardWindowTest {
 protected:
  // Checks both which cards are visible and their order, by comparing object names in findChildren
  // order with the expected list, then compares each listed card's value and unit text.
  void expectCards(const std::vector<ExpectedCard>& expected) {
    std::vector<QString> shownCards;
    for (MetricCard* card : _window->findChildren<MetricCard*>()) {
      // isVisibleTo the window rather than isVisible, so a card counts as shown by its own and its
      // parents' visibility even if the window itself is not on screen.
      if (card->isVisibleTo(_window.get())) shownCards.push_back(card->objectName());
    }
    std::vector<QString> wanted;
    for (const ExpectedCard& card : expected) wanted.push_back(QString::fromLatin1(card.objectName));
    EXPECT_EQ(shownCards, wanted);
    for (const ExpectedCard& card : expected) {
      auto* metric = find<MetricCard>(card.objectName);
      // A missing card already made the name comparison fail; skipping it avoids dereferencing
      // null.
      if (metric == nullptr) continue;
      EXPECT_EQ(metric->value(), QString::fromUtf8(card.value)) << card.objectName;
      EXPECT_EQ(metric->unit(), QString::fromUtf8(card.unit)) << card.objectName;
    }
  }
};

// A fresh window: simulator source, live workspace and basic audience chosen, nothing recorded, so
// clearing and saving are off.
TEST_F(LiveWorkspaceTest, StartsIdleOnTheSimulatorWithEverythingAtItsPlaceholder) {
  EXPECT_EQ(textOf("header-title"), QStringLiteral("Vorq KYR DEV · Telemetría en vivo · v0.17.3+29"));
  EXPECT_FALSE(find("clear-data-button")->isEnabled());
  EXPECT_FALSE(find("save-session-button")->isEnabled());
  EXPECT_EQ(find<Chip>("source-badge")->text(), QStringLiteral("ORIGEN SIMULADO"));
  EXPECT_EQ(find<Chip>("source-badge")->iconName(), IconName::science);

  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Sin datos"));
  // The status icon is tinted, not replaced: checking both colours makes sure the idle icon is
  // painted in the warning tint and not the success one.
  EXPECT_TRUE(drawnIn(find("connection-status-icon"), Theme::colors().warning));
  EXPECT_FALSE(drawnIn(find("connection-status-icon"), Theme::colors().success));
  EXPECT_EQ(textOf("connection-identity-text"), QStringLiteral("— · SEGURO"));
  EXPECT_FALSE(shown("session-button"));
  EXPECT_EQ(find<QAbstractButton>("source-button")->text(), QStringLiteral("Iniciar simulación"));
  EXPECT_TRUE(find("source-button")->isEnabled());

  EXPECT_TRUE(find<QAbstractButton>("source-simulator-option")->isChecked());
  EXPECT_TRUE(find("source-simulator-option")->isEnabled());
  EXPECT_FALSE(shown("serial-port-combo"));
  EXPECT_TRUE(find<QAbstractButton>("workspace-live-option")->isChecked());
  EXPECT_TRUE(find<QAbstractButton>("audience-basic-option")->isChecked());

  EXPECT_TRUE(shown("configuration-waiting-text"));
  EXPECT_EQ(textOf("configuration-waiting-text"), QStringLiteral("Esperando configuración del Timer…"));
  EXPECT_FALSE(shown("configuration-values"));
  // The basic audience shows exactly these four cards, at their zero placeholders.
  expectCards({{"metric-measured-rpm", "0", "rpm"},
               {"metric-optical-rpm", "0", "rpm"},
               {"metric-target-rpm", "0", "rpm"},
               {"metric-governor-state", "INACTIVO", "50 Hz"}});
  EXPECT_FALSE(shown("acquisition-notice"));
  // With the basic audience the footer carries only the elapsed time; the link counters appear
  // from the advanced audience on.
  EXPECT_EQ(textOf("chart-footer"), QStringLiteral("Tiempo: 00:00.0"));
}

TEST_F(LiveWorkspaceTest, DetailedAudiencesShowMoreCardsAndTheLinkCounters) {
  click("audience-advanced-option");
  // Advanced adds the DShot command, frame share and governor detail cards between the basic ones,
  // so order is checked as well as the set.
  expectCards({{"metric-measured-rpm", "0", "rpm"},
               {"metric-optical-rpm", "0", "rpm"},
               {"metric-target-rpm", "0", "rpm"},
               {"metric-command-dshot", "0", "/ 1800"},
               {"metric-valid-frames", "0,0", "%"},
               {"metric-governor-state", "INACTIVO", "50 Hz"},
               {"metric-governor-error", "0", "rpm"},
               {"metric-governor-correction", "0.0", "DShot"},
               {"metric-working-point", "0", "DShot"}});
  EXPECT_EQ(textOf("chart-footer"), QStringLiteral("CRC: 0   ·   Pérdidas: 0   ·   Tiempo: 00:00.0"));

  click("audience-development-option");
  // Development shows every advanced card plus the proportional, integral and output terms at the
  // end.
  expectCards({{"metric-measured-rpm", "0", "rpm"},
               {"metric-optical-rpm", "0", "rpm"},
               {"metric-target-rpm", "0", "rpm"},
               {"metric-command-dshot", "0", "/ 1800"},
               {"metric-valid-frames", "0,0", "%"},
               {"metric-governor-state", "INACTIVO", "50 Hz"},
               {"metric-governor-error", "0", "rpm"},
               {"metric-governor-correction", "0.0", "DShot"},
               {"metric-working-point", "0", "DShot"},
               {"metric-proportional-term", "0.00", "DShot"},
               {"metric-integral-term", "0.00", "DShot"},
               {"metric-governor-output", "0", "DShot"}});

  // Going back to basic drops the extra cards and the counters from the footer again.
  click("audience-basic-option");
  EXPECT_EQ(dashboard().audienceMode(), AudienceMode::basic);
  EXPECT_EQ(textOf("chart-footer"), QStringLiteral("Tiempo: 00:00.0"));
  EXPECT_FALSE(shown("metric-command-dshot"));
}

// Walks one session end to end: start the source, identify, arm, record, stop the session,
// disconnect, checking the status line and buttons at each step.
TEST_F(LiveWorkspaceTest, StatusFollowsTheSourceTheTimerAndTheSession) {
  click("source-button");
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Conectado · esperando identificación"));
  EXPECT_TRUE(drawnIn(find("connection-status-icon"), Theme::colors().success));
  EXPECT_EQ(find<QAbstractButton>("source-button")->text(), QStringLiteral("Detener simulador"));
  // While a source runs, its kind cannot be changed; only the start/stop button stays active.
  for (const char* segment : {"source-simulator-option", "source-serial-option", "source-wifi-option"}) {
    EXPECT_FALSE(find(segment)->isEnabled()) << segment;
  }
  EXPECT_TRUE(find("source-button")->isEnabled());

  // Same identity as v4Identity but a different model code: the identity is still shown, the
  // device is refused and no session can be started.
  DeviceIdentity other = v4Identity();
  other.modelCode = 3;
  source().sendIdentity(other);
  deliver();
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Dispositivo no compatible"));
  EXPECT_EQ(textOf("connection-identity-text"), QStringLiteral("Vorq_KYR_V4_123456 · FW 1.2 · SEGURO"));
  EXPECT_FALSE(shown("session-button"));

  source().sendIdentity(v4Identity());
  deliver();
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Timer V4 identificado · listo para iniciar"));
  EXPECT_EQ(find<QAbstractButton>("session-button")->text(), QStringLiteral("Iniciar"));

  // Armed but nothing recorded yet, so there is still nothing to save.
  click("session-button");
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Sesión armada · esperando arranque"));
  EXPECT_EQ(find<QAbstractButton>("session-button")->text(), QStringLiteral("Parar sesión"));
  EXPECT_FALSE(find("save-session-button")->isEnabled());

  // A degraded sample with a fault reason: its state, the degraded mark and the reason are
  // appended to the identity line.
  TelemetrySample accelerating = sampleIn(TimerState::acceleration, 5000ms);
  accelerating.measuredRpm = 4321;
  accelerating.degraded = true;
  accelerating.faultReason = FaultReason::rpmTooLow;
  source().sendSample(accelerating);
  deliver();
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Sesión de laboratorio activa"));
  EXPECT_EQ(textOf("connection-identity-text"),
            QStringLiteral("Vorq_KYR_V4_123456 · FW 1.2 · ACELERACIÓN · DEGRADADO · RPM INFERIORES AL 75 %"));
  EXPECT_EQ(find<MetricCard>("metric-measured-rpm")->value(), QStringLiteral("4321"));
  // The acquisition notice is shown while the sample is in the acceleration state and gone once a
  // governor-state sample arrives.
  EXPECT_TRUE(shown("acquisition-notice"));
  EXPECT_TRUE(find("clear-data-button")->isEnabled());
  EXPECT_TRUE(find("save-session-button")->isEnabled());

  source().sendSample(sampleIn(TimerState::governor, 5100ms));
  deliver();
  EXPECT_FALSE(shown("acquisition-notice"));
  // Elapsed time counts from the first recorded sample: 5100 ms − 5000 ms = 100 ms, shown as
  // 00:00.1.
  EXPECT_EQ(textOf("chart-footer"), QStringLiteral("Tiempo: 00:00.1"));

  click("session-button");
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Timer V4 identificado · listo para iniciar"));
  EXPECT_EQ(find<QAbstractButton>("session-button")->text(), QStringLiteral("Iniciar"));

  // Disconnecting keeps the recording so it can still be saved.
  click("source-button");
  // The status and identity return to their idle texts, yet saving stays enabled because the
  // recording is kept.
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Sin datos"));
  EXPECT_EQ(textOf("connection-identity-text"), QStringLiteral("— · SEGURO"));
  EXPECT_FALSE(shown("session-button"));
  EXPECT_TRUE(find("save-session-button")->isEnabled());
  EXPECT_TRUE(find("source-simulator-option")->isEnabled());
}

// The timer's configuration fills the configuration card's cells in order and the target card
// shows its 8000 rpm instead of the sample's target.
TEST_F(LiveWorkspaceTest, ConfigurationFillsItsCardAndOverridesTheSampleTarget) {
  connectV4Timer();
  source().sendConfiguration({.flightDelayS = 5,
                              .flightDurationS = 30,
                              .motorTargetRpm = 8000,
                              .motorKvRpmPerV = 1120,
                              .motorPoles = 14,
                              .batteryCells = 4,
                              .rampProfile = RampProfile::fast});
  click("session-button");
  source().sendSample(sampleIn(TimerState::governor, 1000ms));  // its own target is 10500
  deliver();
  EXPECT_FALSE(shown("configuration-waiting-text"));
  QStringList cells;
  for (QLabel* value : find("configuration-values")->findChildren<QLabel*>(QStringLiteral("value-cell-value"))) {
    cells.append(value->text());
  }
  // Each cell is the configured value formatted with its unit; the ramp profile fast reads RÁPIDA.
  EXPECT_EQ(cells, (QStringList{"5 s", "30 s", "8000 rpm", "1120 KV", "14", "4S", "RÁPIDA"}));
  auto* target = find<MetricCard>("metric-target-rpm");
  EXPECT_EQ(target->value(), QStringLiteral("8000"));
  // The chart's target curve follows the sample's 10500: the tool tip says which is which.
  EXPECT_EQ(target->toolTip(),
            QStringLiteral("Tarjeta: objetivo de la configuración del timer (8000 rpm).\n"
                           "Curva «RPM objetivo» de la gráfica: consigna de la muestra (10500 rpm)."));
}

// Without a configuration the target card falls back to the sample's 10500 rpm, and its tool tip
// says so.
TEST_F(LiveWorkspaceTest, WithoutAConfigurationTheTargetCardSaysItShowsTheSamplesTarget) {
  recordOne(sampleIn(TimerState::acceleration, 1000ms));
  EXPECT_EQ(find<MetricCard>("metric-target-rpm")->toolTip(),
            QStringLiteral("Tarjeta: consigna de la muestra (10500 rpm), mientras no llegue la configuración del "
                           "timer.\nCurva «RPM objetivo» de la gráfica: consigna de la muestra (10500 rpm)."));
}

// Every visible card keeps a value of at least the minimum size and uncut; numbers on the same row
// share one size, while text values keep their own.
TEST_F(LiveWorkspaceTest, TheNumbersOfOneRowShareOneReadableSize) {
  click("audience-development-option");
  connectV4Timer();
  click("session-button");
  source().sendSample(sampleIn(TimerState::governor, 1000ms));
  source().sendGovernor(
      {.elapsed = 1000ms, .active = true, .errorRpm = -10500, .correctionDshot = -640.5, .workingDshot = 650});
  deliver();
  // Handles events still queued after deliver(), so card positions and sizes read below reflect
  // the new values.
  QCoreApplication::sendPostedEvents();

  // Cards with the same top edge form one row; QMap iterates the rows from top to bottom.
  QMap<int, QList<MetricCard*>> rows;  // by their top edge
  for (MetricCard* card : find("metric-grid")->findChildren<MetricCard*>()) {
    if (card->isVisibleTo(_window.get())) rows[card->y()].append(card);
  }
  // At least two rows, so the per-row check is not satisfied by a single row alone.
  ASSERT_GT(rows.size(), 1);
  for (const QList<MetricCard*>& row : rows) {
    std::optional<qreal> numberSize;
    for (MetricCard* card : row) {
      SCOPED_TRACE(card->objectName().toStdString());
      EXPECT_GE(card->valuePixelSize(), MetricCard::kMinimumValuePixelSize);
      EXPECT_EQ(card->shownValue(), card->value());
      // Words are skipped; the first number in a row sets the size the rest of that row's numbers
      // must match.
      if (!card->valueIsNumber()) continue;
      if (!numberSize) numberSize = card->valuePixelSize();
      EXPECT_EQ(card->valuePixelSize(), *numberSize);
    }
  }
}

// The valid-frames card shows valid frames as a share of valid, CRC-error and no-response frames
// with one decimal; the footer shows the two error counts.
TEST_F(LiveWorkspaceTest, FrameQualityIsAShareWithOneDecimalPoint) {
  click("audience-advanced-option");
  EXPECT_EQ(find<MetricCard>("metric-valid-frames")->value(), QStringLiteral("0,0"));
  connectV4Timer();
  click("session-button");
  struct Counters {
    std::int64_t valid, crcErrors, noResponse;
    const char* shown;
  };
  // Worked cases: 0 of 0 gives 0.0, 39 of 40 gives 97.5, 1 of 3 gives 33.3, 200 of 200 gives
  // 100.0.
  for (const Counters& row : {Counters{0, 0, 0, "0.0"}, Counters{39, 1, 0, "97.5"}, Counters{1, 1, 1, "33.3"},
                              Counters{200, 0, 0, "100.0"}}) {
    TelemetrySample sample = sampleIn(TimerState::governor, 1000ms);
    sample.telemetryValidFrames = row.valid;
    sample.telemetryCrcErrors = row.crcErrors;
    sample.telemetryNoResponse = row.noResponse;
    source().sendSample(sample);
    deliver();
    EXPECT_EQ(find<MetricCard>("metric-valid-frames")->value(), QString::fromLatin1(row.shown)) << row.shown;
    EXPECT_EQ(
        textOf("chart-footer"),
        QStringLiteral("CRC: %1   ·   Pérdidas: %2   ·   Tiempo: 00:00.0").arg(row.crcErrors).arg(row.noResponse));
  }
}

// The governor cards take their values from the governor report merged into the following sample
// at the same elapsed time.
TEST_F(LiveWorkspaceTest, GovernorCardsReadTheReportAndTheMergedSample) {
  click("audience-development-option");
  connectV4Timer();
  click("session-button");
  source().sendSample(sampleIn(TimerState::governor, 1000ms));  // recording starts
  source().sendGovernor({.elapsed = 1100ms,
                         .active = true,
                         .errorRpm = -250,
                         .correctionDshot = 12.345,
                         .proportional = -1.234,
                         .integral = 5.678,
                         .workingDshot = 650,
                         .outputDshot = 700});
  source().sendSample(sampleIn(TimerState::governor, 1100ms));
  deliver();
  // Rounding per card: the correction to one decimal (12.345 → 12.3), the proportional and
  // integral terms to two (−1.234 → −1.23, 5.678 → 5.68), the DShot points as whole numbers.
  const std::pair<const char*, const char*> expected[] = {
      {"metric-governor-state", "ACTIVO"},    {"metric-governor-error", "-250"},
      {"metric-governor-correction", "12.3"}, {"metric-working-point", "650"},
      {"metric-proportional-term", "-1.23"},  {"metric-integral-term", "5.68"},
      {"metric-governor-output", "700"},
  };
  for (const auto& [card, value] : expected) {
    EXPECT_EQ(find<MetricCard>(card)->value(), QString::fromLatin1(value)) << card;
  }
}

// For each source kind, the chip text and icon and the start and stop labels of the source button;
// the source is stopped again before the next kind is chosen.
TEST_F(LiveWorkspaceTest, BadgeAndSourceButtonNameTheChosenKind) {
  struct Kind {
    const char* segment;
    const char* badge;
    IconName icon;
    const char* startText;
    const char* stopText;
  };
  for (const Kind& kind : {Kind{"source-serial-option", "PUERTO SERIE", IconName::usb, "Conectar", "Desconectar"},
                           Kind{"source-wifi-option", "WI-FI UDP", IconName::wifi, "Escuchar Wi-Fi", "Desconectar"},
                           Kind{"source-simulator-option", "ORIGEN SIMULADO", IconName::science, "Iniciar simulación",
                                "Detener simulador"}}) {
    SCOPED_TRACE(kind.segment);
    click(kind.segment);
    EXPECT_EQ(find<Chip>("source-badge")->text(), QString::fromLatin1(kind.badge));
    EXPECT_EQ(find<Chip>("source-badge")->iconName(), kind.icon);
    EXPECT_EQ(find<QAbstractButton>("source-button")->text(), QString::fromUtf8(kind.startText));
    click("source-button");
    EXPECT_EQ(find<QAbstractButton>("source-button")->text(), QString::fromUtf8(kind.stopText));
    // The badge names the kind, running or not.
    EXPECT_EQ(find<Chip>("source-badge")->text(), QString::fromLatin1(kind.badge));
    click("source-button");
  }
}

// Duplicates are dropped and ports are sorted by character code: '/' sorts before 'C', and "COM10"
// before "COM3" because '1' < '3'.
TEST_F(LiveWorkspaceTest, SerialPortsAreListedOnceInCharacterOrder) {
  _sources.ports = {QStringLiteral("COM3"), QStringLiteral("COM10"), QStringLiteral("COM3"),
                    QStringLiteral("/dev/ttyACM0")};
  click("source-serial-option");
  click("refresh-ports-button");
  auto* ports = find<QComboBox>("serial-port-combo");
  ASSERT_NE(ports, nullptr);
  // The combo box has a fixed width of 190 pixels.
  EXPECT_EQ(ports->width(), 190);
  QStringList entries;
  for (int index = 0; index < ports->count(); ++index) entries.append(ports->itemText(index));
  EXPECT_EQ(entries, (QStringList{"/dev/ttyACM0", "COM10", "COM3"}));
  // The port chosen before the refresh stays selected when it is still listed.
  EXPECT_EQ(ports->currentText(), QStringLiteral("COM3"));  // kept from before the refresh
  EXPECT_FALSE(shown("no-ports-text"));

  // Choosing an entry gives the controller a new source on that port.
  ports->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
  // is raised by hand as a user pick would.
  emit ports->activated(1);
  EXPECT_EQ(dashboard().live().selectedPort(), QStringLiteral("COM10"));
  EXPECT_EQ(source().port, QStringLiteral("COM10"));

  // While connected, the port, its refresh button and the serial segment are all disabled.
  click("source-button");
  EXPECT_FALSE(ports->isEnabled());
  EXPECT_FALSE(find("refresh-ports-button")->isEnabled());
  EXPECT_FALSE(find("source-serial-option")->isEnabled());
}

// With no ports the combo box is empty with no current index, the refresh button stays available
// and a notice says none were found.
TEST_F(LiveWorkspaceTest, WithoutSerialPortsTheDropDownIsEmptyAndSaysSo) {
  _sources.ports.clear();
  click("source-serial-option");
  click("refresh-ports-button");
  auto* ports = find<QComboBox>("serial-port-combo");
  ASSERT_NE(ports, nullptr);
  EXPECT_EQ(ports->count(), 0);
  EXPECT_EQ(ports->currentIndex(), -1);
  EXPECT_TRUE(shown("refresh-ports-button"));
  EXPECT_TRUE(shown("no-ports-text"));
  EXPECT_EQ(textOf("no-ports-text"), QStringLiteral("No se encontraron puertos serie"));
}

// Clearing an unsaved recording asks first; the plain answer goes ahead, resets the cards to zero
// and shows a four-second notice.
TEST_F(LiveWorkspaceTest, ClearingShowsItsNoticeAndEmptiesTheCards) {
  TelemetrySample sample = sampleIn(TimerState::governor, 1000ms);
  sample.measuredRpm = 9000;
  recordOne(sample);
  EXPECT_EQ(find<MetricCard>("metric-measured-rpm")->value(), QStringLiteral("9000"));
  click("clear-data-button");
  answerQuestion("question-plain-button");  // the recording was never saved
  EXPECT_EQ(find<MetricCard>("metric-measured-rpm")->value(), QStringLiteral("0"));
  EXPECT_FALSE(find("save-session-button")->isEnabled());
  auto* notices = find<NoticeArea>("notice-area");
  ASSERT_NE(notices, nullptr);
  EXPECT_EQ(notices->currentText(), QStringLiteral("Gráfica y datos de sesión eliminados"));
  EXPECT_EQ(notices->currentDuration(), 4000ms);
}

// The chart is given the series built from the live samples, and it keeps the same shared list
// when nothing about the samples changed.
TEST_F(LiveWorkspaceTest, ChartDrawsTheLiveSamplesAndIsHandedANewListOnlyWhenTheyChange) {
  auto* chart = find<ScrollableRpmChart>("live-rpm-chart");
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->samples()->empty());
  EXPECT_TRUE(chart->followLatest());

  TelemetrySample first = sampleIn(TimerState::governor, 5000ms);
  first.targetRpm = 10'500;
  first.measuredRpm = 10'432;
  first.opticalFilteredRpm = 10'400;
  recordOne(first);
  TelemetrySample second = sampleIn(TimerState::governor, 5100ms);
  second.measuredRpm = 10'480;
  source().sendSample(second);
  deliver();
  const auto shown = chart->samples();
  // The chart holds exactly the series rpmChartSeries builds from the controller's live samples,
  // the optical reading included.
  EXPECT_EQ(*shown, rpmChartSeries(dashboard().live().liveSamples()));
  ASSERT_EQ(shown->size(), 2U);
  EXPECT_EQ(shown->at(0).opticalRpm, 10'400);

  // Changes that leave the samples alone do not make the chart start over.
  click("audience-advanced-option");
  source().sendConfiguration({});
  deliver();
  // Compares the pointers, not the contents: changing the audience or the configuration must not
  // hand the chart a new list.
  EXPECT_EQ(chart->samples(), shown);

  // Clearing does replace the list, with an empty one.
  click("clear-data-button");
  answerQuestion("question-plain-button");
  EXPECT_TRUE(chart->samples()->empty());
}

// Each zoom button has an icon and shows only the icon.
TEST_F(LiveWorkspaceTest, ChartZoomButtonsUseTheWindowIcons) {
  for (const char* key : {"rpm-zoom-out", "rpm-zoom-in", "rpm-zoom-reset"}) {
    auto* button = find<QToolButton>(key);
    ASSERT_NE(button, nullptr) << key;
    EXPECT_FALSE(button->icon().isNull()) << key;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << key;
  }
}

// With the serial segment chosen so its port controls are visible, every visible button takes
// focus from the Tab key, and one with no text must carry an accessible name.
TEST_F(LiveWorkspaceTest, IconOnlyButtonsAreNamedAndEveryButtonTakesKeyboardFocus) {
  click("source-serial-option");
  for (QAbstractButton* button : _window->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(_window.get())) continue;
    SCOPED_TRACE(button->objectName().toStdString() + " " + button->text().toStdString());
    if (button->text().isEmpty()) {
      EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
  }
}

}  // namespace
}  // namespace vorq::testing
