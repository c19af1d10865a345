/*
 * Gives each ramp profile its Spanish display label and its enumerator name as text; any other
 * value yields an empty view.
 */
#include "telemetry/ramp_profile.h"

namespace vorq {

std::string_view label(RampProfile profile) {
  switch (profile) {
    case RampProfile::slow: return "LENTA";
    case RampProfile::normal: return "NORMAL";
    case RampProfile::fast: return "RÁPIDA";
  }
  return "";
}

std::string_view valueName(RampProfile profile) {
  switch (profile) {
    case RampProfile::slow: return "slow";
    case RampProfile::normal: return "normal";
    case RampProfile::fast: return "fast";
  }
  return "";
}

}  // namespace vorq
