/*
 * Maps each source kind to the string a saved session stores, with "simulator" for a value outside
 * the enumeration.
 */
#include "dashboard/dashboard_choices.h"

namespace vorq {

std::string_view sessionSourceType(SourceKind kind) {
  switch (kind) {
    case SourceKind::simulator: return "simulator";
    case SourceKind::serial: return "serial";
    case SourceKind::wifi: return "wifi_udp";
  }
  return "simulator";
}

}  // namespace vorq
