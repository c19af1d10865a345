#pragma once

#include <string>
#include <string_view>

namespace vorq::cli {

// A text from a file or a device made safe to print on a terminal: control characters (C0,
// DEL and C1) and bytes that are not UTF-8 become visible escapes (\x1b, \u009b), so a crafted
// label or entry name cannot move the cursor, retitle the window or write the clipboard.
// Everything else, accents included, passes unchanged.
std::string terminalText(std::string_view text);

// JSON text made as safe: JSON already escapes C0 inside strings but allows DEL and C1 raw;
// these become \u007f and \u0080 to \u009f, which read back as the same text.
std::string terminalJson(std::string_view json);

}  // namespace vorq::cli
