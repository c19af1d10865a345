#pragma once

#include <string>
#include <string_view>

namespace vorq {

// Appends one CSV field (RFC 4180 with `separator` between fields): quoted when it holds the
// separator, a quote or a line break, quotes doubled. A text that starts with =, +, -, @, a tab or a carriage return
// gets a leading apostrophe, so that a spreadsheet shows it instead of running it as a formula.
void appendCsvText(std::string& out, std::string_view text, char separator = ',');

}  // namespace vorq
