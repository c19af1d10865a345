// What the recovery journal costs a recording: the controller takes 2,000,000 samples as fast as
// it can, with and without a journal, and the time includes letting the controller go (which,
// with a journal, waits until every queued sample is on the disk). Goal: the journal adds at
// most 10 %.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>

#include "dashboard/fake_telemetry_source.h"
#include "dashboard/fixed_clock.h"
#include "dashboard/recording_host.h"
#include "dashboard/telemetry_dashboard.h"
#include "run_benchmarks.h"
#include "support/device_identities.h"
#include "support/vorq_samples.h"

namespace vorq::bench {
namespace {

constexpr std::size_t kSamples = 2'000'000;
// Samples sent between two turns of the event loop: a link burst, as a busy loop would see it.
constexpr std::size_t kBurst = 1000;

const std::vector<TelemetrySample>& samples() {
  static const std::vector<TelemetrySample> all = testing::realisticSamples(kSamples);
  return all;
}

void recordEverySample(benchmark::State& state, bool journaled) {
  const std::vector<TelemetrySample>& flight = samples();
  for (auto _ : state) {
    QTemporaryDir folder;
    testing::FakeSourceFactory sources;
    testing::FixedClock clock;
    testing::RecordingHost host;
    auto dashboard = std::make_unique<TelemetryDashboard>(sources, clock, host);
    dashboard->initState();
    if (journaled) {
      dashboard->live().keepRecoveryJournalsIn(folder.path().toStdString());
    }
    dashboard->toggleSource();
    sources.latest().sendIdentity(testing::v4Identity());
    QCoreApplication::sendPostedEvents();
    dashboard->startSession();

    const auto started = std::chrono::steady_clock::now();
    for (std::size_t first = 0; first < flight.size(); first += kBurst) {
      const std::size_t end = std::min(flight.size(), first + kBurst);
      for (std::size_t i = first; i < end; ++i) {
        sources.latest().sendSample(flight[i]);
      }
      QCoreApplication::sendPostedEvents();
    }
    const std::size_t recorded = dashboard->live().sessionSamples().size();
    dashboard.reset();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

    if (recorded != flight.size()) {
      state.SkipWithError("not every sample was recorded");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(kSamples));
}

void BM_RecordingWithoutJournal(benchmark::State& state) {
  recordEverySample(state, false);
}
void BM_RecordingWithJournal(benchmark::State& state) {
  recordEverySample(state, true);
}
BENCHMARK(BM_RecordingWithoutJournal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordingWithJournal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorq::bench

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  return vorq::bench::runBenchmarks(argc, argv);
}
