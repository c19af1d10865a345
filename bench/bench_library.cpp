// The flight library: indexing a season of recordings against decoding the same files, a
// rescan of files that did not change, and a filtered, sorted query over a large index.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "analysis/flight_analysis.h"
#include "container/vorq_file_opening.h"
#include "container/vorq_telemetry_exporter.h"
#include "library/library_scan.h"
#include "support/command_runner.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecordings = 500;
// Ten minutes at the station's 10 Hz.
constexpr std::size_t kSamplesPerRecording = 6000;
constexpr std::size_t kIndexedSessions = 10'000;

// The recordings are written once per run into a temporary folder, removed at exit.
class Season {
 public:
  Season() : _root(testing::makeTemporaryDirectory()) {
    fs::create_directories(folder());
    for (std::size_t i = 0; i < kRecordings; ++i) {
      FlightConfiguration configuration;
      configuration.motorTargetRpm = 9000 + static_cast<std::int64_t>(i % 7) * 500;
      configuration.escDshotLimit = 1000;
      const DeviceIdentity identity{.hardwareId = 1,
                                    .modelCode = 4,
                                    .advertisedName = i % 2 == 0 ? "Vorq_KYR_V4 Ala" : "Vorq_KYR_V4 Cola",
                                    .firmwareVersion = "4.2",
                                    .telemetryProtocolVersion = 1};
      const auto samples = testing::realisticSamples(kSamplesPerRecording, static_cast<std::uint32_t>(i));
      const auto bytes = VorqTelemetryExporter::encode(
          configuration, identity, samples, std::nullopt, "serial",
          UtcTime(std::chrono::seconds(1'740'819'907 + static_cast<std::int64_t>(i) * 86'400)));
      const fs::path path = folder() / ("vuelo-" + std::to_string(i) + ".vorq");
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      _files.push_back(path);
    }
  }
  ~Season() { fs::remove_all(_root); }
  Season(const Season&) = delete;
  Season& operator=(const Season&) = delete;

  [[nodiscard]] fs::path folder() const { return _root / "vuelos"; }
  [[nodiscard]] fs::path database(const std::string& name) const { return _root / name; }
  [[nodiscard]] const std::vector<fs::path>& files() const { return _files; }

  void removeDatabase(const std::string& name) const {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::remove(database(name).string() + suffix);
    }
  }

 private:
  fs::path _root;
  std::vector<fs::path> _files;
};

const Season& season() {
  static const Season files;
  return files;
}

// Every file of the season opened and decoded as the viewer does, on `threads` threads.
void decodeSeason(std::size_t threads) {
  const auto& files = season().files();
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> workers;
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < files.size(); i = next++) {
        benchmark::DoNotOptimize(openVorqFile(files[i]));
      }
    });
  }
}

// The floor: the season decoded on one thread and on both cores.
void BM_DecodeSeason(benchmark::State& state) {
  for (auto _ : state) {
    decodeSeason(static_cast<std::size_t>(state.range(0)));
  }
}
BENCHMARK(BM_DecodeSeason)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One recording, to see where indexing spends its time: decoding, analysing, and all of
// indexVorqFile (read, hash, decode, device details, analysis).
void BM_OneRecordingDecode(benchmark::State& state) {
  const fs::path& path = season().files().front();
  for (auto _ : state) {
    benchmark::DoNotOptimize(openVorqFile(path));
  }
}
BENCHMARK(BM_OneRecordingDecode)->Unit(benchmark::kMillisecond);

void BM_OneRecordingAnalyse(benchmark::State& state) {
  const VorqTelemetryFile file = std::get<VorqTelemetryFile>(openVorqFile(season().files().front()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(analyseSession(file.sessions.front()));
  }
}
BENCHMARK(BM_OneRecordingAnalyse)->Unit(benchmark::kMillisecond);

void BM_OneRecordingIndex(benchmark::State& state) {
  const fs::path& path = season().files().front();
  const auto size = static_cast<std::int64_t>(fs::file_size(path));
  for (auto _ : state) {
    benchmark::DoNotOptimize(indexVorqFile(path, size, 0));
  }
}
BENCHMARK(BM_OneRecordingIndex)->Unit(benchmark::kMillisecond);

// Read, hash, decode, analyse and write the 500 recordings into an empty index.
void BM_IndexSeasonFromScratch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    season().removeDatabase("scratch.sqlite");
    FlightLibrary library(season().database("scratch.sqlite"));
    library.addFolder(season().folder());
    state.ResumeTiming();
    const LibraryScanSummary summary = scanLibrary(library);
    if (summary.added != kRecordings) {
      state.SkipWithError("not every recording was indexed");
    }
  }
}
BENCHMARK(BM_IndexSeasonFromScratch)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Wall time and the processor time of all of the process' threads, in milliseconds.
struct Spent {
  double wallMs = 0.0;
  double cpuMs = 0.0;
};

template <typename Work>
void addSpent(Spent& spent, Work&& work) {
  const auto wallStart = std::chrono::steady_clock::now();
  // The process' processor time where std::clock measures it (POSIX systems).
  const std::clock_t cpuStart = std::clock();
  work();
  spent.cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  spent.wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
}

// Decoding on both cores and indexing from scratch, alternated within each iteration so that
// both see the same load on a shared machine. `ratio` is the wall time indexing takes over the
// time decoding takes; `cpuRatio` the same for the processor time, which other programs on a
// busy machine disturb less.
void BM_IndexOverDecodeRatio(benchmark::State& state) {
  Spent decoding;
  Spent indexing;
  for (auto _ : state) {
    addSpent(decoding, [] { decodeSeason(2); });
    season().removeDatabase("ratio.sqlite");
    std::optional<FlightLibrary> library(std::in_place, season().database("ratio.sqlite"));
    library->addFolder(season().folder());
    // Closing the library counts, as it does in BM_IndexSeasonFromScratch: the last connection
    // to close writes the log back into the database.
    addSpent(indexing, [&] {
      if (scanLibrary(*library).added != kRecordings) {
        state.SkipWithError("not every recording was indexed");
      }
      library.reset();
    });
  }
  const auto perIteration = [&](double total) { return total / static_cast<double>(state.iterations()); };
  state.counters["decodeMs"] = perIteration(decoding.wallMs);
  state.counters["indexMs"] = perIteration(indexing.wallMs);
  state.counters["ratio"] = indexing.wallMs / decoding.wallMs;
  state.counters["decodeCpuMs"] = perIteration(decoding.cpuMs);
  state.counters["indexCpuMs"] = perIteration(indexing.cpuMs);
  state.counters["cpuRatio"] = indexing.cpuMs / decoding.cpuMs;
}
BENCHMARK(BM_IndexOverDecodeRatio)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 500 again, none of them changed.
void BM_RescanUnchangedSeason(benchmark::State& state) {
  season().removeDatabase("rescan.sqlite");
  FlightLibrary library(season().database("rescan.sqlite"));
  library.addFolder(season().folder());
  scanLibrary(library);
  for (auto _ : state) {
    const LibraryScanSummary summary = scanLibrary(library);
    if (summary.unchanged != kRecordings) {
      state.SkipWithError("a recording was read again");
    }
  }
}
BENCHMARK(BM_RescanUnchangedSeason)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 sessions, stored straight into the index (their figures spread like a season's).
void BM_FilteredSortedQuery(benchmark::State& state) {
  season().removeDatabase("query.sqlite");
  FlightLibrary library(season().database("query.sqlite"));
  for (std::size_t i = 0; i < kIndexedSessions; ++i) {
    IndexedSession session;
    session.sessionId = "session-0001";
    session.startedAtUs = 1'740'819'907'000'000 + static_cast<std::int64_t>(i) * 3'600'000'000;
    session.durationUs = 600'000'000;
    session.samples = 6000;
    session.deviceName = i % 3 == 0 ? "Vorq_KYR_V4 Ala" : "Vorq_KYR_V4 Cola";
    session.targetRpm = 9000.0 + static_cast<double>(i % 7) * 500.0;
    session.rmsErrorRpm = 20.0 + static_cast<double>((i * 7919) % 1000) / 10.0;
    session.saturatedFraction = i % 5 == 0 ? 0.02 : 0.0;
    if (i % 11 == 0) {
      session.faults = {"RPM DEMASIADO BAJAS"};
    }
    library.store({.path = "/temporada/vuelo-" + std::to_string(i) + ".vorq",
                   .size = 1,
                   .modifiedNs = 1,
                   .sha256 = std::to_string(i),
                   .problem = {},
                   .sessions = {session}});
  }
  const LibraryQuery query{.fromUs = 1'740'819'907'000'000 + 1000 * 3'600'000'000LL,
                           .toUs = {},
                           .device = "ala",
                           .text = "vuelo",
                           .onlyWithFaults = false,
                           .onlyWithSaturation = false,
                           .minTargetRpm = 9500.0,
                           .maxTargetRpm = 11500.0,
                           .includeMissing = true,
                           .sortKey = LibrarySortKey::rmsError,
                           .descending = true};
  std::size_t rows = 0;
  for (auto _ : state) {
    rows = library.sessions(query).size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FilteredSortedQuery)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorq
