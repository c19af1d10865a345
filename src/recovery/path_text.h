#pragma once

#include <filesystem>
#include <string>

namespace vorq {

// A path as UTF-8 text, for messages: the same bytes on every platform (on Windows a path's
// native text is UTF-16).
inline std::string utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace vorq
