#pragma once

// JSON printed by a command, parsed for checks. Test code only.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "container/json_parser.h"
#include "container/json_value.h"

namespace vorq::testing {

// The parsed text; a text that is not JSON fails the test and gives an absent value.
inline JsonValue parseJson(std::string text) {
  const std::size_t size = text.size();
  text.append(kJsonPadding, ' ');
  JsonValue value;
  if (JsonParser().parse(std::string_view(text.data(), size), value) != JsonParser::Outcome::parsed) {
    ADD_FAILURE() << "not JSON: " << text.substr(0, size);
  }
  return value;
}

// An object's member names, in order.
inline std::vector<std::string> keysOf(const JsonValue& object) {
  std::vector<std::string> keys;
  for (const JsonMember& member : object.object()) {
    keys.push_back(member.key);
  }
  return keys;
}

}  // namespace vorq::testing
