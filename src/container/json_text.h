#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorq::json {

// Shortest text that reads back to the same double, always with a fractional part ("10.0"),
// in exponent form only below 1e-6 and from 1e21 up ("1e-7", "1.5e+21"). JSON has no
// non-finite numbers, so NaN and infinities are written as null.
void appendReal(std::string& out, double value);
std::string realText(double value);

void appendInteger(std::string& out, std::int64_t value);

// A quoted JSON string. Text is kept as UTF-8; only the quote, the backslash and control
// characters are escaped.
void appendString(std::string& out, std::string_view utf8);

}  // namespace vorq::json
