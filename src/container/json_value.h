#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vorq {

class JsonValue;
struct JsonMember;

using JsonArray = std::vector<JsonValue>;
// Members keep the order they were written or read in: the file layout depends on it, and the
// viewer lists a saved configuration in the file's own order.
using JsonObject = std::vector<JsonMember>;

// A JSON value that keeps integers and reals apart: 5 and 5.0 are different values here, as
// they are in the files.
class JsonValue {
 public:
  enum class Kind { null, boolean, integer, real, text, array, object };

  // The constructors are defined below JsonMember: building the value needs it complete.
  JsonValue();
  JsonValue(std::nullptr_t);
  JsonValue(bool value);
  // Every integer type becomes an integer value (and never a boolean or a real).
  template <typename Integer>
  requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>) JsonValue(Integer value);
  JsonValue(double value);
  JsonValue(std::string value);
  JsonValue(std::string_view value);
  JsonValue(const char* value);
  JsonValue(JsonArray value);
  JsonValue(JsonObject value);

  [[nodiscard]] Kind kind() const { return static_cast<Kind>(_value.index()); }
  [[nodiscard]] bool isNull() const { return kind() == Kind::null; }
  [[nodiscard]] bool isBoolean() const { return kind() == Kind::boolean; }
  [[nodiscard]] bool isInteger() const { return kind() == Kind::integer; }
  [[nodiscard]] bool isReal() const { return kind() == Kind::real; }
  [[nodiscard]] bool isNumber() const { return isInteger() || isReal(); }
  [[nodiscard]] bool isText() const { return kind() == Kind::text; }
  [[nodiscard]] bool isArray() const { return kind() == Kind::array; }
  [[nodiscard]] bool isObject() const { return kind() == Kind::object; }

  // Each accessor requires the matching kind.
  [[nodiscard]] bool boolean() const { return std::get<bool>(_value); }
  [[nodiscard]] std::int64_t integer() const { return std::get<std::int64_t>(_value); }
  [[nodiscard]] double real() const { return std::get<double>(_value); }
  // An integer or a real as a double.
  [[nodiscard]] double number() const;
  [[nodiscard]] const std::string& text() const { return std::get<std::string>(_value); }
  [[nodiscard]] const JsonArray& array() const { return std::get<JsonArray>(_value); }
  [[nodiscard]] const JsonObject& object() const { return std::get<JsonObject>(_value); }
  [[nodiscard]] JsonArray& array() { return std::get<JsonArray>(_value); }
  [[nodiscard]] JsonObject& object() { return std::get<JsonObject>(_value); }

  // The value of the object member `key`, or nullptr when this is not an object or has no
  // such member. A member and an explicit null are different things.
  [[nodiscard]] const JsonValue* find(std::string_view key) const;

  // Appends a member to an object value.
  JsonValue& add(std::string key, JsonValue value);

  friend bool operator==(const JsonValue&, const JsonValue&);

 private:
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, JsonArray, JsonObject> _value;
};

struct JsonMember {
  std::string key;
  JsonValue value;

  friend bool operator==(const JsonMember&, const JsonMember&) = default;
};

inline JsonValue::JsonValue() : _value(nullptr) {}
inline JsonValue::JsonValue(std::nullptr_t) : _value(nullptr) {}
inline JsonValue::JsonValue(bool value) : _value(value) {}
template <typename Integer>
requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>) JsonValue::JsonValue(Integer value)
    : _value(static_cast<std::int64_t>(value)) {}
inline JsonValue::JsonValue(double value) : _value(value) {}
inline JsonValue::JsonValue(std::string value) : _value(std::move(value)) {}
inline JsonValue::JsonValue(std::string_view value) : _value(std::string(value)) {}
inline JsonValue::JsonValue(const char* value) : _value(std::string(value)) {}

// The member of `object` named `key`, or nullptr.
const JsonValue* findMember(const JsonObject& object, std::string_view key);

// The text form of a value where the format converts values to text: a text as itself,
// numbers in their JSON form, booleans and null as their literals, arrays and objects as
// compact JSON.
std::string textForm(const JsonValue& value);

}  // namespace vorq
