/*
 * Checks the two renderings of a JsonValue tree. jsonDocument indents two spaces per level with
 * one member or element per line, writes empty containers as {} and [], and ends with a line feed.
 * compactJson puts no whitespace outside strings. Both keep members in insertion order and write
 * integral reals with ".0".
 */
#include "container/json_writer.h"

#include <gtest/gtest.h>

namespace vorq {
namespace {

TEST(JsonWriterTest, DocumentsIndentTwoSpacesPerLevelAndEndWithALineFeed) {
  JsonValue inner{JsonObject{}};
  // add returns the object it was called on, which allows the chained calls.
  inner.add("a", 1).add("b", JsonArray{JsonValue(true), JsonValue(), JsonValue(2.5)});
  JsonValue document{JsonObject{}};
  document.add("text", "Corrección \"P\"")
      .add("nested", std::move(inner))
      .add("emptyObject", JsonObject{})
      .add("emptyArray", JsonArray{})
      .add("objects", JsonArray{JsonValue(JsonObject{{"x", JsonValue(0.0)}})});

  EXPECT_EQ(jsonDocument(document), R"({
  "text": "Corrección \"P\"",
  "nested": {
    "a": 1,
    "b": [
      true,
      null,
      2.5
    ]
  },
  "emptyObject": {},
  "emptyArray": [],
  "objects": [
    {
      "x": 0.0
    }
  ]
}
)");
  // An empty root object takes a single line, still followed by the line feed.
  EXPECT_EQ(jsonDocument(JsonObject{}), "{}\n");
}

TEST(JsonWriterTest, CompactFormHasNoSpaces) {
  JsonValue document{JsonObject{}};
  document.add("a", JsonArray{JsonValue(1), JsonValue(-2.0), JsonValue("x y")}).add("b", JsonObject{});
  EXPECT_EQ(compactJson(document), R"({"a":[1,-2.0,"x y"],"b":{}})");
}

}  // namespace
}  // namespace vorq
