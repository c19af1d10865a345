#pragma once

#include "telemetry/device_identity.h"

namespace vorq::testing {

// The V4 timer the controller and window tests connect.
inline DeviceIdentity v4Identity() {
  return {.hardwareId = 0x123456,
          .modelCode = 4,
          .advertisedName = "Vorq_KYR_V4_123456",
          .firmwareVersion = "1.2",
          .telemetryProtocolVersion = 1};
}

}  // namespace vorq::testing
