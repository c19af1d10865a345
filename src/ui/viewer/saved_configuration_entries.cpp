#include "ui/viewer/saved_configuration_entries.h"

#include "analysis/configuration_labels.h"

namespace vorq {

std::vector<SavedConfigurationEntry> savedConfigurationEntries(const JsonObject& configuration) {
  std::vector<SavedConfigurationEntry> entries;
  for (const JsonMember& member : configuration) {
    const analysis::KnownSetting* setting = analysis::knownSetting(member.key);
    if (setting == nullptr) continue;
    entries.push_back({QString::fromUtf8(setting->label),
                       QString::fromStdString(analysis::settingValueText(member.key, member.value))});
  }
  return entries;
}

}  // namespace vorq
