/*
 * Copies the bytes unchanged between std::string and std::u8string, so std::filesystem converts
 * them from UTF-8.
 */
#include "cli/utf8_path.h"

namespace vorq::cli {

std::filesystem::path pathFromUtf8(std::string_view text) {
  return {std::u8string(text.begin(), text.end())};
}

std::string utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

}  // namespace vorq::cli
