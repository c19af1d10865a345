/*
 * Writes one CSV field at a time, deciding quoting and the formula guard from the whole text
 * before copying it.
 */
#include "container/csv_text.h"

namespace vorq {

void appendCsvText(std::string& out, std::string_view text, char separator) {
  const bool formulaLike = !text.empty() && (text.front() == '=' || text.front() == '+' || text.front() == '-' ||
                                             text.front() == '@' || text.front() == '\t' || text.front() == '\r');
  // A bare array decays to a C string, so the trailing '\0' ends the set instead of being searched
  // for.
  const char specials[] = {separator, '"', '\r', '\n', '\0'};
  const bool quoted = text.find_first_of(specials) != std::string_view::npos;
  if (quoted) {
    out.push_back('"');
  }
  // The apostrophe goes inside any quotes. For example, -1,5 becomes "'-1,5", so negative numbers
  // stored as text also get the apostrophe.
  if (formulaLike) {
    out.push_back('\'');
  }
  for (const char c : text) {
    if (c == '"') {
      out.push_back('"');
    }
    out.push_back(c);
  }
  if (quoted) {
    out.push_back('"');
  }
}

}  // namespace vorq
