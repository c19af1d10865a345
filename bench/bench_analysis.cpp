// The flight analysis against the decode of the same file, in the same run: opening a file in
// the viewer decodes it and then analyses it, so the analysis must stay a small share of the
// wait. Goal: analysing the largest valid file (about 1.9 million realistic rows) takes under
// 0.15 × its decode.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "analysis/flight_analysis.h"
#include "container/vorq_format.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_samples.h"

namespace {

using namespace vorq;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kLargest = 0;  // stands for "as many rows as the largest valid file holds"

std::vector<std::uint8_t> encodeFlight(std::span<const TelemetrySample> samples) {
  FlightConfiguration configuration;
  configuration.escDshotLimit = 1800;
  return VorqTelemetryExporter::encode(configuration, DeviceIdentity{}, samples, std::nullopt, "simulator", UtcTime{});
}

// A steady governed flight over a clean link, as the decode benchmark uses: for the largest
// file, as many rows as fit the file limits (about 1.9 million), found by halving.
constexpr double kRpmNoise = 12.0;
constexpr bool kLinkErrors = false;

const std::vector<std::uint8_t>& flightFile(std::int64_t rows) {
  static std::map<std::int64_t, std::vector<std::uint8_t>> files;
  auto [at, inserted] = files.try_emplace(rows);
  if (!inserted) {
    return at->second;
  }
  if (rows != kLargest) {
    at->second = encodeFlight(testing::realisticSamples(static_cast<std::size_t>(rows), 7, kRpmNoise, kLinkErrors));
    return at->second;
  }
  const std::vector<TelemetrySample> all =
      testing::realisticSamples(format::kMaxSessionSamples, 7, kRpmNoise, kLinkErrors);
  std::size_t fits = 0;
  std::size_t tooMany = all.size() + 1;
  while (tooMany - fits > 2000) {
    const std::size_t count = fits == 0 && tooMany > all.size() ? all.size() : (fits + tooMany) / 2;
    try {
      at->second = encodeFlight(std::span(all).first(count));
      fits = count;
    } catch (const VorqExportLimitError&) {
      tooMany = count;
    }
    if (fits == all.size()) {
      break;
    }
  }
  at->second = encodeFlight(std::span(all).first(fits));
  return at->second;
}

double seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Each iteration decodes the file and analyses its session; the reported time is the
// analysis, `decode_ms` the decode beside it and `ratio_to_decode` the one over the other.
void BM_AnalyseAgainstDecode(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = flightFile(state.range(0));
  double decoding = 0.0;
  double analysing = 0.0;
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const VorqTelemetryFile decoded = VorqTelemetryReader::decode(file, "vuelo.vorq");
    const auto middle = Clock::now();
    const FlightAnalysis analysis = analyseSession(decoded.sessions.front());
    const auto end = Clock::now();
    benchmark::DoNotOptimize(analysis.tracking);
    rows = decoded.sessions.front().samples.size();
    decoding += seconds(middle - start);
    analysing += seconds(end - middle);
    state.SetIterationTime(seconds(end - middle));
  }
  if (state.range(0) == kLargest) {
    state.SetLabel("largest valid file");
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["decode_ms"] = decoding * 1000.0 / iterations;
  state.counters["ratio_to_decode"] = analysing / decoding;
}

}  // namespace

BENCHMARK(BM_AnalyseAgainstDecode)
    ->Arg(18'000)
    ->Arg(kLargest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
