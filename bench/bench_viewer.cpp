// Opening a recorded flight in the viewer turns every row of the session into a chart sample.
// Goal: a whole 2 000 000-row session converts in under 100 ms, so even the largest flight
// shows without a noticeable pause. 18 000 rows is a half-hour flight at 10 samples a second.
// ShowSessionChart adds the chart's first frame at 1200×400, so it is what the user waits for
// between the decoded file and the drawn flight.
// AllocateChartSeries is the floor: only obtaining and writing the memory of the chart's list
// (2 000 000 points of 32 bytes), which the conversion cannot avoid.
//
// The session is built in memory the way the reader stores it (integers, reals and booleans
// in the written channel order) rather than decoded from a file: a 2 000 000-row file of
// realistic rows is just over what the reader accepts.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "chart/rpm_chart_painter.h"
#include "chart/session_rpm_series.h"
#include "container/channel_table.h"
#include "look/embedded_font.h"
#include "run_benchmarks.h"
#include "support/vorq_samples.h"

namespace {

using namespace vorq;

VorqValue integer(std::int64_t value) {
  return VorqValue::ofInteger(value);
}

VorqTelemetrySession recordedSession(std::size_t rows) {
  VorqTelemetrySession session;
  session.id = "session-0001";
  for (const ChannelDefinition& definition : channelTable()) {
    session.channels.push_back({.id = std::string(definition.id),
                                .label = std::string(definition.label),
                                .valueType = std::string(definition.valueType),
                                .unit = std::string(definition.unit),
                                .audience = std::string(definition.audience),
                                .enumValues = {}});
  }
  session.samples = VorqSampleTable(kChannelCount);
  session.samples.reserve(rows);
  const std::vector<TelemetrySample> flight = testing::realisticSamples(rows);
  for (const TelemetrySample& s : flight) {
    const std::int64_t total = s.telemetryValidFrames + s.telemetryCrcErrors + s.telemetryNoResponse;
    const double quality =
        total == 0 ? 0.0 : static_cast<double>(s.telemetryValidFrames) * 100.0 / static_cast<double>(total);
    const std::array<VorqValue, kChannelCount> values{
        integer(s.targetRpm),
        integer(s.measuredRpm),
        integer(s.opticalRawRpm),
        integer(s.opticalFilteredRpm),
        VorqValue::ofBoolean(s.opticalValid),
        integer(s.opticalPulses),
        integer(s.opticalRejectedRearm),
        integer(s.opticalRejectedPeriod),
        integer(s.commandDshot),
        integer(s.telemetryValidFrames),
        integer(s.telemetryCrcErrors),
        integer(s.telemetryNoResponse),
        VorqValue::ofReal(quality),
        integer(static_cast<std::int64_t>(s.state)),
        VorqValue::ofBoolean(s.degraded),
        integer(static_cast<std::int64_t>(s.faultReason)),
        VorqValue::ofBoolean(s.governorActive),
        integer(s.governorErrorRpm),
        VorqValue::ofReal(s.governorCorrectionDshot),
        VorqValue::ofReal(s.governorProportional),
        VorqValue::ofReal(s.governorIntegral),
        integer(s.governorWorkingDshot),
        integer(s.governorOutputDshot),
    };
    session.samples.append(s.elapsed.count(), s.sequence, values.data());
  }
  session.duration = flight.back().elapsed;
  return session;
}

const VorqTelemetrySession& sessionOf(std::size_t rows) {
  static std::map<std::size_t, VorqTelemetrySession> sessions;
  auto found = sessions.find(rows);
  if (found == sessions.end()) found = sessions.emplace(rows, recordedSession(rows)).first;
  return found->second;
}

void ConvertSessionToChartSeries(benchmark::State& state) {
  const VorqTelemetrySession& session = sessionOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    RpmChartSeries series = rpmChartSeries(session);
    benchmark::DoNotOptimize(series.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ConvertSessionToChartSeries)->Arg(18'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ShowSessionChart(benchmark::State& state) {
  const VorqTelemetrySession& session = sessionOf(static_cast<std::size_t>(state.range(0)));
  QImage image(1200, 400, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    const RpmChartSeries series = rpmChartSeries(session);
    RpmChartPainter painter(themeFontFamily());
    painter.setSamples(series);
    image.fill(Qt::black);
    QPainter canvas(&image);
    painter.paint(canvas, QSizeF(image.size()), std::nullopt);
    canvas.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(ShowSessionChart)->Arg(18'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {
// Floor: only the memory the chart's list needs, every point written once with zeros.
void AllocateChartSeries(benchmark::State& state) {
  for (auto _ : state) {
    vorq::RpmChartSeries series(static_cast<std::size_t>(state.range(0)));
    benchmark::DoNotOptimize(series.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AllocateChartSeries)->Arg(18'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The chart's labels need fonts, and so the GUI application.
  QGuiApplication application(argc, argv);
  return vorq::bench::runBenchmarks(argc, argv);
}
