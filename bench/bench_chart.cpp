// Frames of the RPM chart on a 1200 x 400 canvas for a live window (300 samples), a half-hour
// recording (18 000) and the largest session the viewer takes (2 000 000):
//  - FullRepaint: new data, so the sample pass, the reduction and the layer are all redone;
//  - HoverRepaint: a pointer move over a painted chart, which only redraws the read-out.
// The goals are ratios measured in the same run: the 2 000 000-sample hover repaint within
// twice the 300-sample one, the full repaint within 25 times. They are printed at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "chart/rpm_chart_painter.h"
#include "look/embedded_font.h"
#include "run_benchmarks.h"

namespace {

using namespace vorq;

constexpr QSize kCanvas(1200, 400);
const QColor kBackground(0x10, 0x16, 0x1C);

// A flight at 10 samples a second: a few seconds idle, a ramp to the target, the governor
// holding it with noise on both measured curves, a final descent.
RpmChartSeries flight(std::size_t count) {
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 120.0);
  RpmChartSeries samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double progress = static_cast<double>(i) / static_cast<double>(count);
    RpmChartPoint& sample = samples[i];
    sample.timeMs = static_cast<std::int64_t>(i) * 100;
    sample.targetRpm = progress < 0.05 || progress > 0.95 ? 0 : 10'500;
    const double settled = progress < 0.05 ? 0.0 : 1.0 - std::exp(-(progress - 0.05) * 60.0);
    sample.measuredRpm = std::max<std::int64_t>(0, std::llround(10'500.0 * settled + noise(random)));
    sample.opticalRpm = std::max<std::int64_t>(0, std::llround(10'480.0 * settled + noise(random)));
  }
  return samples;
}

const RpmChartSeries& flightOf(std::size_t count) {
  static std::map<std::size_t, RpmChartSeries> flights;
  auto found = flights.find(count);
  if (found == flights.end()) {
    found = flights.emplace(count, flight(count)).first;
  }
  return found->second;
}

// One frame as the window shows it: the background, then the chart over it.
void paintFrame(RpmChartPainter& painter, QImage& image, QPointF pointer) {
  image.fill(kBackground);
  QPainter canvas(&image);
  painter.paint(canvas, QSizeF(kCanvas), pointer);
}

void FullRepaint(benchmark::State& state) {
  const auto& samples = flightOf(static_cast<std::size_t>(state.range(0)));
  QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
  RpmChartPainter painter(themeFontFamily());
  for (auto _ : state) {
    painter.setSamples(samples);  // new data: nothing kept from the last frame applies
    paintFrame(painter, image, QPointF(700, 150));
    benchmark::DoNotOptimize(image.constBits());
  }
}

void HoverRepaint(benchmark::State& state) {
  const auto& samples = flightOf(static_cast<std::size_t>(state.range(0)));
  QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
  RpmChartPainter painter(themeFontFamily());
  painter.setSamples(samples);
  paintFrame(painter, image, QPointF(100, 100));
  double x = 60.0;
  for (auto _ : state) {
    x = x > 1'180.0 ? 60.0 : x + 7.0;  // sweep across the plot, a new read-out every frame
    paintFrame(painter, image, QPointF(x, 150));
    benchmark::DoNotOptimize(image.constBits());
  }
}

BENCHMARK(FullRepaint)->Arg(300)->Arg(18'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverRepaint)->Arg(300)->Arg(18'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// The console table, then the goals as ratios of the times it shows.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      // The median of repetitions when there are some, otherwise the single run.
      if (run.run_type == Run::RT_Iteration && run.repetitions > 1) {
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
        continue;
      }
      _milliseconds[run.run_name.function_name + "/" + run.run_name.args] =
          run.GetAdjustedRealTime() * timeUnitToMilliseconds(run.time_unit);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    printRatio("HoverRepaint", 2.0);
    printRatio("FullRepaint", 25.0);
  }

 private:
  static double timeUnitToMilliseconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1.0;
      case benchmark::kSecond: return 1e3;
    }
    return 1.0;
  }

  void printRatio(const std::string& name, double goal) const {
    const auto small = _milliseconds.find(name + "/300");
    const auto large = _milliseconds.find(name + "/2000000");
    if (small == _milliseconds.end() || large == _milliseconds.end()) {
      return;
    }
    const double ratio = large->second / small->second;
    std::printf("%s: 2000000 samples %.3f ms / 300 samples %.3f ms = %.2fx (goal <= %.0fx) %s\n", name.c_str(),
                large->second, small->second, ratio, goal, ratio <= goal ? "met" : "MISSED");
  }

  std::map<std::string, double> _milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Fonts for the axis labels and the read-out need the GUI application.
  QGuiApplication application(argc, argv);
  RatioReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  return vorq::bench::runBenchmarks(argc, argv, &reporter);
}
