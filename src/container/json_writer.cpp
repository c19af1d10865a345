/*
 * Serialises a JsonValue in two layouts that share one scalar writer. The first is an indented
 * document that recurses one level per nested array or object; the second is a compact one-line
 * form. Both walk members in stored order and write keys through json::appendString, so keys and
 * texts get the same escaping.
 */
#include "container/json_writer.h"

#include "container/json_text.h"

namespace vorq {
namespace {

// Handles only scalars; arrays and objects write nothing here because both callers expand them
// before falling through.
void appendScalar(std::string& out, const JsonValue& value) {
  switch (value.kind()) {
    case JsonValue::Kind::null: out += "null"; break;
    case JsonValue::Kind::boolean: out += value.boolean() ? "true" : "false"; break;
    case JsonValue::Kind::integer: json::appendInteger(out, value.integer()); break;
    case JsonValue::Kind::real: json::appendReal(out, value.real()); break;
    case JsonValue::Kind::text: json::appendString(out, value.text()); break;
    case JsonValue::Kind::array:
    case JsonValue::Kind::object: break;
  }
}

void appendIndent(std::string& out, int level) {
  out.append(static_cast<std::size_t>(level) * 2, ' ');
}

void appendIndented(std::string& out, const JsonValue& value, int level) {
  if (value.isArray()) {
    const JsonArray& elements = value.array();
    // Empty containers stay on one line, as [] rather than an opening and a closing line with
    // nothing between.
    if (elements.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < elements.size(); ++i) {
      appendIndent(out, level + 1);
      appendIndented(out, elements[i], level + 1);
      // Every element but the last gets a comma, and the closing bracket returns to the parent's
      // level: [1] at level 0 gives "[", "  1" and "]" on three lines.
      out += i + 1 < elements.size() ? ",\n" : "\n";
    }
    appendIndent(out, level);
    out.push_back(']');
  } else if (value.isObject()) {
    const JsonObject& members = value.object();
    if (members.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
      appendIndent(out, level + 1);
      json::appendString(out, members[i].key);
      out += ": ";
      appendIndented(out, members[i].value, level + 1);
      out += i + 1 < members.size() ? ",\n" : "\n";
    }
    appendIndent(out, level);
    out.push_back('}');
  } else {
    appendScalar(out, value);
  }
}

}  // namespace

std::string jsonDocument(const JsonValue& value) {
  std::string out;
  appendIndented(out, value, 0);
  // The single final line feed follows the root value only, never a nested one.
  out.push_back('\n');
  return out;
}

void appendCompactJson(std::string& out, const JsonValue& value) {
  if (value.isArray()) {
    out.push_back('[');
    bool first = true;
    for (const JsonValue& element : value.array()) {
      // The comma goes before each element except the first, so an empty array gives [] with no
      // separator.
      if (!first) {
        out.push_back(',');
      }
      first = false;
      appendCompactJson(out, element);
    }
    out.push_back(']');
  } else if (value.isObject()) {
    out.push_back('{');
    bool first = true;
    for (const JsonMember& member : value.object()) {
      if (!first) {
        out.push_back(',');
      }
      first = false;
      json::appendString(out, member.key);
      out.push_back(':');
      appendCompactJson(out, member.value);
    }
    out.push_back('}');
  } else {
    appendScalar(out, value);
  }
}

std::string compactJson(const JsonValue& value) {
  std::string out;
  appendCompactJson(out, value);
  return out;
}

}  // namespace vorq
