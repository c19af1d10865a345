#pragma once

#include <string>
#include <string_view>

namespace vorq {

// Appends one CSV field (RFC 4180): quoted when it holds a comma, quote or line break, quotes
// doubled. A text that starts with =, +, -, @, a tab or a carriage return gets a leading
// apostrophe, so that a spreadsheet shows it instead of running it as a formula.
void appendCsvText(std::string& out, std::string_view text);

}  // namespace vorq
