/*
 * Writes a value by its kind, using the JSON number writers for numbers, so the text matches the
 * file's own form.
 */
#include "cli/vorq_value_text.h"

#include "container/json_text.h"

namespace vorq::cli {

void appendValueText(std::string& out, const VorqValue& value) {
  switch (value.kind()) {
    // An absent value appends nothing, which leaves out at an empty cell.
    case VorqValue::Kind::absent: break;
    case VorqValue::Kind::integer: json::appendInteger(out, value.integer()); break;
    case VorqValue::Kind::real: json::appendReal(out, value.real()); break;
    case VorqValue::Kind::boolean: out += value.boolean() ? "true" : "false"; break;
    case VorqValue::Kind::text: out += value.text(); break;
  }
}

std::string valueText(const VorqValue& value) {
  std::string text;
  appendValueText(text, value);
  return text;
}

}  // namespace vorq::cli
