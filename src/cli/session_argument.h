#pragma once

#include <optional>
#include <string>

namespace vorq::cli {

// A "FILE" or "FILE:SESSION" argument.
struct SessionArgument {
  std::string path;
  // Absent: every session of the file.
  std::optional<std::string> sessionId;

  friend bool operator==(const SessionArgument&, const SessionArgument&) = default;
};

// Paths may hold ':' themselves (a Windows drive, "C:\vuelos\a.vorq"), so the argument is split
// only when it must be: a file that exists under the whole argument is that file; otherwise,
// when the part before the last ':' names an existing file, the rest is one of its sessions.
// Anything else is taken whole, as a path (which then fails to open with its own message).
[[nodiscard]] SessionArgument parseSessionArgument(const std::string& argument);

}  // namespace vorq::cli
