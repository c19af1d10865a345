#pragma once

#include <string>

#include "container/json_value.h"

namespace vorq {

// The document layout of the container's JSON entries: two spaces per level, every member
// and element on its own line, "key": value, empty objects and arrays as {} and [], and one
// final line feed. Members keep their order.
std::string jsonDocument(const JsonValue& value);

// The same value on one line without any spaces.
std::string compactJson(const JsonValue& value);
void appendCompactJson(std::string& out, const JsonValue& value);

}  // namespace vorq
