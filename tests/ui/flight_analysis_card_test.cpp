/*
 * Exercises the flight analysis card inside an OpenedFlightViewer. Each test encodes a simulated
 * flight to Vorq bytes, decodes it again, shows session 0 at some audience level, then reads the
 * card's ValueCell children as label and value pairs. The checks cover where the card sits in the
 * viewer's vertical layout, which cells each audience level gets, and the figures for a clean and
 * a faulted flight. They also cover the phase shading that the RPM chart's legend turns on and
 * off. A last test builds a chart with no viewer around it to check that its phases entry starts
 * hidden.
 */
#include "ui/viewer/flight_analysis_card.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "chart/widgets/chart_legend_item.h"
#include "chart/widgets/scrollable_rpm_chart.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_samples.h"
#include "ui/viewer/channel_value_cards.h"
#include "ui/viewer/flight_rpm_card.h"
#include "ui/viewer/opened_flight_viewer.h"
#include "ui/viewer/vorq_configuration_card.h"
#include "ui/widgets/value_cell.h"

namespace vorq {
namespace {

// The eight cells the basic audience sees, in the order the card lays them out; the advanced and
// development lists must begin with these same eight.
const QStringList kHeadline{"Error RMS",  "Dentro de ± 2 %",   "Peor caída",    "Estabilización",
                            "Saturación", "Errores de enlace", "Sensor óptico", "Fallos"};

// A written flight of 30 s: 51 samples accelerating, then governed; the last 20 samples
// faulted for low RPM.
VorqTelemetryFile writtenFlight(bool withFault) {
  // With a fault, indices 280 up to the end of these 300 samples are overwritten, so the last 20
  // samples carry the fault.
  std::vector<TelemetrySample> samples = testing::realisticSamples(300);
  if (withFault) {
    for (std::size_t i = 280; i < samples.size(); ++i) {
      // Together with the reason below, this makes the "Fallos" cell read "RPM INFERIORES AL 75 %"
      // in the faulted test.
      samples[i].state = TimerState::fault;
      samples[i].faultReason = FaultReason::rpmTooLow;
    }
  }
  FlightConfiguration configuration;
  // Read back as the "Límite DShot" cell, which the advanced audience sees as "1800".
  configuration.escDshotLimit = 1800;
  const std::vector<std::uint8_t> bytes =
      VorqTelemetryExporter::encode(configuration, std::nullopt, samples, std::nullopt, "simulator", UtcTime{});
  return VorqTelemetryReader::decode(bytes, "vuelo.vorq");
}

class FlightAnalysisCardTest : public ::testing::Test {
 protected:
  FlightAnalysisCardTest() { _viewer.resize(1280, 900); }

  [[nodiscard]] FlightAnalysisCard* card() const { return _viewer.analysisCard(); }

  // Label → value of the cells shown, in order.
  [[nodiscard]] std::vector<std::pair<QString, QString>> cells() const {
    std::vector<std::pair<QString, QString>> shown;
    // findChildren walks the card's children in creation order, which the label comparisons treat
    // as the order on screen.
    for (const ValueCell* cell : card()->findChildren<ValueCell*>()) {
      shown.emplace_back(cell->label(), cell->value());
    }
    return shown;
  }

  [[nodiscard]] QStringList labels() const {
    QStringList shown;
    for (const auto& [label, value] : cells()) shown << label;
    return shown;
  }

  [[nodiscard]] QString valueOf(const QString& label) const {
    for (const auto& [shownLabel, value] : cells()) {
      if (shownLabel == label) return value;
    }
    // A label the card does not show yields this placeholder, so a failing EXPECT_EQ names the
    // missing cell instead of comparing against an empty value.
    return QStringLiteral("(no mostrado)");
  }

  OpenedFlightViewer _viewer;
};

TEST_F(FlightAnalysisCardTest, SitsBetweenTheConfigurationAndTheChannelCards) {
  const VorqTelemetryFile file = writtenFlight(false);
  _viewer.showSession(file, 0, AudienceMode::basic);
  // qobject_cast gives null when the parent's layout is not a QVBoxLayout, which the ASSERT turns
  // into a clean failure.
  const auto* list = qobject_cast<QVBoxLayout*>(card()->parentWidget()->layout());
  ASSERT_NE(list, nullptr);
  const int at = list->indexOf(card());
  // The configuration card must be the item just before the analysis card in the layout, and the
  // channel cards the one just after.
  EXPECT_EQ(list->indexOf(card()->parentWidget()->findChild<VorqConfigurationCard*>()), at - 1);
  EXPECT_EQ(list->indexOf(card()->parentWidget()->findChild<ChannelValueCards*>()), at + 1);
}

TEST_F(FlightAnalysisCardTest, BasicAudienceSeesTheHeadlineAndTheOthersSeeEverything) {
  const VorqTelemetryFile file = writtenFlight(false);
  _viewer.showSession(file, 0, AudienceMode::basic);
  EXPECT_EQ(labels(), kHeadline);
  for (const ValueCell* cell : card()->findChildren<ValueCell*>()) {
    // Streaming the label names the cell that has no tooltip when this fails.
    EXPECT_FALSE(cell->toolTip().isEmpty()) << cell->label().toStdString();
  }

  // showAudience redraws the same session at another level without reopening the file.
  _viewer.showAudience(file.sessions[0], AudienceMode::advanced);
  const QStringList advanced = labels();
  // The advanced list keeps the headline cells first and adds its own after them.
  EXPECT_EQ(advanced.mid(0, kHeadline.size()), kHeadline);
  EXPECT_TRUE(advanced.contains(QStringLiteral("Oscilación")));
  EXPECT_TRUE(advanced.contains(QStringLiteral("Subida 10–90 %")));
  EXPECT_TRUE(advanced.contains(QStringLiteral("DShot p95")));
  _viewer.showAudience(file.sessions[0], AudienceMode::development);
  // Development shows no cell beyond what advanced shows.
  EXPECT_EQ(labels(), advanced);
  _viewer.showAudience(file.sessions[0], AudienceMode::basic);
  // Going back to basic drops the extra cells again rather than keeping them.
  EXPECT_EQ(labels(), kHeadline);
}

TEST_F(FlightAnalysisCardTest, ShowsTheFiguresOfTheSessionShown) {
  const VorqTelemetryFile clean = writtenFlight(false);
  _viewer.showSession(clean, 0, AudienceMode::advanced);
  EXPECT_EQ(valueOf(QStringLiteral("Fallos")), QStringLiteral("Ninguno"));
  EXPECT_EQ(valueOf(QStringLiteral("Sensor óptico")), QStringLiteral("Coincide"));
  EXPECT_EQ(valueOf(QStringLiteral("Límite DShot")), QStringLiteral("1800"));
  EXPECT_TRUE(valueOf(QStringLiteral("Error RMS")).endsWith(QStringLiteral(" rpm")));

  const VorqTelemetryFile faulted = writtenFlight(true);
  _viewer.showSession(faulted, 0, AudienceMode::advanced);
  // The faulted flight replaces the figures of the clean one in the same viewer.
  EXPECT_EQ(valueOf(QStringLiteral("Fallos")), QStringLiteral("RPM INFERIORES AL 75 %"));
}

TEST_F(FlightAnalysisCardTest, ChartShadesThePhasesAndItsLegendTogglesThem) {
  const VorqTelemetryFile file = writtenFlight(true);
  _viewer.showSession(file, 0, AudienceMode::basic);
  ASSERT_NE(_viewer.rpmCard(), nullptr);
  ScrollableRpmChart* chart = _viewer.rpmCard()->chart();
  auto* phases = chart->findChild<ChartLegendItem*>(QStringLiteral("rpm-legend-phases"));
  ASSERT_NE(phases, nullptr);
  EXPECT_EQ(phases->label(), QStringLiteral("Fases"));
  EXPECT_FALSE(phases->isHidden());
  EXPECT_TRUE(chart->phasesVisible());
  // Each click flips both the chart's shading and the legend entry's own state; the second click
  // brings the shading back.
  phases->click();
  EXPECT_FALSE(chart->phasesVisible());
  EXPECT_FALSE(phases->curveVisible());
  phases->click();
  EXPECT_TRUE(chart->phasesVisible());
}

// A chart built on its own, with no recorded flight shown, still has the phases legend entry.
TEST(ChartLegendTest, ALiveChartHasNoPhasesEntry) {
  ScrollableRpmChart chart;
  const auto* phases = chart.findChild<ChartLegendItem*>(QStringLiteral("rpm-legend-phases"));
  ASSERT_NE(phases, nullptr);
  // The entry exists but starts hidden.
  EXPECT_TRUE(phases->isHidden());
}

}  // namespace
}  // namespace vorq
