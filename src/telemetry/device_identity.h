#pragma once

#include <cstdint>
#include <string>

namespace vorq {

// Who is at the other end of the link. The field names double as the JSON keys the session
// file stores them under.
struct DeviceIdentity {
  std::int64_t hardwareId = 0;
  std::int64_t modelCode = 0;
  // Up to 24 one-byte characters, held as UTF-8 (the wire carries ISO-8859-1).
  std::string advertisedName;
  std::string firmwareVersion;
  std::int64_t telemetryProtocolVersion = 0;

  // A V4 timer needs both the model code and the advertised name prefix; either alone is
  // some other device.
  [[nodiscard]] bool isV4() const;

  friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

}  // namespace vorq
