/*
 * Turns indexed library entries into three outputs: a JSON object per entry, a CSV file of all
 * entries, and tab-separated text for a terminal. libraryEntryJson is the single source of the CSV
 * columns, because writeLibraryCsv builds every row from that object, so header names and member
 * order follow it. printLibraryEntries reads the entry directly and prints a smaller set of
 * columns under Spanish titles. An absent optional figure becomes JSON null, an empty CSV field or
 * a dash on the terminal.
 */
#include "cli/library_rows.h"

#include <chrono>
#include <cstdio>

#include "cli/csv_writer.h"
#include "cli/terminal_text.h"
#include "cli/time_text.h"
#include "container/iso8601.h"
#include "container/json_parser.h"
#include "container/json_text.h"
#include "container/json_writer.h"
#include "container/path_text.h"
#include "library/library_notes_csv.h"

namespace vorq::cli {
namespace {

template <typename T>
JsonValue orNull(const std::optional<T>& value) {
  // An absent value becomes JSON null rather than a default number, so a missing figure stays
  // distinguishable from zero.
  return value ? JsonValue(*value) : JsonValue();
}

std::optional<UtcTime> startOf(const std::optional<std::int64_t>& startedAtUs) {
  return startedAtUs ? std::optional(UtcTime(std::chrono::microseconds(*startedAtUs))) : std::nullopt;
}

JsonValue isoOrNull(const std::optional<std::int64_t>& startedAtUs) {
  const std::optional<UtcTime> start = startOf(startedAtUs);
  return start ? JsonValue(formatIso8601Utc(*start)) : JsonValue();
}

// The stored configuration is compact JSON written by the library itself.
JsonValue configurationOf(const std::string& json) {
  // Copies the text and appends kJsonPadding spaces, yet the parser is handed a view only as long
  // as the original, so the spaces sit in the buffer past the end of what is parsed.
  std::string padded = json;
  padded.append(kJsonPadding, ' ');
  JsonParser parser;
  JsonValue value;
  // Any outcome other than parsed yields an empty object rather than null, so the configuration
  // member is an object in every row.
  if (parser.parse(std::string_view(padded).substr(0, json.size()), value) != JsonParser::Outcome::parsed) {
    return JsonValue(JsonObject{});
  }
  return value;
}

// One decimal and the unit: "42.5 RPM", "97.0 %"; a dash when the figure is absent.
std::string figure(const std::optional<double>& value, std::string_view unit, double scale = 1.0) {
  if (!value) {
    return "—";
  }
  char text[32];
  // Example: within2Percent 0.973 with scale 100 formats as "97.3" and then gains " %", giving
  // "97.3 %".
  std::snprintf(text, sizeof text, "%.1f", *value * scale);
  return std::string(text) + " " + std::string(unit);
}

}  // namespace

JsonValue libraryEntryJson(const LibraryEntry& entry) {
  const IndexedSession& session = entry.session;
  // Fault labels are copied into a JSON array; the CSV export later joins them into one field.
  JsonArray faults(session.faults.begin(), session.faults.end());
  JsonValue row{JsonObject{}};
  row.add("id", entry.id)
      .add("path", utf8Text(entry.path))
      .add("fileName", entry.fileName)
      .add("fileSize", entry.fileSize)
      .add("sha256", entry.sha256)
      .add("missing", entry.missing)
      .add("duplicateOf", entry.duplicateOf ? JsonValue(utf8Text(*entry.duplicateOf)) : JsonValue())
      .add("sessionId", session.sessionId)
      .add("startedAtUtc", isoOrNull(session.startedAtUs))
      .add("durationUs", session.durationUs)
      .add("samples", session.samples)
      .add("device", session.deviceName)
      .add("firmware", session.firmware)
      .add("configuration", configurationOf(session.configurationJson))
      .add("targetRpm", orNull(session.targetRpm))
      .add("rmsErrorRpm", orNull(session.rmsErrorRpm))
      .add("within2Percent", orNull(session.within2Percent))
      .add("worstDroopRpm", orNull(session.worstDroopRpm))
      .add("settlingUs", orNull(session.settlingUs))
      .add("saturatedFraction", orNull(session.saturatedFraction))
      .add("linkErrorRate", orNull(session.linkErrorRate))
      .add("opticalAgrees", orNull(session.opticalAgrees))
      .add("faults", JsonValue(std::move(faults)))
      .add("note", entry.note);
  return row;
}

bool writeLibraryCsv(std::ostream& out, const std::vector<LibraryEntry>& entries) {
  std::string text;
  // The header comes from the first entry's object, which matches every row because
  // libraryEntryJson adds the same members in the same order each time.
  bool header = true;
  for (const LibraryEntry& entry : entries) {
    const JsonValue row = libraryEntryJson(entry);
    if (header) {
      for (const JsonMember& member : row.object()) {
        // Every key but the first is preceded by a comma; the first is found by comparing its
        // address with the object's front member.
        text += (&member == &row.object().front() ? "" : ",") + member.key;
      }
      text += "\r\n";
      header = false;
    }
    bool first = true;
    for (const JsonMember& member : row.object()) {
      text += first ? "" : ",";
      first = false;
      const JsonValue& value = member.value;
      if (value.isText()) {
        appendCsvText(text, value.text());
      } else if (value.isArray()) {
        // Arrays are joined with "; ", so fault labels ["a","b"] become the single quoted field
        // "a; b".
        std::string joined;
        for (const JsonValue& label : value.array()) {
          joined += (joined.empty() ? "" : "; ") + label.text();
        }
        appendCsvText(text, joined);
      } else if (value.isObject()) {
        // The nested configuration object is written as compact JSON inside one quoted CSV field.
        appendCsvText(text, compactJson(value));
      } else if (!value.isNull()) {
        text += compactJson(value);
      }
    }
    text += "\r\n";
  }
  if (header) {
    text = "id,path\r\n";  // nothing listed: still a file a spreadsheet opens
  }
  // True only when the stream accepted the whole text in one write.
  return static_cast<bool>(out.write(text.data(), static_cast<std::streamsize>(text.size())));
}

bool writeNotesCsv(std::ostream& out, const std::vector<LibraryNote>& notes) {
  const std::string text = libraryNotesCsv(notes);
  return static_cast<bool>(out.write(text.data(), static_cast<std::streamsize>(text.size())));
}

void printLibraryEntries(std::ostream& out, const std::vector<LibraryEntry>& entries) {
  out << "ID\tInicio\tDispositivo\tDuración\tError RMS\t± 2 %\tSaturación\tFallos\tArchivo\tNota\n";
  for (const LibraryEntry& entry : entries) {
    const IndexedSession& session = entry.session;
    std::string faults;
    // Faults are joined with ", " here, unlike the "; " used in the CSV.
    for (const std::string& label : session.faults) {
      faults += (faults.empty() ? "" : ", ") + label;
    }
    std::string file = terminalText(utf8Text(entry.path));
    if (entry.missing) {
      file += " (no encontrado)";
    }
    if (entry.duplicateOf) {
      file += " (copia de " + terminalText(utf8Text(*entry.duplicateOf)) + ")";
    }
    // Within-2-percent and saturation fractions are scaled by 100 into percentages; device name,
    // faults and note pass through terminalText, and an empty device or fault list prints
    // desconocido or ninguno.
    out << entry.id << '\t' << localDateTimeText(startOf(session.startedAtUs)) << '\t'
        << (session.deviceName.empty() ? "desconocido" : terminalText(session.deviceName)) << '\t'
        << durationText(std::chrono::microseconds(session.durationUs)) << '\t' << figure(session.rmsErrorRpm, "RPM")
        << '\t' << figure(session.within2Percent, "%", 100.0) << '\t' << figure(session.saturatedFraction, "%", 100.0)
        << '\t' << (faults.empty() ? "ninguno" : terminalText(faults)) << '\t' << file << '\t'
        << terminalText(entry.note) << '\n';
  }
}

}  // namespace vorq::cli
