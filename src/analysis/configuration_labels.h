#pragma once

#include <string>
#include <string_view>

#include "container/json_value.h"

// The flight settings a pilot recognises in a saved configuration, each with its Spanish label
// and unit: the viewer's configuration card and the comparison of flights name them alike.

namespace vorq::analysis {

struct KnownSetting {
  std::string_view key;
  const char* label;
  // Written straight after the value: " rpm", "S", or nothing.
  const char* suffix;
};

// The known setting stored under `key`, or nullptr for any other key (the diagnostics
// entries, keys of later firmware).
[[nodiscard]] const KnownSetting* knownSetting(std::string_view key);

// The setting's label, or the key itself for a key outside the table.
[[nodiscard]] std::string settingLabel(std::string_view key);

// The stored value's plain text (a number as written, a text unchanged) with the setting's
// unit when the key is a known one.
[[nodiscard]] std::string settingValueText(std::string_view key, const JsonValue& value);

}  // namespace vorq::analysis
