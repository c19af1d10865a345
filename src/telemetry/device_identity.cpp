/*
 * Both conditions must hold; a name shorter than the prefix fails.
 */
#include "telemetry/device_identity.h"

namespace vorq {

bool DeviceIdentity::isV4() const {
  return modelCode == 4 && advertisedName.starts_with("Vorq_KYR_V4_");
}

}  // namespace vorq
