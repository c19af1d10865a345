/*
 * Each identity packet opens or closes the gate; every other packet passes only while the gate is
 * open.
 */
#include "sources/v4_identity_gate.h"

namespace vorq {

bool V4IdentityGate::admits(const TelemetryPacket& packet) {
  if (const auto* identity = std::get_if<IdentityPacket>(&packet)) {
    _identified = identity->identity.isV4();
    return true;
  }
  return _identified;
}

}  // namespace vorq
