#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "telemetry/utc_time.h"

namespace vorq {

// The journals waiting in a recovery folder, oldest first (their names start with the time
// their session started). A missing folder holds none.
std::vector<std::filesystem::path> recoveryJournals(const std::filesystem::path& folder);

// A fresh journal name in `folder` for a session started at `startedAtUtc`, creating the
// folder when needed. Throws RecoveryJournalError when the folder cannot be made.
std::filesystem::path newRecoveryJournalPath(const std::filesystem::path& folder, UtcTime startedAtUtc);

// What users and scripts call a journal: its name without the extension.
std::string recoveryJournalId(const std::filesystem::path& journal);

// The journal named `id` in `folder`, if there is one. Only plain names are taken, so an id
// cannot reach outside the folder.
std::filesystem::path recoveryJournalPath(const std::filesystem::path& folder, const std::string& id);

}  // namespace vorq
