#pragma once

#include <QString>
#include <chrono>
#include <optional>

namespace vorq {

// A flight time as minutes, two-digit seconds and tenths ("01:23.4"); "00:00.0" when there is
// none. Minutes keep every digit (125 minutes stay "125:00.0"); tenths are truncated, never
// rounded, so the clock never shows a tenth that has not yet passed.
[[nodiscard]] QString formatDuration(std::optional<std::chrono::microseconds> duration);

}  // namespace vorq
