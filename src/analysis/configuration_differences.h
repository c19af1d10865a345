#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/compared_session.h"

namespace vorq {

// One configuration key whose value is not the same in every compared session.
struct ConfigurationDifference {
  std::string key;
  // The viewer's label for a known setting, otherwise the key itself.
  std::string label;
  // One per session, in comparison order; absent where the session does not store the key.
  std::vector<std::optional<JsonValue>> values;
};

// The keys of every session's configuration (in order of first appearance, the reference's
// first) whose values differ: a key one session lacks differs. Numbers compare by value, so a
// target stored as 8000 in one file and 8000.0 in another is the same setting.
[[nodiscard]] std::vector<ConfigurationDifference> configurationDifferences(
    std::span<const ComparedSession* const> sessions);

// A value as the tables show it: the viewer's text with the setting's unit, "—" when absent.
[[nodiscard]] std::string differenceValueText(const ConfigurationDifference& difference, std::size_t session);

}  // namespace vorq
