/*
 * Maps each sort key to its Spanish word through one table, which is searched linearly in both
 * directions.
 */
#include "library/library_query.h"

#include <array>
#include <utility>

namespace vorq {
namespace {

constexpr std::array<std::pair<LibrarySortKey, std::string_view>, 10> kSortNames = {{
    {LibrarySortKey::startedAt, "fecha"},
    {LibrarySortKey::fileName, "archivo"},
    {LibrarySortKey::device, "dispositivo"},
    {LibrarySortKey::duration, "duracion"},
    {LibrarySortKey::rmsError, "rms"},
    {LibrarySortKey::within2Percent, "dentro2"},
    {LibrarySortKey::worstDroop, "caida"},
    {LibrarySortKey::settling, "asentamiento"},
    {LibrarySortKey::saturation, "saturacion"},
    {LibrarySortKey::linkErrorRate, "enlace"},
}};

}  // namespace

std::string_view sortKeyName(LibrarySortKey key) {
  for (const auto& [candidate, name] : kSortNames) {
    if (candidate == key) {
      return name;
    }
  }
  // A key missing from the table falls back to the word for the date, so a name is always
  // returned.
  return "fecha";
}

std::optional<LibrarySortKey> sortKeyNamed(std::string_view name) {
  for (const auto& [key, candidate] : kSortNames) {
    if (candidate == name) {
      return key;
    }
  }
  // Matching is exact and case-sensitive, so "RMS" gives no key.
  return std::nullopt;
}

}  // namespace vorq
