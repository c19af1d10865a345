// Decodes one .vorq file, builds the column store of its first session and drops the decoded
// rows, as a viewer that keeps only the store does. Prints the row count, the peak resident
// memory in KiB after decoding and after building the store, the resident memory in KiB once
// only the store is left, and the store's own bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/session_column_store.h"
#include "container/vorq_telemetry_reader.h"

namespace {

// A "Vm…:" line of /proc/self/status, in KiB.
long statusKiB(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) {
      return std::stol(line.substr(field.size()));
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "Uso: vorq_store_peak ARCHIVO\n";
    return 2;
  }
  std::optional<vorq::VorqTelemetryFile> file;
  {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(argv[1]));
    std::ifstream(argv[1], std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file = vorq::VorqTelemetryReader::decode(bytes, argv[1]);
  }
  const long decodePeak = statusKiB("VmHWM:");
  const vorq::analysis::SessionColumnStore store(file->sessions.front());
  const long storePeak = statusKiB("VmHWM:");
  file.reset();
  const long storeOnly = statusKiB("VmRSS:");
  std::cout << store.rowCount() << " " << decodePeak << " " << storePeak << " " << storeOnly << " " << store.bytes()
            << "\n";
  return 0;
}
