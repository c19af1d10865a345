/*
 * Gives each library test a fresh temporary folder, with a "vuelos" recordings folder inside it
 * and a database path beside that folder, and builds .vorq bytes for synthetic flights. Recording
 * holds the knobs of one flight, and recordingBytes() turns it into encoded bytes using
 * realisticSamples() and the exporter. LibraryFixture makes the folders in its constructor and
 * removes the whole tree in its destructor. write() places bytes under the recordings folder.
 */
#pragma once

// A scratch folder of recordings and a library database beside it. Test code only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "container/vorq_telemetry_exporter.h"
#include "library/flight_library.h"
#include "support/temporary_directory.h"
#include "support/vorq_samples.h"

namespace vorq::testing {

struct Recording {
  // Number of samples, and the seed passed to realisticSamples().
  std::size_t samples = 40;
  std::uint32_t seed = 7;
  std::int64_t startSeconds = 1'740'819'907;  // 2025-03-01
  // Stored in the exported configuration as motorTargetRpm and escDshotLimit.
  std::int64_t targetRpm = 11500;
  std::int64_t dshotLimit = 2000;
  std::string deviceName = "Vorq_KYR_V4 Ala";
  std::string firmware = "4.2.1";
  // When set, only the middle sample gets this fault reason, at index samples / 2 (index 20 for
  // the default 40).
  std::optional<FaultReason> faultAt{};
  // False for a recording whose device never identified itself.
  bool identified = true;
};

inline std::vector<std::uint8_t> recordingBytes(const Recording& recording) {
  std::vector<TelemetrySample> samples = realisticSamples(recording.samples, recording.seed);
  if (recording.faultAt) {
    samples[samples.size() / 2].faultReason = *recording.faultAt;
  }
  FlightConfiguration configuration;
  configuration.motorTargetRpm = recording.targetRpm;
  configuration.escDshotLimit = recording.dshotLimit;
  std::optional<DeviceIdentity> identity;
  if (recording.identified) {
    // Hardware id, model code and protocol version are fixed. Only the name and firmware come from
    // the Recording.
    identity = DeviceIdentity{.hardwareId = 1,
                              .modelCode = 4,
                              .advertisedName = recording.deviceName,
                              .firmwareVersion = recording.firmware,
                              .telemetryProtocolVersion = 1};
  }
  // Encoded under the "serial" source label, with startSeconds read as seconds since the UTC
  // epoch.
  return VorqTelemetryExporter::encode(configuration, identity, samples, std::nullopt, "serial",
                                       UtcTime(std::chrono::seconds(recording.startSeconds)));
}

class LibraryFixture : public ::testing::Test {
 protected:
  // _recordings is built from the member _root, which works only because _root is declared first.
  LibraryFixture() : _root(makeTemporaryDirectory()), _recordings(_root / "vuelos") {
    std::filesystem::create_directories(_recordings);
  }
  // Removes the recordings and the database together.
  ~LibraryFixture() override { std::filesystem::remove_all(_root); }

  // Creates any missing parent folders, so a name may contain subfolders. Returns the full path
  // written.
  std::filesystem::path write(const std::filesystem::path& name, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path path = _recordings / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // The database sits in the temporary root, outside the recordings folder.
  [[nodiscard]] std::filesystem::path databasePath() const { return _root / "biblioteca.sqlite"; }

  // Must stay declared before _recordings, whose initializer reads it.
  std::filesystem::path _root;
  std::filesystem::path _recordings;
};

}  // namespace vorq::testing
