#pragma once

#include "telemetry/telemetry_packet.h"

namespace vorq {

// Decides which link packets a source passes on. Identities always pass, since the user must
// see who is connected; every other record passes only after a V4 timer has identified itself
// since the last reset, and an identity of any other device closes the gate again. Records of
// an unknown device would otherwise end up in a V4 session.
class V4IdentityGate {
 public:
  // Closes the gate; a source calls it at every start.
  void reset() { _identified = false; }

  // True when `packet` may be published. An identity packet also sets the gate.
  [[nodiscard]] bool admits(const TelemetryPacket& packet);

  [[nodiscard]] bool isOpen() const { return _identified; }

 private:
  bool _identified = false;
};

}  // namespace vorq
