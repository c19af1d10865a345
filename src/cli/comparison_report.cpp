/*
 * Renders a set of compared sessions two ways: as plain-text tables for the terminal and as one
 * JSON value. Both read the same per-session shifts from alignmentShift and the same differences
 * and figures, with the first session as the reference. printComparison prints three sections
 * separated by blank lines, each built as rows and laid out by printTable, which measures widths
 * with columnsOf so accented text lines up.
 */
#include "cli/comparison_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis_text.h"
#include "analysis/comparison_figures.h"
#include "analysis/configuration_differences.h"
#include "cli/terminal_text.h"

namespace vorq::cli {
namespace {

using Row = std::vector<std::string>;

std::vector<const ComparedSession*> pointersTo(const std::vector<ComparedSession>& sessions) {
  std::vector<const ComparedSession*> pointers;
  for (const ComparedSession& session : sessions) pointers.push_back(&session);
  return pointers;
}

// Characters as a terminal counts them: UTF-8 continuation bytes take no column.
std::size_t columnsOf(const std::string& text) {
  // A continuation byte has the bit pattern 10xxxxxx; for example "é" is two bytes but counts as
  // one column.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Rows indented by two, every column but the last padded to its widest cell.
void printTable(std::ostream& out, const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const Row& row : rows) {
    // Rows may differ in length, so the width list grows to the longest row seen.
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], columnsOf(row[i]));
  }
  for (const Row& row : rows) {
    // The leading space plus the space before each cell give the two-space indent; the padding
    // adds at least one more blank, so columns are separated by two or more. For example, with a
    // widest first cell of 5 columns, the row "ab","x" becomes "  ab     x".
    std::string line = " ";
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += " " + row[i];
      if (i + 1 < row.size()) line += std::string(widths[i] - columnsOf(row[i]) + 1, ' ');
    }
    // An empty last cell leaves no blanks behind.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
  }
}

// The given label followed by the session numbers 1 to n, matching the numbering in the sessions
// section.
Row numberedHeader(const char* first, std::size_t sessions) {
  Row header{first};
  for (std::size_t i = 1; i <= sessions; ++i) header.push_back(std::to_string(i));
  return header;
}

void printSessions(std::ostream& out, const std::vector<ComparedSession>& sessions, ComparisonAlignment alignment) {
  out << "Sesiones comparadas (alineadas por " << label(alignment) << "):\n";
  std::vector<Row> rows;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const SessionShift shift = alignmentShift(sessions[i], alignment);
    // The first session is the reference; an unanchored session, which falls back to the recording
    // start, gets a note, joined to the reference note by a space when both apply.
    std::string note = i == 0 ? "(referencia)" : "";
    if (!shift.anchored) {
      note += std::string(note.empty() ? "" : " ") + "(sin " + std::string(label(alignment)) +
              ": alineada por el inicio de la grabación)";
    }
    rows.push_back({std::to_string(i + 1), terminalText(sessions[i].fileName + " · " + sessions[i].sessionId),
                    "desplazamiento " + analysis::secondsText(shift.shiftUs), note});
  }
  printTable(out, rows);
}

void printDifferences(std::ostream& out, const std::vector<ComparedSession>& sessions) {
  // The pointers point into the caller's vector, which is not changed during the call.
  const std::vector<ConfigurationDifference> differences = configurationDifferences(pointersTo(sessions));
  if (differences.empty()) {
    out << "Sin diferencias de configuración\n";
    return;
  }
  out << "Diferencias de configuración:\n";
  std::vector<Row> rows{numberedHeader("Ajuste", sessions.size())};
  for (const ConfigurationDifference& difference : differences) {
    Row row{terminalText(difference.label)};
    // One cell per session, in session order, under the numbered header.
    for (std::size_t i = 0; i < sessions.size(); ++i) row.push_back(terminalText(differenceValueText(difference, i)));
    rows.push_back(std::move(row));
  }
  printTable(out, rows);
}

void printFigures(std::ostream& out, const std::vector<ComparedSession>& sessions) {
  out << "Cifras del análisis:\n";
  std::vector<Row> rows{numberedHeader("Cifra", sessions.size())};
  for (const ComparedFigure& figure : comparedFigures(pointersTo(sessions))) {
    // The reference column shows only the value; each later column adds its change against the
    // reference, left out where figureChange gives none.
    Row row{figure.label, figureValueText(figure.unit, figure.values[0])};
    for (std::size_t i = 1; i < figure.values.size(); ++i) {
      const std::optional<double> change = figureChange(figure.unit, figure.values[0], figure.values[i]);
      row.push_back(figureValueText(figure.unit, figure.values[i]) +
                    (change ? " (" + figureChangeText(figure.unit, change) + ")" : ""));
    }
    rows.push_back(std::move(row));
  }
  printTable(out, rows);
}

}  // namespace

void printComparison(std::ostream& out, const std::vector<ComparedSession>& sessions, ComparisonAlignment alignment) {
  printSessions(out, sessions, alignment);
  out << "\n";
  printDifferences(out, sessions);
  out << "\n";
  printFigures(out, sessions);
}

JsonValue comparisonJson(const std::vector<ComparedSession>& sessions, ComparisonAlignment alignment) {
  JsonArray sessionEntries;
  for (const ComparedSession& session : sessions) {
    const SessionShift shift = alignmentShift(session, alignment);
    JsonValue entry{JsonObject{}};
    entry.add("file", session.fileName)
        .add("id", session.sessionId)
        .add("shiftUs", shift.shiftUs)
        .add("anchored", shift.anchored);
    sessionEntries.push_back(std::move(entry));
  }
  JsonValue differences{JsonObject{}};
  for (const ConfigurationDifference& difference : configurationDifferences(pointersTo(sessions))) {
    JsonArray values;
    for (const std::optional<JsonValue>& value : difference.values) {
      // Absent values become JSON null so every array keeps one slot per session.
      values.push_back(value ? *value : JsonValue());
    }
    differences.add(difference.key, std::move(values));
  }
  JsonValue figures{JsonObject{}};
  for (const ComparedFigure& figure : comparedFigures(pointersTo(sessions))) {
    JsonArray values;
    for (const std::optional<double> value : figure.values) {
      // Counts and times are whole numbers, written as such.
      const bool whole = figure.unit == FigureUnit::count || figure.unit == FigureUnit::microseconds;
      // llround rounds halves away from zero, so 2.5 becomes 3; a missing figure is written as
      // null.
      if (value && whole) {
        values.emplace_back(std::llround(*value));
      } else if (value) {
        values.emplace_back(*value);
      } else {
        values.emplace_back();
      }
    }
    figures.add(figure.key, std::move(values));
  }
  JsonValue document{JsonObject{}};
  document.add("alignment", std::string(commandName(alignment)))
      .add("sessions", std::move(sessionEntries))
      .add("configurationDifferences", std::move(differences))
      .add("figures", std::move(figures));
  return document;
}

}  // namespace vorq::cli
