/*
 * Maps each fault reason to the Spanish label shown to the user and to its enumerator name as
 * text.
 */
#include "telemetry/fault_reason.h"

namespace vorq {

std::string_view label(FaultReason reason) {
  switch (reason) {
    case FaultReason::none: return "SIN FALLO";
    case FaultReason::rpmTooLow: return "RPM INFERIORES AL 75 %";
    case FaultReason::rpmTooHigh: return "RPM SUPERIORES AL 125 %";
    case FaultReason::telemetryLost: return "TELEMETRÍA RPM PERDIDA";
    case FaultReason::motorStopped: return "MOTOR PARADO";
    case FaultReason::invalidConfiguration: return "CONFIGURACIÓN INVÁLIDA";
  }
  // Reached only for a value outside the enumeration, such as one cast from an index that is out
  // of range; it yields an empty label.
  return "";
}

std::string_view valueName(FaultReason reason) {
  switch (reason) {
    case FaultReason::none: return "none";
    case FaultReason::rpmTooLow: return "rpmTooLow";
    case FaultReason::rpmTooHigh: return "rpmTooHigh";
    case FaultReason::telemetryLost: return "telemetryLost";
    case FaultReason::motorStopped: return "motorStopped";
    case FaultReason::invalidConfiguration: return "invalidConfiguration";
  }
  // Likewise, an out-of-range value yields an empty name.
  return "";
}

}  // namespace vorq
