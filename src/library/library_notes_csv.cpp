/*
 * Writes the notes as CSV rows in the order given. Path, session id and note go through
 * appendCsvText, and the start is written as ISO 8601 UTC.
 */
#include "library/library_notes_csv.h"

#include <chrono>

#include "container/csv_text.h"
#include "container/iso8601.h"

namespace vorq {

std::string libraryNotesCsv(const std::vector<LibraryNote>& notes) {
  std::string text = "path,sessionId,startedAtUtc,note\r\n";
  for (const LibraryNote& note : notes) {
    const std::u8string path = note.path.u8string();
    appendCsvText(text, std::string(path.begin(), path.end()));
    text += ',';
    appendCsvText(text, note.sessionId);
    text += ',';
    // The start field is left empty when absent and is written without appendCsvText.
    if (note.startedAtUs) {
      text += formatIso8601Utc(UtcTime(std::chrono::microseconds(*note.startedAtUs)));
    }
    text += ',';
    appendCsvText(text, note.text);
    text += "\r\n";
  }
  return text;
}

}  // namespace vorq
