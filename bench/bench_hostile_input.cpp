// Files shaped to make the reader slow, measured against their well-behaved twins:
//   rows ending in CR alone against the same rows ending in LF (goal: the same time, linear
//   in the rows);
//   a valid file whose configuration holds 1.9 million members (goal: under 2 s and 600 MiB
//   of peak memory, measured in a process of its own).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace {

using namespace vorq;

// Names of the three builder entries; the benchmarks rewrite the samples and metadata entries to
// make hostile variants.
const std::string kManifest = "manifest.json";
const std::string kMetadata = "sessions/session-0001/metadata.json";
const std::string kSamples = "sessions/session-0001/samples.jsonl";

// Builds an encoded file of `rows` realistic samples, with a default configuration and no
// identity, inside a builder so its entries can be edited before rebuilding.
testing::VorqFileBuilder writtenEntries(std::size_t rows) {
  return testing::VorqFileBuilder::from(VorqTelemetryExporter::encode(
      FlightConfiguration{}, std::nullopt, testing::realisticSamples(rows), std::nullopt, "simulator", UtcTime{}));
}

enum LineEnd : std::int64_t { feed = 0, carriageReturn = 1 };

// Builds one file per (rows, lineEnd) pair and caches it, so setup runs once per pair however
// often the benchmark repeats; an empty vector marks a pair not yet built.
const std::vector<std::uint8_t>& rowsFile(std::int64_t rows, std::int64_t lineEnd) {
  static std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::uint8_t>> files;
  auto& file = files[{rows, lineEnd}];
  if (file.empty()) {
    testing::VorqFileBuilder entries = writtenEntries(static_cast<std::size_t>(rows));
    if (lineEnd == carriageReturn) {
      std::string& text = entries.text(kSamples);
      // Swapping each LF for CR keeps the byte count identical, so the line terminator is the only
      // difference between the twins.
      std::replace(text.begin(), text.end(), '\n', '\r');
    }
    file = entries.build();
  }
  return file;
}

void BM_DecodeRowsByLineEnd(benchmark::State& state) {
  const std::vector<std::uint8_t>& file = rowsFile(state.range(0), state.range(1));
  for (auto _ : state) {
    const VorqTelemetryFile decoded = VorqTelemetryReader::decode(file, "vuelo.vorq");
    benchmark::DoNotOptimize(decoded.sessions.data());
  }
  state.SetLabel(state.range(1) == carriageReturn ? "CR" : "LF");
  state.counters["rows"] = static_cast<double>(state.range(0));
  // kIsIterationInvariantRate multiplies the row count by the iterations and divides by the
  // elapsed time, giving rows decoded per second.
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// A configuration of `members` distinct keys, compact, as a hostile writer would leave it.
std::vector<std::uint8_t> largeConfigurationFile(std::size_t members) {
  // Three rows keep the samples negligible, so the decode time goes to the configuration.
  testing::VorqFileBuilder entries = writtenEntries(3);
  std::string configuration = R"("configuration": {)";
  // A rough reservation: member 1000000 appends ,"k1000000":0, which is 13 bytes.
  configuration.reserve(members * 16);
  for (std::size_t i = 0; i < members; ++i) {
    configuration += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
  }
  configuration += "}";
  std::string& metadata = entries.text(kMetadata);
  const std::size_t at = metadata.find(R"("configuration": {)");
  // Replaces everything from the opening key through the first closing brace after it, so the
  // existing configuration must hold no nested object.
  metadata.replace(at, metadata.find('}', at) - at + 1, configuration);
  return entries.build();
}

void BM_DecodeLargeConfiguration(benchmark::State& state) {
  constexpr std::size_t kMembers = 1'900'000;
  const std::vector<std::uint8_t> file = largeConfigurationFile(kMembers);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vorq-bench-configuration.vorq";
  // The file also goes to disk because the peak-memory child process reads it by path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  for (auto _ : state) {
    const VorqTelemetryFile decoded = VorqTelemetryReader::decode(file, "vuelo.vorq");
    benchmark::DoNotOptimize(decoded.sessions.data());
    // Every distinct key must survive decoding; a count other than kMembers stops the run with an
    // error.
    if (decoded.sessions.at(0).configuration.size() != kMembers) {
      state.SkipWithError("the configuration lost members");
      break;
    }
  }
  // Peak memory of a process that only reads and decodes the file.
  const std::string command = std::string("'") + VORQ_DECODE_PEAK_PATH + "' '" + path.string() + "'";
  FILE* output = popen(command.c_str(), "r");
  long rows = 0;
  long peakKiB = 0;
  // The child must print two integers, a row count and then the peak in KiB; only the second is
  // reported.
  const bool read = output != nullptr && std::fscanf(output, "%ld %ld", &rows, &peakKiB) == 2;
  const int status = output == nullptr ? -1 : pclose(output);
  // Removed before the error check, so a failed child does not leave the temporary file behind.
  std::filesystem::remove(path);
  if (!read || status != 0) {
    state.SkipWithError("vorq_decode_peak failed");
    return;
  }
  state.counters["members"] = static_cast<double>(kMembers);
  state.counters["file_MiB"] = static_cast<double>(file.size()) / (1 << 20);
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

}  // namespace

// 4 row counts times 2 line endings give 8 runs; linear decoding shows as time doubling with the
// rows under either ending.
BENCHMARK(BM_DecodeRowsByLineEnd)
    ->ArgsProduct({{25'000, 50'000, 100'000, 200'000}, {feed, carriageReturn}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLargeConfiguration)->Unit(benchmark::kMillisecond)->MinTime(2.0);
