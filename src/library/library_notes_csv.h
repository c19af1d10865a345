#pragma once

#include <string>
#include <vector>

#include "library/flight_library.h"

namespace vorq {

// The library's notes as CSV (CR LF line ends), headed path,sessionId,startedAtUtc,note: the
// one thing the index holds that the recordings cannot give back, so the window and the command
// line tool export it alike.
std::string libraryNotesCsv(const std::vector<LibraryNote>& notes);

}  // namespace vorq
