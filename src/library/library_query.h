#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorq {

// The columns the library's list can be sorted by.
enum class LibrarySortKey : std::uint8_t {
  startedAt,
  fileName,
  device,
  duration,
  rmsError,
  within2Percent,
  worstDroop,
  settling,
  saturation,
  linkErrorRate,
};

// The Spanish word a user names a sort column by (`fecha`, `rms`, …), and back.
std::string_view sortKeyName(LibrarySortKey key);
std::optional<LibrarySortKey> sortKeyNamed(std::string_view name);

// Which sessions to list and in what order. Every condition left empty lets all through.
struct LibraryQuery {
  // Session start, microseconds since 1970 UTC, both ends included.
  std::optional<std::int64_t> fromUs{};
  std::optional<std::int64_t> toUs{};
  // Part of the device name, any case.
  std::string device{};
  // Part of the file name or the note, any case.
  std::string text{};
  bool onlyWithFaults = false;
  bool onlyWithSaturation = false;
  std::optional<double> minTargetRpm{};
  std::optional<double> maxTargetRpm{};
  // Files that vanished since they were indexed are listed unless this is false.
  bool includeMissing = true;
  LibrarySortKey sortKey = LibrarySortKey::startedAt;
  bool descending = false;
};

}  // namespace vorq
