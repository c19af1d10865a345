/*
 * Out-of-line JsonValue members: numeric conversion, member lookup in stored order, appending, and
 * deep equality over the variant.
 */
#include "container/json_value.h"

#include "container/json_writer.h"

namespace vorq {

JsonValue::JsonValue(JsonArray value) : _value(std::move(value)) {}

JsonValue::JsonValue(JsonObject value) : _value(std::move(value)) {}

double JsonValue::number() const {
  return isInteger() ? static_cast<double>(integer()) : real();
}

const JsonValue* JsonValue::find(std::string_view key) const {
  return isObject() ? findMember(object(), key) : nullptr;
}

JsonValue& JsonValue::add(std::string key, JsonValue value) {
  // Needs an object value, or object() throws; a repeated key is appended, not replaced, and
  // findMember returns the first.
  object().push_back({std::move(key), std::move(value)});
  return *this;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
  // The variant compares the alternative first, so integer 5 and real 5.0 are unequal.
  return a._value == b._value;
}

const JsonValue* findMember(const JsonObject& object, std::string_view key) {
  for (const JsonMember& member : object) {
    if (member.key == key) {
      return &member.value;
    }
  }
  return nullptr;
}

std::string textForm(const JsonValue& value) {
  return value.isText() ? value.text() : compactJson(value);
}

}  // namespace vorq
