#include "cli/terminal_text.h"

#include <cstdint>

namespace vorq::cli {
namespace {

// `prefix` and the value as two lower-case hexadecimal digits: \x1b, \u009b.
void appendEscape(std::string& out, std::string_view prefix, std::uint8_t value) {
  // The high nibble picks the first digit and the low nibble the second, so 0x1B gives "1b" and
  // 0x9B gives "9b".
  constexpr std::string_view kDigits = "0123456789abcdef";
  out += prefix;
  out.push_back(kDigits[value >> 4]);
  out.push_back(kDigits[value & 0x0F]);
}

// The length of the well-formed UTF-8 sequence starting at `at`, or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  // 0xC0 and 0xC1 can only start overlong forms, so two-byte leads start at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // 0xF0 needs a second byte of at least 0x90 to avoid overlong forms, and 0xF4 needs at most
    // 0x8F so the value stays at or below U+10FFFF.
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The remaining length is tested first, so the byte reads below never pass the end of the text.
  if (text.size() - at < length || byte(at + 1) < low || byte(at + 1) > high) {
    return 0;
  }
  // From the third byte on, only the general continuation range 0x80 to 0xBF applies.
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string terminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) {
        appendEscape(out, "\\x", lead);
      } else {
        out.push_back(static_cast<char>(lead));
      }
      ++at;
      continue;
    }
    const std::size_t length = sequenceLength(text, at);
    if (length == 0) {
      appendEscape(out, "\\x", lead);
      ++at;
    } else if (lead == 0xC2 && static_cast<std::uint8_t>(text[at + 1]) <= 0x9F) {
      appendEscape(out, "\\u00", static_cast<std::uint8_t>(text[at + 1]));  // C1: U+0080 to U+009F
      at += length;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

// Scans single bytes without decoding UTF-8. JSON escapes already stand in for C0 characters, so
// only DEL and C2 followed by 0x80 to 0x9F change.
std::string terminalJson(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  for (std::size_t at = 0; at < json.size(); ++at) {
    const auto byte = static_cast<std::uint8_t>(json[at]);
    // Past the end, next is 0, so a final lone C2 is copied raw.
    const auto next = at + 1 < json.size() ? static_cast<std::uint8_t>(json[at + 1]) : std::uint8_t{0};
    if (byte == 0x7F) {
      appendEscape(out, "\\u00", byte);
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      appendEscape(out, "\\u00", next);
      ++at;
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

}  // namespace vorq::cli
