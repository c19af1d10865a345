#pragma once

#include <filesystem>
#include <stdexcept>

#include "recovery/recovered_session.h"

namespace vorq {

// A journal that cannot be read back; what() is a Spanish sentence naming the file.
class RecoveryJournalError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a recovery journal. A last line without its line feed was cut by a crash mid-write
// and is dropped; any other damage (a line that is not what the writer writes, an unknown
// version, no complete first line) throws RecoveryJournalError rather than guessing.
RecoveredSession readRecoveryJournal(const std::filesystem::path& path);

}  // namespace vorq
