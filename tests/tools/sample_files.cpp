// Writes the inputs of the command-line round trip that runs the same vorq commands on two
// platforms and compares what they print: a recorded flight (flight.vorq) and a link dump
// (link.bin) full of the bytes a Windows text-mode stream cuts or rewrites, 0x1A and CR LF,
// inside the frames and between them. Prints how many packets the dump holds.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "container/vorq_telemetry_exporter.h"
#include "support/frame_builder.h"
#include "support/vorq_samples.h"

namespace {

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "Uso: vorq_sample_files CARPETA\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  using namespace vorq;

  write(folder / "flight.vorq",
        VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, testing::realisticSamples(120), std::nullopt,
                                      "simulator", UtcTime(std::chrono::seconds(1'740'819'907))));

  constexpr int kPackets = 32;
  const std::vector<std::uint8_t> noise{0x0D, 0x0A, 0x1A, 0x0D, 0x0A};
  std::vector<std::uint8_t> dump = noise;
  for (int i = 0; i < kPackets; ++i) {
    TelemetrySample sample = testing::exampleSample(0x1A0A0D00 + i);  // bytes i, CR, LF, 0x1A
    sample.targetRpm = 0x0A0D;                                        // CR, LF
    sample.measuredRpm = 0x1A1A;
    testing::append(dump, testing::sampleFrame(sample));
    dump.insert(dump.end(), noise.begin(), noise.end());
  }
  write(folder / "link.bin", dump);
  std::cout << kPackets << "\n";
  return 0;
}
