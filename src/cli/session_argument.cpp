/*
 * Splits a FILE:SESSION argument at its last colon, but only when the whole text names no existing
 * file and the text before the colon does. A colon at the start or end keeps the text whole.
 */
#include "cli/session_argument.h"

#include <filesystem>
#include <system_error>

namespace vorq::cli {
namespace {

bool isFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

}  // namespace

SessionArgument parseSessionArgument(const std::string& argument) {
  const std::size_t colon = argument.rfind(':');
  if (isFile(argument) || colon == std::string::npos || colon == 0 || colon + 1 == argument.size()) {
    return {.path = argument, .sessionId = std::nullopt};
  }
  std::string path = argument.substr(0, colon);
  if (!isFile(path)) {
    return {.path = argument, .sessionId = std::nullopt};
  }
  return {.path = std::move(path), .sessionId = argument.substr(colon + 1)};
}

}  // namespace vorq::cli
