#pragma once

#include <string_view>

namespace vorq {

// The user's choices on the dashboard. The controller stores none of them between runs; the
// window remembers the audience level.

// Which kind of source the dashboard holds. The declaration order is the order the source
// selector shows.
enum class SourceKind {
  simulator,
  serial,
  wifi,
};

enum class WorkspaceMode {
  live,
  viewer,
};

// Ordered: each level shows everything the one before it shows, and more.
enum class AudienceMode {
  basic,
  advanced,
  development,
};

// The source type a saved session records for each kind ("simulator", "serial", "wifi_udp").
std::string_view sessionSourceType(SourceKind kind);

}  // namespace vorq
