#pragma once

#include <chrono>

namespace vorq {

// A point in time in UTC with microsecond resolution: session starts, file creation times.
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

}  // namespace vorq
