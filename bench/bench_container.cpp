// The session file, measured against floors of its own building blocks in the same run:
//   encode: rows formatted with std::to_chars + libdeflate level 1 + SHA-256 of the same bytes;
//   decode: libdeflate inflate + SHA-256 + a simdjson parse of every line of the same entries.
// Goals: encode within 1.3x and decode within 2x of their floors; decoding the largest valid
// file (about 1.9 million realistic rows) within 1 GiB of peak memory.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <openssl/evp.h>
#include <simdjson.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "container/vorq_format.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_samples.h"

namespace {

using namespace vorq;
using Clock = std::chrono::steady_clock;

// A zero row count is never generated: flight() and reportAgainstFloor check for this value first,
// and the registered sizes (18 000 and 200 000) cannot collide with it.
constexpr std::int64_t kLargest = 0;  // stands for "as many rows as the largest valid file holds"

// The floor's row text: the same 25 values, written with plain std::to_chars.
std::string formatRows(std::span<const TelemetrySample> samples) {
  std::string text;
  // The reservation is only a per-row estimate; a longer row just makes the string grow.
  text.reserve(samples.size() * 160);
  // Thirty-two characters hold any std::int64_t and any shortest-form double that std::to_chars
  // writes, so neither lambda can run out of room.
  std::array<char, 32> buffer{};
  // Each value is written followed by a comma; the comma after a row's last value is overwritten
  // by the closing bracket at the end of the row.
  const auto integer = [&](std::int64_t value) {
    text.append(buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr);
    text.push_back(',');
  };
  const auto real = [&](double value) {
    text.append(buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr);
    text.push_back(',');
  };
  // Booleans are spelled as JSON literals, so every row line is a JSON array.
  const auto boolean = [&](bool value) { text += value ? "true," : "false,"; };
  for (const TelemetrySample& s : samples) {
    text.push_back('[');
    integer(s.elapsed.count());
    integer(*s.sequence);
    integer(s.targetRpm);
    integer(s.measuredRpm);
    integer(s.opticalRawRpm);
    integer(s.opticalFilteredRpm);
    boolean(s.opticalValid);
    integer(s.opticalPulses);
    integer(s.opticalRejectedRearm);
    integer(s.opticalRejectedPeriod);
    integer(s.commandDshot);
    integer(s.telemetryValidFrames);
    integer(s.telemetryCrcErrors);
    integer(s.telemetryNoResponse);
    // Link quality as a percentage of all frames, with no frames at all giving 0 instead of a
    // division by zero: 98 valid, 1 CRC error and 1 no response give 98 × 100 / 100 = 98.0.
    const auto total = static_cast<double>(s.telemetryValidFrames + s.telemetryCrcErrors + s.telemetryNoResponse);
    real(total == 0.0 ? 0.0 : static_cast<double>(s.telemetryValidFrames) * 100.0 / total);
    // Enumerations are written as their index, not as text.
    integer(static_cast<std::int64_t>(indexOf(s.state)));
    boolean(s.degraded);
    integer(static_cast<std::int64_t>(indexOf(s.faultReason)));
    boolean(s.governorActive);
    integer(s.governorErrorRpm);
    real(s.governorCorrectionDshot);
    real(s.governorProportional);
    real(s.governorIntegral);
    integer(s.governorWorkingDshot);
    integer(s.governorOutputDshot);
    // A row always has 25 values, so the last character is always a comma and can become the
    // closing bracket.
    text.back() = ']';
    text.push_back('\n');
  }
  return text;
}

// One-shot digest through OpenSSL EVP; the caller's buffer must hold at least 32 bytes, which the
// EVP_MAX_MD_SIZE arrays below do.
void sha256(const void* data, std::size_t size, unsigned char* digest) {
  unsigned int length = 0;
  EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr);
}

// Keeps the samples next to their encoded file, so the encode benchmark encodes the same rows that
// the decode benchmark reads back and the peak-memory check compares against.
struct Flight {
  std::vector<TelemetrySample> samples;
  std::vector<std::uint8_t> file;
};

// A steady governed flight over a clean link (RPM within about 12 of the target, every
// telemetry frame received): for the largest file, as many rows as fit both the 256 MiB
// expanded limit and the 64 MiB file limit, about 1.9 million.
constexpr double kRpmNoise = 12.0;
constexpr bool kLinkErrors = false;

// Every file is encoded with the default configuration and identity, so only the rows differ
// between sizes; the exporter throws VorqExportLimitError when the rows exceed the file limits.
std::vector<std::uint8_t> encodeFlight(std::span<const TelemetrySample> samples) {
  return VorqTelemetryExporter::encode(FlightConfiguration{}, DeviceIdentity{}, samples, std::nullopt, "simulator",
                                       UtcTime{});
}

// Files are cached per row count in a static map, so each size is built once for all benchmarks;
// std::map never moves its nodes, so the returned references stay valid as sizes are added.
const Flight& flight(std::int64_t rows) {
  static std::map<std::int64_t, Flight> flights;
  auto [at, inserted] = flights.try_emplace(rows);
  if (!inserted) {
    return at->second;
  }
  Flight& f = at->second;
  if (rows != kLargest) {
    f.samples = testing::realisticSamples(static_cast<std::size_t>(rows), 7, kRpmNoise, kLinkErrors);
    f.file = encodeFlight(f.samples);
    return f;
  }
  // The largest file is found by generating the most rows a session may hold and searching for the
  // longest prefix the exporter accepts.
  const std::vector<TelemetrySample> all =
      testing::realisticSamples(format::kMaxSessionSamples, 7, kRpmNoise, kLinkErrors);
  // fits is a count known to encode and tooMany one known to fail, or one past the data; the
  // search keeps fits below tooMany.
  std::size_t fits = 0;
  std::size_t tooMany = all.size() + 1;
  // The limits are monotonic in the row count; a few thousand rows of precision will do.
  while (tooMany - fits > 2000) {
    // The first pass tries every row; after that the midpoint. With N rows, if N fails the next
    // try is N/2, and if that fits, 3N/4, until the gap is at most 2000.
    const std::size_t count = fits == 0 && tooMany > all.size() ? all.size() : (fits + tooMany) / 2;
    try {
      f.file = encodeFlight(std::span(all).first(count));
      fits = count;
    } catch (const VorqExportLimitError&) {
      tooMany = count;
    }
    // Every row fits, so there is nothing left to search.
    if (fits == all.size()) {
      break;
    }
  }
  // The samples are trimmed to the accepted prefix, so the rows reported and checked elsewhere
  // match the file exactly.
  f.samples.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(fits));
  f.file = encodeFlight(f.samples);
  return f;
}

// name and size (the uncompressed size) come from the local header; deflated points into the
// file's bytes, which must outlive the entry.
struct ZipEntryData {
  std::string name;
  std::span<const std::uint8_t> deflated;
  std::size_t size;
};

// The entries of a file this station wrote, found through its local headers.
std::vector<ZipEntryData> entriesOf(const std::vector<std::uint8_t>& file) {
  // Little-endian reads, as ZIP headers store their fields.
  const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(file[at] | file[at + 1] << 8); };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  std::vector<ZipEntryData> entries;
  // Walks consecutive local file headers and stops at the first signature that is not one, such as
  // the central directory; it takes the sizes from each local header, so it relies on the writer
  // putting them there.
  for (std::size_t at = 0; u32(at) == 0x04034b50;) {
    const std::size_t compressed = u32(at + 18);
    const std::size_t nameLength = u16(at + 26);
    // The data starts after the 30-byte fixed header, the name and the extra field.
    const std::size_t data = at + 30 + nameLength + u16(at + 28);
    entries.push_back({std::string(reinterpret_cast<const char*>(&file[at + 30]), nameLength),
                       {file.data() + data, compressed},
                       u32(at + 22)});
    at = data + compressed;
  }
  return entries;
}

void encodeFloor(std::span<const TelemetrySample> samples, libdeflate_compressor* compressor) {
  const std::string text = formatRows(samples);
  // Sizing the output to the compression bound leaves libdeflate room for any input.
  std::vector<std::uint8_t> compressed(libdeflate_deflate_compress_bound(compressor, text.size()));
  const std::size_t size =
      libdeflate_deflate_compress(compressor, text.data(), text.size(), compressed.data(), compressed.size());
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  sha256(text.data(), text.size(), digest.data());
  benchmark::DoNotOptimize(size);
  benchmark::DoNotOptimize(digest);
}

void decodeFloor(const std::vector<ZipEntryData>& entries, libdeflate_decompressor* decompressor,
                 simdjson::dom::parser& parser) {
  for (const ZipEntryData& entry : entries) {
    // The buffer is not zeroed; the bytes after the data are filled with spaces because simdjson,
    // told not to copy its input, reads up to SIMDJSON_PADDING bytes past the end of what it
    // parses.
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(entry.size + simdjson::SIMDJSON_PADDING);
    std::memset(bytes.get() + entry.size, ' ', simdjson::SIMDJSON_PADDING);
    std::size_t size = 0;
    // Inflates into exactly the uncompressed size from the header; the number of bytes written
    // lands in size.
    libdeflate_deflate_decompress(decompressor, entry.deflated.data(), entry.deflated.size(), bytes.get(), entry.size,
                                  &size);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    sha256(bytes.get(), size, digest.data());
    benchmark::DoNotOptimize(digest);
    // Entries that are not JSON Lines are parsed as one document; .jsonl entries are parsed line
    // by line.
    if (!entry.name.ends_with(".jsonl")) {
      benchmark::DoNotOptimize(parser.parse(bytes.get(), size, false).error());
      continue;
    }
    const std::uint8_t* line = bytes.get();
    const std::uint8_t* const end = bytes.get() + size;
    // Every line lies inside the padded buffer, so each parse may read past the line's end; a last
    // line without a newline ends at the data's end.
    while (line < end) {
      const auto* feed =
          static_cast<const std::uint8_t*>(std::memchr(line, '\n', static_cast<std::size_t>(end - line)));
      const std::uint8_t* lineEnd = feed == nullptr ? end : feed;
      benchmark::DoNotOptimize(parser.parse(line, static_cast<std::size_t>(lineEnd - line), false).error());
      line = lineEnd + 1;
    }
  }
}

double seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Rates cover all iterations: 18 000 rows over 100 iterations in 2 s of encoding give 900 000 rows
// a second; ratio_to_floor is the subject's time over the floor's.
void reportAgainstFloor(benchmark::State& state, std::size_t rows, double subject, double floor) {
  if (state.range(0) == kLargest) {
    state.SetLabel("largest valid file");
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_per_s"] = static_cast<double>(rows) * iterations / subject;
  state.counters["floor_rows_per_s"] = static_cast<double>(rows) * iterations / floor;
  state.counters["ratio_to_floor"] = subject / floor;
}

// Each iteration runs the floor and then the exporter on the same rows; the compressor is level 1,
// as the floor needs.
void BM_Encode(benchmark::State& state) {
  const Flight& f = flight(state.range(0));
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
  double subject = 0.0;
  double floor = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    encodeFloor(f.samples, compressor);
    const auto middle = Clock::now();
    const std::vector<std::uint8_t> bytes = VorqTelemetryExporter::encode(
        FlightConfiguration{}, DeviceIdentity{}, f.samples, std::nullopt, "simulator", UtcTime{});
    const auto end = Clock::now();
    benchmark::DoNotOptimize(bytes.data());
    floor += seconds(middle - start);
    subject += seconds(end - middle);
    // With manual time only the exporter's time is reported; the floor's appears only through
    // ratio_to_floor.
    state.SetIterationTime(seconds(end - middle));
  }
  libdeflate_free_compressor(compressor);
  reportAgainstFloor(state, f.samples.size(), subject, floor);
  state.counters["file_MiB"] = static_cast<double>(f.file.size()) / (1 << 20);
}

void BM_Decode(benchmark::State& state) {
  const Flight& f = flight(state.range(0));
  // The entries are found once, outside the timed loop, and point into the cached file.
  const std::vector<ZipEntryData> entries = entriesOf(f.file);
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  simdjson::dom::parser parser;
  double subject = 0.0;
  double floor = 0.0;
  // The total uncompressed size of every entry, reported as expanded_MiB.
  std::size_t expanded = 0;
  for (const ZipEntryData& entry : entries) {
    expanded += entry.size;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    decodeFloor(entries, decompressor, parser);
    const auto middle = Clock::now();
    const VorqTelemetryFile file = VorqTelemetryReader::decode(f.file, "vuelo.vorq");
    const auto end = Clock::now();
    benchmark::DoNotOptimize(file.sessions.data());
    floor += seconds(middle - start);
    subject += seconds(end - middle);
    state.SetIterationTime(seconds(end - middle));
  }
  libdeflate_free_decompressor(decompressor);
  reportAgainstFloor(state, f.samples.size(), subject, floor);
  state.counters["expanded_MiB"] = static_cast<double>(expanded) / (1 << 20);
}

// Peak resident memory of a process that reads the largest valid file and decodes it.
void BM_DecodeLargestPeakMemory(benchmark::State& state) {
  // The file is written to a temporary path and a separate process decodes it, so its peak
  // reflects the decode alone and not this benchmark's cached flights.
  const Flight& f = flight(kLargest);
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vorq-bench-largest.vorq";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(f.file.data()), static_cast<std::streamsize>(f.file.size()));
  long peakKiB = 0;
  for (auto _ : state) {
    // Both paths are wrapped in single quotes so that spaces in them survive the shell.
    const std::string command = std::string("'") + VORQ_DECODE_PEAK_PATH + "' '" + path.string() + "'";
    FILE* output = popen(command.c_str(), "r");
    long rows = 0;
    long peak = 0;
    const bool read = output != nullptr && std::fscanf(output, "%ld %ld", &rows, &peak) == 2;
    const int status = output == nullptr ? -1 : pclose(output);
    // The helper must print two numbers, exit with status 0 and report the same row count as the
    // file holds; otherwise the run is marked as failed.
    if (!read || status != 0 || rows != static_cast<long>(f.samples.size())) {
      state.SkipWithError("vorq_decode_peak failed");
      break;
    }
    peakKiB = std::max(peakKiB, peak);
  }
  // The temporary file is removed after the loop, also when it stopped early with an error.
  std::filesystem::remove(path);
  state.counters["rows"] = static_cast<double>(f.samples.size());
  state.counters["file_MiB"] = static_cast<double>(f.file.size()) / (1 << 20);
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

}  // namespace

BENCHMARK(BM_Encode)
    ->Arg(18'000)
    ->Arg(200'000)
    ->Arg(kLargest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_Decode)
    ->Arg(18'000)
    ->Arg(200'000)
    ->Arg(kLargest)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
// One iteration only, since each one starts a process and decodes the whole largest file.
BENCHMARK(BM_DecodeLargestPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
