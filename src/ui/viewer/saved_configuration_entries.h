#pragma once

#include <QString>
#include <vector>

#include "container/json_value.h"

// Which entries of a flight configuration saved in a .vorq file the viewer shows, and how: the
// eight settings a pilot recognises, each with its Spanish label and unit. Other keys (the
// diagnostics entries, keys of later firmware) are left out.

namespace vorq {

struct SavedConfigurationEntry {
  QString label;
  QString value;

  friend bool operator==(const SavedConfigurationEntry&, const SavedConfigurationEntry&) = default;
};

// The known entries of `configuration`, in the file's own order. Each value is the stored
// value's plain text (a number as written, a text unchanged) with the setting's unit.
[[nodiscard]] std::vector<SavedConfigurationEntry> savedConfigurationEntries(const JsonObject& configuration);

}  // namespace vorq
