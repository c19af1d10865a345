#pragma once

#include <cstdint>
#include <string>

#include "container/vorq_telemetry_file.h"

namespace vorq::analysis {

struct EnumText {
  // The name the file stores for the index, or the index's text when it names none.
  std::string name;
  // The Spanish label of that value, or the index's text when this station does not know it.
  std::string label;
};

// The two enumerated channels: names come from the file's own table (`channel` may be null
// when the session lacks the channel), labels from the station's.
EnumText timerStateText(const VorqTelemetryChannel* channel, std::int64_t index);
EnumText faultReasonText(const VorqTelemetryChannel* channel, std::int64_t index);

}  // namespace vorq::analysis
