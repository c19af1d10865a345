// The peak resident memory of a comparison of six of the largest sessions, measured in a
// process of its own.
//   vorq_compare_peak --write FILE   writes the largest valid file of a realistic flight
//   vorq_compare_peak FILE [N]       keeps FILE decoded (the viewer's open file), then reads it
//                                    N times more (default 6) the way the comparison adds a
//                                    file: decode, keep the summary and the RPM columns, let
//                                    the decoded rows go. Prints the rows, the bytes the kept
//                                    columns hold and the peak in KiB.
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/compared_session.h"
#include "analysis/comparison_columns.h"
#include "container/export_limits.h"
#include "container/vorq_format.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_samples.h"

namespace {

std::vector<std::uint8_t> readFile(const char* path) {
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  std::ifstream(path, std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

long peakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::vector<std::uint8_t> encode(std::span<const vorq::TelemetrySample> samples) {
  vorq::FlightConfiguration configuration;
  configuration.escDshotLimit = 1800;
  return vorq::VorqTelemetryExporter::encode(configuration, vorq::DeviceIdentity{}, samples, std::nullopt, "simulator",
                                             vorq::UtcTime{});
}

// As many rows as the file limits take (about 1.9 million), found by halving.
int writeLargest(const char* path) {
  const std::vector<vorq::TelemetrySample> all =
      vorq::testing::realisticSamples(vorq::format::kMaxSessionSamples, 7, 12.0, false);
  std::size_t fits = 0;
  std::size_t tooMany = all.size() + 1;
  std::vector<std::uint8_t> bytes;
  while (tooMany - fits > 2000) {
    const std::size_t count = fits == 0 && tooMany > all.size() ? all.size() : (fits + tooMany) / 2;
    try {
      bytes = encode(std::span(all).first(count));
      fits = count;
    } catch (const vorq::VorqExportLimitError&) {
      tooMany = count;
    }
    if (fits == all.size()) break;
  }
  bytes = encode(std::span(all).first(fits));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::cout << fits << " rows\n";
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 3 && std::string(argv[1]) == "--write") return writeLargest(argv[2]);
  if (argc < 2 || argc > 3) {
    std::cerr << "Uso: vorq_compare_peak --write ARCHIVO | vorq_compare_peak ARCHIVO [N]\n";
    return 2;
  }
  const int count = argc == 3 ? std::stoi(argv[2]) : 6;
  const vorq::VorqTelemetryFile open = vorq::VorqTelemetryReader::decode(readFile(argv[1]), argv[1]);
  struct Kept {
    vorq::ComparedSession summary;
    std::shared_ptr<const vorq::analysis::SessionColumnStore> columns;
  };
  std::vector<Kept> kept;
  std::size_t columnBytes = 0;
  for (int i = 0; i < count; ++i) {
    const vorq::VorqTelemetryFile file = vorq::VorqTelemetryReader::decode(readFile(argv[1]), argv[1]);
    const vorq::VorqTelemetrySession& session = file.sessions.front();
    kept.push_back({vorq::summariseForComparison(file.fileName, session), vorq::comparisonColumns(session)});
    columnBytes += kept.back().columns->bytes();
  }
  std::cout << open.sessions.front().samples.size() << " " << columnBytes << " " << peakKiB() << "\n";
  return 0;
}
