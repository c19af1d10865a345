#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "telemetry/utc_time.h"

namespace vorq::cli {

// Day/month/year hour:minute:second in the computer's local time, as the station shows dates;
// "Fecha no disponible" without a time.
std::string localDateTimeText(const std::optional<UtcTime>& time);

// Minutes, two-digit seconds and tenths: 30:00.0.
std::string durationText(std::chrono::microseconds duration);

}  // namespace vorq::cli
