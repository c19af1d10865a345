#pragma once

#include <cstdint>

#include <QString>

namespace vorq {

// Time axis and read-out time: "2.5 s" below one minute (negative times included), then
// minutes and two-digit seconds, "12:34", with no hour field.
QString formatTimeTick(std::int64_t milliseconds);

// RPM axis: decimal digits in groups of three separated by spaces, "12 000". The read-out
// writes its values without grouping.
QString formatRpmTick(std::int64_t value);

}  // namespace vorq
