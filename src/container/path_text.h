#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorq {

// Paths as UTF-8 text and back, the same bytes on every platform. A path's native text is
// UTF-16 on Windows, and its narrow form there is an ANSI code page that cannot name most files,
// so neither string() nor a path built from a std::string will do.
inline std::string utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return {std::u8string(text.begin(), text.end())};
}

}  // namespace vorq
