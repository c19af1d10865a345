/*
 * Turns a saved configuration object into label and value pairs for the viewer. It walks the
 * file's members in order and keeps only those whose key matches one of the known settings. Each
 * value it keeps is its text form followed by the setting's suffix.
 */
#include "ui/viewer/saved_configuration_entries.h"

#include <array>
#include <string_view>

namespace vorq {

namespace {

struct KnownSetting {
  std::string_view key;
  const char* label;
  const char* suffix;
};

// Decides which keys are shown and how; never their order, which is the file's.
constexpr std::array<KnownSetting, 8> kKnownSettings{{
    {"flight.delay_s", "Retardo", " s"},
    {"flight.duration_s", "Vuelo", " s"},
    {"motor.target_rpm", "Objetivo", " rpm"},
    {"motor.kv_rpm_per_v", "Motor", " KV"},
    {"motor.poles", "Polos", ""},
    {"battery.cells", "Batería", "S"},
    {"motor.ramp_profile", "Rampa", ""},
    {"esc.dshot_limit", "Límite DShot", ""},
}};

const KnownSetting* knownSetting(std::string_view key) {
  for (const KnownSetting& setting : kKnownSettings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

}  // namespace

std::vector<SavedConfigurationEntry> savedConfigurationEntries(const JsonObject& configuration) {
  std::vector<SavedConfigurationEntry> entries;
  // A key repeated in the file yields one entry per occurrence. For example, battery.cells written
  // as 4 gives the label Batería with the value 4S.
  for (const JsonMember& member : configuration) {
    const KnownSetting* setting = knownSetting(member.key);
    if (setting == nullptr) continue;
    entries.push_back({QString::fromUtf8(setting->label),
                       QString::fromStdString(textForm(member.value)) + QString::fromUtf8(setting->suffix)});
  }
  return entries;
}

}  // namespace vorq
