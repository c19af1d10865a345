// The library window's table over a season of 10 000 sessions. Goal: filling the table with a
// query's rows, re-sorting it on a header click, and drawing the screenful the user sees each
// cost less than the query that fetched the rows (QueryFloor), so the window never adds a pause
// of its own to a filter change.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <memory>

#include "library/flight_library.h"
#include "run_benchmarks.h"
#include "ui/library/library_table_model.h"

namespace {

using namespace vorq;

constexpr std::size_t kSessions = 10'000;

// The index of a season held in memory, its figures spread like real flights'.
FlightLibrary& season() {
  static const std::unique_ptr<FlightLibrary> library = [] {
    auto made = std::make_unique<FlightLibrary>(":memory:");
    for (std::size_t i = 0; i < kSessions; ++i) {
      IndexedSession session;
      session.sessionId = "session-0001";
      session.startedAtUs = 1'740'819'907'000'000 + static_cast<std::int64_t>(i) * 3'600'000'000;
      session.durationUs = 600'000'000;
      session.samples = 6000;
      session.deviceName = i % 3 == 0 ? "Vorq_KYR_V4 Ala" : "Vorq_KYR_V4 Cola";
      session.targetRpm = 9000.0 + static_cast<double>(i % 7) * 500.0;
      session.rmsErrorRpm = 20.0 + static_cast<double>((i * 7919) % 1000) / 10.0;
      session.within2Percent = 0.9 + static_cast<double>(i % 10) / 100.0;
      session.saturatedFraction = i % 5 == 0 ? 0.02 : 0.0;
      if (i % 11 == 0) session.faults = {"RPM DEMASIADO BAJAS"};
      made->store({.path = "/temporada/vuelo-" + std::to_string(i) + ".vorq",
                   .size = 1,
                   .modifiedNs = 1,
                   .sha256 = std::to_string(i),
                   .problem = {},
                   .sessions = {session}});
    }
    return made;
  }();
  return *library;
}

void BM_QueryFloor(benchmark::State& state) {
  season();  // filled once, outside the measurement
  for (auto _ : state) {
    benchmark::DoNotOptimize(season().sessions({}));
  }
}
BENCHMARK(BM_QueryFloor)->Unit(benchmark::kMillisecond);

void BM_FillTable(benchmark::State& state) {
  const std::vector<LibraryEntry> entries = season().sessions({});
  LibraryTableModel model;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<LibraryEntry> copy = entries;
    state.ResumeTiming();
    model.setEntries(std::move(copy));
  }
  state.counters["rows"] = static_cast<double>(model.rowCount());
}
BENCHMARK(BM_FillTable)->Unit(benchmark::kMillisecond);

void BM_SortOnHeaderClick(benchmark::State& state) {
  LibraryTableModel model;
  model.setEntries(season().sessions({}));
  const auto column = static_cast<int>(state.range(0));
  bool descending = false;
  for (auto _ : state) {
    model.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    descending = !descending;
  }
}
// By a figure and by the device's name, which compares texts.
BENCHMARK(BM_SortOnHeaderClick)
    ->Arg(static_cast<int>(LibraryColumn::rmsError))
    ->Arg(static_cast<int>(LibraryColumn::device))
    ->Unit(benchmark::kMillisecond);

void BM_DrawScreenful(benchmark::State& state) {
  LibraryTableModel model;
  model.setEntries(season().sessions({}));
  QTableView view;
  view.setModel(&model);
  view.resize(1300, 700);
  for (auto _ : state) {
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(BM_DrawScreenful)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  return vorq::bench::runBenchmarks(argc, argv);
}
