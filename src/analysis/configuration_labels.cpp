/*
 * Looks keys up by linear scan in a fixed table of eight known flight settings, each giving the
 * viewer's label and a unit suffix. A key outside the table falls back to the key itself as label
 * and to the bare value text.
 */
#include "analysis/configuration_labels.h"

#include <array>

namespace vorq::analysis {
namespace {

// Decides which keys the viewer shows and how; never their order, which is the file's.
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

}  // namespace

// The first exact match wins; the pointer refers into the static table, so it stays valid for the
// program's lifetime.
const KnownSetting* knownSetting(std::string_view key) {
  for (const KnownSetting& setting : kKnownSettings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

std::string settingLabel(std::string_view key) {
  const KnownSetting* setting = knownSetting(key);
  return setting != nullptr ? std::string(setting->label) : std::string(key);
}

std::string settingValueText(std::string_view key, const JsonValue& value) {
  const KnownSetting* setting = knownSetting(key);
  // For motor.target_rpm the value's text is followed by " rpm". For an unknown key the empty
  // suffix leaves the text unchanged.
  return textForm(value) + (setting != nullptr ? setting->suffix : "");
}

}  // namespace vorq::analysis
