#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorq::cli {

// The tool's texts are UTF-8 on every platform, file names included. These two turn such a
// text into a path and back without the platform's narrow encoding in between, which on
// Windows is an ANSI code page that cannot name most files.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string utf8Text(const std::filesystem::path& path);

}  // namespace vorq::cli
