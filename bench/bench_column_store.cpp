// The per-session column store: how long building it takes, what it holds against the decoded
// table, and what a range-statistics update costs while a cursor is dragged. Goal: on a
// two-million-row session an update (every numeric channel over the cursors' range) costs at
// most 2× the same update on a 300-row session, so the table keeps up with the drag.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "analysis/session_column_store.h"
#include "analysis/synthetic_session.h"
#include "container/vorq_format.h"
#include "container/vorq_telemetry_exporter.h"
#include "support/vorq_samples.h"

namespace {

using namespace vorq;
using analysis::RowRange;
using analysis::SessionColumnStore;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kSmall = 300;
constexpr std::int64_t kLarge = 2'000'000;

// A realistic governed flight of `rows` rows, decoded as the reader hands it over; built once
// per size.
const VorqTelemetrySession& session(std::int64_t rows) {
  static std::map<std::int64_t, VorqTelemetrySession> sessions;
  auto [at, inserted] = sessions.try_emplace(rows);
  if (inserted) {
    testing::SyntheticSession synthetic;
    synthetic.samples = testing::realisticSamples(static_cast<std::size_t>(rows), 7, 12.0, true);
    at->second = synthetic.build();
  }
  return at->second;
}

const SessionColumnStore& store(std::int64_t rows) {
  static std::map<std::int64_t, SessionColumnStore> stores;
  auto at = stores.find(rows);
  if (at == stores.end()) {
    at = stores.emplace(rows, SessionColumnStore(session(rows))).first;
  }
  return at->second;
}

// The decoded table's buffers: per row a time, a sequence number and its flag, per value an
// 8-byte payload and a kind byte.
double decodedTableBytes(const VorqTelemetrySession& decoded) {
  const auto rows = static_cast<double>(decoded.samples.size());
  return rows * (8.0 + 8.0 + 1.0) + rows * static_cast<double>(decoded.samples.channelCount()) * 9.0;
}

void BM_BuildStore(benchmark::State& state) {
  const VorqTelemetrySession& decoded = session(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const SessionColumnStore built(decoded);
    bytes = built.bytes();
    benchmark::DoNotOptimize(built.columns().data());
  }
  state.counters["rows"] = static_cast<double>(decoded.samples.size());
  state.counters["store_MiB"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["decoded_table_MiB"] = decodedTableBytes(decoded) / (1 << 20);
}

// Cursor ranges as a drag produces them: one cursor held, the other moving across the session
// in small steps, at several widths, over the whole session.
std::vector<RowRange> dragRanges(std::size_t rows) {
  std::mt19937 random(11);
  std::vector<RowRange> ranges;
  for (int drag = 0; drag < 64; ++drag) {
    const std::size_t held = std::uniform_int_distribution<std::size_t>(0, rows - 1)(random);
    const std::size_t step = std::max<std::size_t>(1, rows / 997);
    std::size_t moving = std::uniform_int_distribution<std::size_t>(0, rows - 1)(random);
    for (int move = 0; move < 16; ++move) {
      moving = (moving + step) % rows;
      ranges.push_back({std::min(held, moving), std::max(held, moving) + 1});
    }
  }
  return ranges;
}

std::vector<const analysis::StoredColumn*> numericColumns(const SessionColumnStore& columns) {
  std::vector<const analysis::StoredColumn*> numeric;
  for (const analysis::StoredColumn& column : columns.columns()) {
    if (column.isNumeric()) {
      numeric.push_back(&column);
    }
  }
  return numeric;
}

// One table update: the figures of every numeric channel over the range.
double updateTable(const SessionColumnStore& columns, const std::vector<const analysis::StoredColumn*>& numeric,
                   RowRange range) {
  double sink = 0.0;
  for (const auto& figures : columns.statistics(numeric, range)) {
    sink += figures ? figures->standardDeviation : 0.0;
  }
  return sink;
}

void BM_RangeTableUpdate(benchmark::State& state) {
  const SessionColumnStore& columns = store(state.range(0));
  const std::vector<RowRange> ranges = dragRanges(columns.rowCount());
  const auto numeric = numericColumns(columns);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(updateTable(columns, numeric, ranges[next]));
    next = (next + 1) % ranges.size();
  }
  state.counters["rows"] = static_cast<double>(columns.rowCount());
}

// Both sizes in the same run, alternating, so the ratio does not depend on what else the
// machine did between two benchmarks. The reported time is the large session's whole drag
// (1024 updates); the counters give one update of each and their ratio.
void BM_RangeTableUpdateRatio(benchmark::State& state) {
  const SessionColumnStore& small = store(kSmall);
  const SessionColumnStore& large = store(kLarge);
  const std::vector<RowRange> smallRanges = dragRanges(small.rowCount());
  const std::vector<RowRange> largeRanges = dragRanges(large.rowCount());
  const auto smallNumeric = numericColumns(small);
  const auto largeNumeric = numericColumns(large);
  double smallSeconds = 0.0;
  double largeSeconds = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const RowRange range : smallRanges) {
      benchmark::DoNotOptimize(updateTable(small, smallNumeric, range));
    }
    const auto middle = Clock::now();
    for (const RowRange range : largeRanges) {
      benchmark::DoNotOptimize(updateTable(large, largeNumeric, range));
    }
    const auto end = Clock::now();
    smallSeconds += std::chrono::duration<double>(middle - start).count();
    largeSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
  }
  state.counters["small_update_us"] =
      smallSeconds * 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(smallRanges.size()));
  state.counters["large_update_us"] =
      largeSeconds * 1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(largeRanges.size()));
  state.counters["ratio_to_300"] = largeSeconds / smallSeconds;
}

// Peak resident memory of a process that decodes the largest valid file and builds its store,
// and what it holds once the decoded rows are dropped (see vorq_store_peak).
void BM_StorePeakMemory(benchmark::State& state) {
  const std::vector<TelemetrySample> all = testing::realisticSamples(format::kMaxSessionSamples, 7, 12.0, false);
  // As many rows as the file limits allow, found by halving, as the decode benchmark does.
  std::vector<std::uint8_t> file;
  std::size_t fits = 0;
  std::size_t tooMany = all.size() + 1;
  while (tooMany - fits > 2000) {
    const std::size_t count = fits == 0 && tooMany > all.size() ? all.size() : (fits + tooMany) / 2;
    try {
      file = VorqTelemetryExporter::encode(FlightConfiguration{}, DeviceIdentity{}, std::span(all).first(count),
                                           std::nullopt, "simulator", UtcTime{});
      fits = count;
    } catch (const VorqExportLimitError&) {
      tooMany = count;
    }
    if (fits == all.size()) {
      break;
    }
  }
  file = VorqTelemetryExporter::encode(FlightConfiguration{}, DeviceIdentity{}, std::span(all).first(fits),
                                       std::nullopt, "simulator", UtcTime{});
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vorq-bench-store.vorq";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  long rows = 0;
  long decodePeak = 0;
  long storePeak = 0;
  long storeOnly = 0;
  long storeBytes = 0;
  for (auto _ : state) {
    const std::string command = std::string("'") + VORQ_STORE_PEAK_PATH + "' '" + path.string() + "'";
    FILE* output = popen(command.c_str(), "r");
    const bool read = output != nullptr && std::fscanf(output, "%ld %ld %ld %ld %ld", &rows, &decodePeak, &storePeak,
                                                       &storeOnly, &storeBytes) == 5;
    const int status = output == nullptr ? -1 : pclose(output);
    if (!read || status != 0 || rows != static_cast<long>(fits)) {
      state.SkipWithError("vorq_store_peak failed");
      break;
    }
  }
  std::filesystem::remove(path);
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["decode_peak_MiB"] = static_cast<double>(decodePeak) / 1024.0;
  state.counters["decode_and_store_peak_MiB"] = static_cast<double>(storePeak) / 1024.0;
  state.counters["store_only_rss_MiB"] = static_cast<double>(storeOnly) / 1024.0;
  state.counters["store_MiB"] = static_cast<double>(storeBytes) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_BuildStore)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeTableUpdate)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RangeTableUpdateRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StorePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
