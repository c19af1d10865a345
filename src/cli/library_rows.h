#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "container/json_value.h"
#include "library/flight_library.h"

namespace vorq::cli {

// One listed session as the JSON object `vorq library list --json` prints, members in a fixed
// order; the CSV export has the same columns.
JsonValue libraryEntryJson(const LibraryEntry& entry);

// The sessions as CSV (RFC 4180, CR LF), one line per session, headed by the JSON member
// names. False when a write failed.
bool writeLibraryCsv(std::ostream& out, const std::vector<LibraryEntry>& entries);

// The notes as CSV: path,sessionId,startedAtUtc,note.
bool writeNotesCsv(std::ostream& out, const std::vector<LibraryNote>& notes);

// The sessions as text for a terminal, one per line, texts from files escaped.
void printLibraryEntries(std::ostream& out, const std::vector<LibraryEntry>& entries);

}  // namespace vorq::cli
