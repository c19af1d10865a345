#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "container/json_value.h"

namespace simdjson::dom {
class element;
}

namespace vorq {

// Bytes that must stay readable after any text handed to JsonParser (the SIMD parser reads
// whole blocks).
inline constexpr std::size_t kJsonPadding = 64;

// Deepest nesting of arrays and objects accepted anywhere. The station's own documents nest
// four levels; the bound keeps every walk over parsed values (and the stack under it) small
// whatever a hostile file holds.
inline constexpr std::size_t kMaxJsonDepth = 64;

// One element of a sample row as read, before the row's rules are applied. Integers outside
// the signed 64-bit range are valid JSON but cannot be held, so they get their own kind.
struct RowCell {
  enum class Kind : std::uint8_t { null, integer, real, boolean, text, integerOutOfRange, structure };

  Kind kind = Kind::null;
  union {
    std::int64_t integer = 0;
    double real;
    bool boolean;
  };
  // Points into the parser; valid until its next parse.
  std::string_view text;
};

// Strict JSON reading over simdjson: valid UTF-8, one value, nothing after it. A parser keeps
// its buffers between calls, so one instance serves a whole file.
class JsonParser {
 public:
  enum class Outcome { parsed, invalid, tooLarge };
  enum class RowShape { invalidJson, notAnArray, array };

  // `valueBudget` bounds the size of the trees built by parse() over the parser's life, so a
  // small compressed document cannot expand into gigabytes of values.
  explicit JsonParser(std::size_t valueBudget = SIZE_MAX);
  ~JsonParser();
  JsonParser(const JsonParser&) = delete;
  JsonParser& operator=(const JsonParser&) = delete;

  // `text` must be followed by kJsonPadding readable bytes. Integers outside the signed
  // 64-bit range make the text invalid here.
  Outcome parse(std::string_view text, JsonValue& result);

  // One line that should hold an array. `cells` receives its first `keep` elements;
  // `elementCount` counts all of them. Every element is checked to the end, so a row that is
  // not JSON is told apart from a row of the wrong shape.
  RowShape parseRow(std::string_view line, std::size_t keep, std::vector<RowCell>& cells, std::size_t& elementCount);

 private:
  RowShape _readTreeRow(const simdjson::dom::element& root, std::size_t keep, std::vector<RowCell>& cells,
                        std::size_t& elementCount);
  RowShape _walkRow(std::string_view line, std::size_t keep, std::vector<RowCell>& cells, std::size_t& elementCount);

  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace vorq
