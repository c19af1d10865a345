// Decodes one .vorq file and prints its row count and the peak resident memory of this
// process in KiB: the memory of a decode on its own, with nothing else in the process.
// (The kernel's own high-water mark of this process image: a parent's rusage of its child
// would count what the parent held when it started the child.)
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "container/vorq_telemetry_reader.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "Uso: vorq_decode_peak ARCHIVO\n";
    return 2;
  }
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(argv[1]));
  std::ifstream(argv[1], std::ios::binary)
      .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const vorq::VorqTelemetryFile file = vorq::VorqTelemetryReader::decode(bytes, argv[1]);
  long peakKiB = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      peakKiB = std::stol(line.substr(6));
    }
  }
  if (peakKiB == 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    peakKiB = usage.ru_maxrss;
  }
  std::cout << file.sessions.front().samples.size() << " " << peakKiB << "\n";
  return 0;
}
