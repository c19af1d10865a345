#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorq {

// What the library keeps of one session of a recording: enough to find, sort and compare
// flights without opening their files again.
struct IndexedSession {
  std::string sessionId{};
  // Microseconds since 1970 in UTC; absent when the file gives no start.
  std::optional<std::int64_t> startedAtUs{};
  std::int64_t durationUs = 0;
  std::int64_t samples = 0;
  // The name the device advertised (or its model) and its firmware, empty when not recorded.
  std::string deviceName{};
  std::string firmware{};
  // The saved configuration as compact JSON, members in file order.
  std::string configurationJson{};
  std::optional<double> targetRpm{};
  // The analysis headline figures; absent when the session has nothing to compute them over.
  std::optional<double> rmsErrorRpm{};
  std::optional<double> within2Percent{};
  std::optional<double> worstDroopRpm{};
  std::optional<std::int64_t> settlingUs{};
  std::optional<double> saturatedFraction{};
  std::optional<double> linkErrorRate{};
  std::optional<bool> opticalAgrees{};
  // The Spanish labels of the faults raised, each once, in the order they first appeared.
  std::vector<std::string> faults{};
};

// One file as the scan found it: its identity on disk and either its sessions or the Spanish
// reason it could not be read.
struct IndexedFile {
  std::filesystem::path path{};
  std::int64_t size = 0;
  // Modification time in nanoseconds since 1970, as the file system reports it.
  std::int64_t modifiedNs = 0;
  // Empty when the file could not be read at all.
  std::string sha256{};
  std::optional<std::string> problem{};
  std::vector<IndexedSession> sessions{};
};

// Reads, checks, decodes and analyses one recording. Runs on any thread and touches nothing
// but the file; never throws for anything the file holds.
IndexedFile indexVorqFile(const std::filesystem::path& path, std::int64_t size, std::int64_t modifiedNs);

}  // namespace vorq
