#include "container/json_parser.h"

#include <simdjson.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace vorq {

static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);

namespace {

namespace od = simdjson::ondemand;

enum class Number { integer, real, outOfRange, invalid };

// The grammar of a JSON integer: -?(0|[1-9][0-9]*). Only asked about tokens the parser could not
// hold, to tell an out-of-range integer from a malformed number.
bool isIntegerToken(std::string_view token) {
  while (!token.empty() &&
         (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r')) {
    token.remove_suffix(1);
  }
  if (token.starts_with('-')) {
    token.remove_prefix(1);
  }
  if (token.empty() || (token.front() == '0' && token.size() > 1)) {
    return false;
  }
  for (const char c : token) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// Reads a number without consuming it when it cannot be held: the array or object iterator
// skips an unconsumed value by itself.
Number readNumber(od::value& value, std::int64_t& integer, double& real) {
  od::number_type type{};
  if (value.get_number_type().get(type) != simdjson::SUCCESS) {
    return Number::invalid;
  }
  if (type == od::number_type::floating_point_number) {
    return value.get_double().get(real) == simdjson::SUCCESS ? Number::real : Number::invalid;
  }
  if (type == od::number_type::signed_integer && value.get_int64().get(integer) == simdjson::SUCCESS) {
    return Number::integer;
  }
  return isIntegerToken(value.raw_json_token()) ? Number::outOfRange : Number::invalid;
}

// Walks a value to its end, checking everything in it, without keeping anything. `depth` is
// the nesting of `value` itself; deeper than kMaxJsonDepth is invalid.
bool validate(od::value& value, std::size_t depth);

bool validateArray(od::array& array, std::size_t depth) {
  for (auto element : array) {
    od::value item;
    if (element.get(item) != simdjson::SUCCESS || !validate(item, depth + 1)) {
      return false;
    }
  }
  return true;
}

bool validateObject(od::object& object, std::size_t depth) {
  for (auto field : object) {
    std::string_view key;
    if (field.unescaped_key().get(key) != simdjson::SUCCESS) {
      return false;
    }
    od::value item;
    if (field.value().get(item) != simdjson::SUCCESS || !validate(item, depth + 1)) {
      return false;
    }
  }
  return true;
}

bool validate(od::value& value, std::size_t depth) {
  od::json_type type{};
  if (value.type().get(type) != simdjson::SUCCESS) {
    return false;
  }
  switch (type) {
    case od::json_type::array: {
      od::array array;
      return depth <= kMaxJsonDepth && value.get_array().get(array) == simdjson::SUCCESS && validateArray(array, depth);
    }
    case od::json_type::object: {
      od::object object;
      return depth <= kMaxJsonDepth && value.get_object().get(object) == simdjson::SUCCESS &&
             validateObject(object, depth);
    }
    case od::json_type::number: {
      std::int64_t integer = 0;
      double real = 0.0;
      return readNumber(value, integer, real) != Number::invalid;
    }
    case od::json_type::string: {
      std::string_view text;
      return value.get_string().get(text) == simdjson::SUCCESS;
    }
    case od::json_type::boolean: {
      bool boolean = false;
      return value.get_bool().get(boolean) == simdjson::SUCCESS;
    }
    case od::json_type::null: {
      bool isNull = false;
      return value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
    }
  }
  return false;
}

// Builds JsonValue trees, charging every value against a budget and refusing nesting deeper
// than kMaxJsonDepth.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::size_t& budget) : _budget(budget) {}

  // `depth` is the nesting of `value` itself: 1 for a document's root.
  JsonParser::Outcome build(od::value& value, JsonValue& result, std::size_t depth) {
    if (_budget == 0) {
      return JsonParser::Outcome::tooLarge;
    }
    --_budget;
    od::json_type type{};
    if (value.type().get(type) != simdjson::SUCCESS) {
      return JsonParser::Outcome::invalid;
    }
    switch (type) {
      case od::json_type::array: {
        od::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS) {
          return JsonParser::Outcome::invalid;
        }
        return buildArray(array, result, depth);
      }
      case od::json_type::object: {
        od::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS) {
          return JsonParser::Outcome::invalid;
        }
        return buildObject(object, result, depth);
      }
      case od::json_type::number: {
        std::int64_t integer = 0;
        double real = 0.0;
        switch (readNumber(value, integer, real)) {
          case Number::integer: result = JsonValue(integer); return JsonParser::Outcome::parsed;
          case Number::real: result = JsonValue(real); return JsonParser::Outcome::parsed;
          case Number::outOfRange:
          case Number::invalid: return JsonParser::Outcome::invalid;
        }
        return JsonParser::Outcome::invalid;
      }
      case od::json_type::string: {
        std::string_view text;
        if (value.get_string().get(text) != simdjson::SUCCESS) {
          return JsonParser::Outcome::invalid;
        }
        result = JsonValue(text);
        return JsonParser::Outcome::parsed;
      }
      case od::json_type::boolean: {
        bool boolean = false;
        if (value.get_bool().get(boolean) != simdjson::SUCCESS) {
          return JsonParser::Outcome::invalid;
        }
        result = JsonValue(boolean);
        return JsonParser::Outcome::parsed;
      }
      case od::json_type::null: {
        bool isNull = false;
        if (value.is_null().get(isNull) != simdjson::SUCCESS || !isNull) {
          return JsonParser::Outcome::invalid;
        }
        result = JsonValue();
        return JsonParser::Outcome::parsed;
      }
    }
    return JsonParser::Outcome::invalid;
  }

  JsonParser::Outcome buildArray(od::array& array, JsonValue& result, std::size_t depth) {
    if (depth > kMaxJsonDepth) {
      return JsonParser::Outcome::invalid;
    }
    JsonArray elements;
    for (auto element : array) {
      od::value item;
      if (element.get(item) != simdjson::SUCCESS) {
        return JsonParser::Outcome::invalid;
      }
      JsonValue built;
      if (const auto outcome = build(item, built, depth + 1); outcome != JsonParser::Outcome::parsed) {
        return outcome;
      }
      elements.push_back(std::move(built));
    }
    result = JsonValue(std::move(elements));
    return JsonParser::Outcome::parsed;
  }

  // A repeated key keeps its first position and takes the last value, as most JSON readers do.
  JsonParser::Outcome buildObject(od::object& object, JsonValue& result, std::size_t depth) {
    if (depth > kMaxJsonDepth) {
      return JsonParser::Outcome::invalid;
    }
    JsonObject members;
    // Keys as unescaped by simdjson, which keeps them until the next document, so they cost no
    // copy. A small object, the usual case, is searched for a repeated key member by member; a
    // large one is searched once, sorted, when it is complete.
    std::vector<std::string_view> keys;
    for (auto field : object) {
      std::string_view key;
      od::value item;
      if (field.unescaped_key().get(key) != simdjson::SUCCESS || field.value().get(item) != simdjson::SUCCESS) {
        return JsonParser::Outcome::invalid;
      }
      JsonValue built;
      if (const auto outcome = build(item, built, depth + 1); outcome != JsonParser::Outcome::parsed) {
        return outcome;
      }
      if (keys.size() <= kLinearKeySearch) {
        const auto repeated = std::find(keys.begin(), keys.end(), key);
        if (repeated != keys.end()) {
          members[static_cast<std::size_t>(repeated - keys.begin())].value = std::move(built);
          continue;
        }
      }
      keys.push_back(key);
      members.push_back({std::string(key), std::move(built)});
    }
    if (keys.size() > kLinearKeySearch) {
      _mergeRepeatedKeys(keys, members);
    }
    result = JsonValue(std::move(members));
    return JsonParser::Outcome::parsed;
  }

 private:
  static constexpr std::size_t kLinearKeySearch = 16;

  // Sorting the positions by key brings each repeated key's members together: the first keeps
  // its place and takes the last one's value, the others go.
  static void _mergeRepeatedKeys(const std::vector<std::string_view>& keys, JsonObject& members) {
    std::vector<std::uint32_t> order(keys.size());
    for (std::size_t at = 0; at < order.size(); ++at) {
      order[at] = static_cast<std::uint32_t>(at);
    }
    std::sort(order.begin(), order.end(),
              [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] != keys[b] ? keys[a] < keys[b] : a < b; });
    std::vector<bool> dropped;
    for (std::size_t first = 0; first < order.size();) {
      std::size_t last = first;
      while (last + 1 < order.size() && keys[order[last + 1]] == keys[order[first]]) {
        ++last;
      }
      if (last != first) {
        dropped.resize(members.size());
        members[order[first]].value = std::move(members[order[last]].value);
        for (std::size_t at = first + 1; at <= last; ++at) {
          dropped[order[at]] = true;
        }
      }
      first = last + 1;
    }
    if (dropped.empty()) {
      return;
    }
    std::size_t kept = 0;
    for (std::size_t at = 0; at < members.size(); ++at) {
      if (dropped[at]) {
        continue;
      }
      if (kept != at) {
        members[kept] = std::move(members[at]);
      }
      ++kept;
    }
    members.resize(kept);
  }

  std::size_t& _budget;
};

void readTreeCell(const simdjson::dom::element& element, RowCell& cell) {
  switch (element.type()) {
    case simdjson::dom::element_type::INT64:
      cell.kind = RowCell::Kind::integer;
      cell.integer = element.get_int64().value_unsafe();
      return;
    case simdjson::dom::element_type::UINT64: cell.kind = RowCell::Kind::integerOutOfRange; return;
    case simdjson::dom::element_type::DOUBLE:
      cell.kind = RowCell::Kind::real;
      cell.real = element.get_double().value_unsafe();
      return;
    case simdjson::dom::element_type::BOOL:
      cell.kind = RowCell::Kind::boolean;
      cell.boolean = element.get_bool().value_unsafe();
      return;
    case simdjson::dom::element_type::STRING:
      cell.kind = RowCell::Kind::text;
      cell.text = element.get_string().value_unsafe();
      return;
    case simdjson::dom::element_type::NULL_VALUE: cell.kind = RowCell::Kind::null; return;
    case simdjson::dom::element_type::ARRAY:
    case simdjson::dom::element_type::OBJECT: cell.kind = RowCell::Kind::structure; return;
  }
}

void readCell(od::value& value, RowCell& cell, bool& valid) {
  od::json_type type{};
  if (value.type().get(type) != simdjson::SUCCESS) {
    valid = false;
    return;
  }
  switch (type) {
    case od::json_type::number: {
      std::int64_t integer = 0;
      double real = 0.0;
      switch (readNumber(value, integer, real)) {
        case Number::integer:
          cell.kind = RowCell::Kind::integer;
          cell.integer = integer;
          return;
        case Number::real:
          cell.kind = RowCell::Kind::real;
          cell.real = real;
          return;
        case Number::outOfRange: cell.kind = RowCell::Kind::integerOutOfRange; return;
        case Number::invalid: valid = false; return;
      }
      return;
    }
    case od::json_type::boolean:
      cell.kind = RowCell::Kind::boolean;
      valid = value.get_bool().get(cell.boolean) == simdjson::SUCCESS;
      return;
    case od::json_type::null: {
      bool isNull = false;
      cell.kind = RowCell::Kind::null;
      valid = value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
      return;
    }
    case od::json_type::string:
      cell.kind = RowCell::Kind::text;
      valid = value.get_string().get(cell.text) == simdjson::SUCCESS;
      return;
    case od::json_type::array:
    case od::json_type::object:
      cell.kind = RowCell::Kind::structure;
      valid = validate(value, 2);
      return;
  }
  valid = false;
}

// After a complete walk, anything but the end of the input is trailing content.
bool atEnd(od::document& document) {
  return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

// Longer rows go to the on-demand parser, whose buffers grow less with the input than the
// tree parser's do.
constexpr std::size_t kTreeRowLimit = 1 << 20;
constexpr std::size_t kInitialRowCapacity = 4096;

}  // namespace

struct JsonParser::State {
  // Documents, and rows the tree parser refuses or that are very long: a validating walk that
  // can tell an out-of-range integer from malformed JSON.
  od::parser parser;
  // The common row, fast: simdjson picks the best instruction set at run time here.
  simdjson::dom::parser rowParser;
  std::size_t valueBudget = 0;
  // A row whose top level is not an array is re-read inside brackets: whether the line is
  // JSON at all decides its message.
  std::string wrapped;
};

JsonParser::JsonParser(std::size_t valueBudget) : _state(std::make_unique<State>()) {
  _state->valueBudget = valueBudget;
  // The tree parser keeps this depth as its buffers grow; a deeper row falls through to the
  // walk, which refuses it.
  if (_state->rowParser.allocate(kInitialRowCapacity, kMaxJsonDepth) != simdjson::SUCCESS) {
    throw std::bad_alloc();
  }
}

JsonParser::~JsonParser() = default;

JsonParser::Outcome JsonParser::parse(std::string_view text, JsonValue& result) {
  od::document document;
  if (_state->parser.iterate(text.data(), text.size(), text.size() + kJsonPadding).get(document) != simdjson::SUCCESS) {
    return Outcome::invalid;
  }
  od::json_type type{};
  if (document.type().get(type) != simdjson::SUCCESS) {
    return Outcome::invalid;
  }
  TreeBuilder builder(_state->valueBudget);
  Outcome outcome = Outcome::invalid;
  if (type == od::json_type::object) {
    od::object object;
    if (document.get_object().get(object) != simdjson::SUCCESS) {
      return Outcome::invalid;
    }
    outcome = builder.buildObject(object, result, 1);
  } else if (type == od::json_type::array) {
    od::array array;
    if (document.get_array().get(array) != simdjson::SUCCESS) {
      return Outcome::invalid;
    }
    outcome = builder.buildArray(array, result, 1);
  } else {
    // The container's documents are all objects; a bare scalar is reported like any other
    // non-object.
    return Outcome::invalid;
  }
  if (outcome == Outcome::parsed && !atEnd(document)) {
    return Outcome::invalid;
  }
  return outcome;
}

JsonParser::RowShape JsonParser::parseRow(std::string_view line, std::size_t keep, std::vector<RowCell>& cells,
                                          std::size_t& elementCount) {
  elementCount = 0;
  if (line.size() <= kTreeRowLimit) {
    simdjson::dom::element root;
    if (_state->rowParser.parse(reinterpret_cast<const std::uint8_t*>(line.data()), line.size(), false).get(root) ==
        simdjson::SUCCESS) {
      return _readTreeRow(root, keep, cells, elementCount);
    }
    // Refused: malformed, or holding an integer beyond 64 bits, which only the walk can tell apart.
  }
  return _walkRow(line, keep, cells, elementCount);
}

JsonParser::RowShape JsonParser::_readTreeRow(const simdjson::dom::element& root, std::size_t keep,
                                              std::vector<RowCell>& cells, std::size_t& elementCount) {
  simdjson::dom::array array;
  if (root.get_array().get(array) != simdjson::SUCCESS) {
    return RowShape::notAnArray;
  }
  if (cells.size() < keep) {
    cells.resize(keep);
  }
  for (const simdjson::dom::element element : array) {
    if (elementCount < keep) {
      readTreeCell(element, cells[elementCount]);
    }
    ++elementCount;
  }
  return RowShape::array;
}

JsonParser::RowShape JsonParser::_walkRow(std::string_view line, std::size_t keep, std::vector<RowCell>& cells,
                                          std::size_t& elementCount) {
  elementCount = 0;
  od::document document;
  if (_state->parser.iterate(line.data(), line.size(), line.size() + kJsonPadding).get(document) != simdjson::SUCCESS) {
    return RowShape::invalidJson;
  }
  od::json_type type{};
  if (document.type().get(type) != simdjson::SUCCESS) {
    return RowShape::invalidJson;
  }
  if (type != od::json_type::array) {
    std::string& wrapped = _state->wrapped;
    wrapped.clear();
    wrapped.push_back('[');
    wrapped.append(line);
    wrapped.push_back(']');
    wrapped.append(kJsonPadding, ' ');
    std::size_t count = 0;
    std::vector<RowCell> ignored;
    const std::string_view inner(wrapped.data(), line.size() + 2);
    if (_walkRow(inner, 0, ignored, count) == RowShape::array && count == 1) {
      return RowShape::notAnArray;
    }
    return RowShape::invalidJson;
  }

  od::array array;
  if (document.get_array().get(array) != simdjson::SUCCESS) {
    return RowShape::invalidJson;
  }
  RowCell spare;
  for (auto element : array) {
    od::value value;
    if (element.get(value) != simdjson::SUCCESS) {
      return RowShape::invalidJson;
    }
    bool valid = true;
    if (elementCount < keep) {
      if (cells.size() <= elementCount) {
        cells.resize(elementCount + 1);
      }
      readCell(value, cells[elementCount], valid);
    } else {
      readCell(value, spare, valid);
    }
    if (!valid) {
      return RowShape::invalidJson;
    }
    ++elementCount;
  }
  if (!atEnd(document)) {
    return RowShape::invalidJson;
  }
  return RowShape::array;
}

}  // namespace vorq
