#pragma once

#include <cstdint>
#include <vector>

#include "recovery/recovered_session.h"

namespace vorq {

// The .vorq bytes a save of the recording would have written, had it run before the crash.
// Throws what the exporter throws (an empty session, one over the limits).
std::vector<std::uint8_t> encodeRecoveredSession(const RecoveredSession& session);

}  // namespace vorq
