/*
 * Runs the stats command. It reads the options, loads the .vorq file and picks the requested
 * session, or else the first. It then builds a column store of that session and selects the
 * numeric channels asked for. The time range defaults to the elapsed times of the first and last
 * rows, and each chosen column computes its statistics over the rows in that range. The result is
 * printed as an aligned table or as one JSON document. Usage mistakes exit with kExitOtherFailure;
 * a missing session or an empty range exits with kExitInvalidFile.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

#include "analysis/analysis_text.h"
#include "analysis/range_statistics_text.h"
#include "analysis/session_column_store.h"
#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/terminal_text.h"
#include "cli/vorq_file_loading.h"
#include "container/json_writer.h"

namespace vorq::cli {
namespace {

using analysis::kRangeFigures;
using analysis::RangeFigure;
using analysis::RangeStatistics;
using analysis::RowRange;
using analysis::SessionColumnStore;
using analysis::StoredColumn;

constexpr std::string_view kUsage =
    "vorq stats ARCHIVO [--session ID] [--from S] [--to S] [--channels CANAL,CANAL,…] [--json]";

// A moment given in seconds, as whole microseconds; absent when the option is not given.
// False, after printing the problem, when it is no number or lies beyond any recording.
bool readSeconds(ArgumentReader& reader, std::string_view name, std::optional<std::int64_t>& microseconds) {
  const std::optional<std::string> text = reader.option(name);
  if (!text) {
    return true;
  }
  char* end = nullptr;
  // strtod must consume the whole text, so a value such as "12s" is refused.
  const double seconds = std::strtod(text->c_str(), &end);
  // About 285,000 years either way: a bound no recording reaches, far inside an int64.
  constexpr double kLimitSeconds = 9.0e12;
  if (text->empty() || end != text->c_str() + text->size() || !std::isfinite(seconds) ||
      std::abs(seconds) > kLimitSeconds) {
    std::cerr << "vorq stats: " << name << " debe ser un número de segundos: " << terminalText(*text)
              << "\nUso: " << kUsage << "\n";
    return false;
  }
  // The value is rounded to the nearest microsecond: 1.5 s gives 1500000, and -0.0000004 s gives
  // 0.
  microseconds = std::llround(seconds * 1.0e6);
  return true;
}

// Splits on commas, dropping empty items and repeats while keeping first-seen order. For example,
// "rpm,,temp,rpm" gives rpm, temp.
std::vector<std::string> channelList(const std::string& text) {
  std::vector<std::string> ids;
  std::istringstream items(text);
  for (std::string id; std::getline(items, id, ',');) {
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) {
      ids.push_back(id);
    }
  }
  return ids;
}

// The columns asked for, in the order asked; every numeric one without a list. Empty, after
// printing the problem, when the list names a channel the session lacks or one of no numbers.
std::vector<const StoredColumn*> chosenColumns(const SessionColumnStore& store, const VorqTelemetrySession& session,
                                               const std::optional<std::string>& list) {
  std::vector<const StoredColumn*> columns;
  if (!list) {
    for (const StoredColumn& column : store.columns()) {
      if (column.isNumeric()) {
        columns.push_back(&column);
      }
    }
    return columns;
  }
  const std::vector<std::string> ids = channelList(*list);
  if (ids.empty()) {
    std::cerr << "vorq stats: --channels no nombra ningún canal\nUso: " << kUsage << "\n";
    return {};
  }
  for (const std::string& id : ids) {
    const StoredColumn* column = store.column(id);
    // A channel the session declares but the store has no column for falls through to the
    // non-numeric message, not the missing-channel one.
    if (column == nullptr && session.channelIndex(id) < 0) {
      std::cerr << "vorq stats: la sesión " << terminalText(session.id) << " no tiene el canal " << terminalText(id)
                << "\n";
      return {};
    }
    if (column == nullptr || !column->isNumeric()) {
      std::cerr << "vorq stats: el canal " << terminalText(id) << " no es numérico: solo hay estadística de canales "
                << "de enteros o reales\n";
      return {};
    }
    columns.push_back(column);
  }
  return columns;
}

std::string secondsText(std::int64_t microseconds) {
  return analysis::decimalText(static_cast<double>(microseconds) / 1.0e6, 3) + " s";
}

// Characters a terminal shows: UTF-8 continuation bytes take no column.
std::size_t shownWidth(std::string_view text) {
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx). For example, "Número" is 7 bytes
  // but 6 columns.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

void printRow(std::ostream& out, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // widths holds the widest cell of each column, computed over every row including this one, so
    // the subtraction never goes below zero.
    const std::string padding(widths[i] - shownWidth(cells[i]), ' ');
    // Names to the left, figures to the right.
    line += i < 2 ? cells[i] + padding : padding + cells[i];
    line += i + 1 < cells.size() ? "  " : "";
  }
  // Trims the padding of a left-aligned last cell. A line of nothing but spaces makes
  // find_last_not_of return npos, and npos + 1 wraps to 0, which erases the whole line.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << "\n";
}

void printTable(std::ostream& out, const std::vector<const StoredColumn*>& columns,
                const std::vector<std::optional<RangeStatistics>>& figures) {
  std::vector<std::vector<std::string>> rows;
  // The headings are "Canal" and "Unidad", then one label per figure in kRangeFigures order, the
  // same order every row fills.
  std::vector<std::string> heading = {"Canal", "Unidad"};
  for (const RangeFigure figure : kRangeFigures) {
    heading.emplace_back(analysis::rangeFigureLabel(figure));
  }
  rows.push_back(std::move(heading));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::vector<std::string> row = {terminalText(columns[i]->id()),
                                    terminalText(analysis::rangeUnitText(columns[i]->channel()))};
    for (const RangeFigure figure : kRangeFigures) {
      // A column with no value in the range shows kNoFigure in every figure cell.
      row.push_back(figures[i] ? analysis::rangeFigureText(*figures[i], figure, *columns[i]) : analysis::kNoFigure);
    }
    rows.push_back(std::move(row));
  }
  // The heading row fixes the column count: two name columns plus one per range figure.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const std::vector<std::string>& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], shownWidth(row[i]));
    }
  }
  for (const std::vector<std::string>& row : rows) {
    printRow(out, row, widths);
  }
}

// Each channel maps the figure keys to their values. fromUs and toUs are the range as given or
// defaulted, and samples is the row count of that range.
JsonValue statisticsJson(const std::string& sessionId, std::int64_t fromUs, std::int64_t toUs, RowRange rows,
                         const std::vector<const StoredColumn*>& columns,
                         const std::vector<std::optional<RangeStatistics>>& figures) {
  JsonValue channels{JsonObject{}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A channel with no value in the range has no figures: null, not zeros.
    JsonValue entry;
    if (figures[i]) {
      entry = JsonValue{JsonObject{}};
      for (const RangeFigure figure : kRangeFigures) {
        entry.add(std::string(analysis::rangeFigureKey(figure)), analysis::rangeFigureValue(*figures[i], figure));
      }
    }
    channels.add(std::string(columns[i]->id()), std::move(entry));
  }
  JsonValue document{JsonObject{}};
  document.add("session", sessionId)
      .add("fromUs", fromUs)
      .add("toUs", toUs)
      .add("samples", rows.size())
      .add("channels", std::move(channels));
  return document;
}

}  // namespace

// Minimum, maximum, mean, standard deviation, RMS and peak-to-peak of a session's numeric
// channels over a time range: the figures of the viewer's range table, for scripts.
int runStats(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const bool json = reader.flag("--json");
  const std::optional<std::string> sessionId = reader.option("--session");
  const std::optional<std::string> channelOption = reader.option("--channels");
  std::optional<std::int64_t> fromUs;
  std::optional<std::int64_t> toUs;
  // Both times are read before the file is loaded, so a malformed --from or --to fails without
  // opening the file.
  if (!readSeconds(reader, "--from", fromUs) || !readSeconds(reader, "--to", toUs)) {
    return kExitOtherFailure;
  }
  int exitCode = 0;
  const std::optional<VorqTelemetryFile> file = loadVorqFileArgument(reader, "stats", kUsage, exitCode);
  if (!file) {
    return exitCode;
  }
  // Without --session, the first session of the file is used.
  const auto session = std::find_if(file->sessions.begin(), file->sessions.end(),
                                    [&](const VorqTelemetrySession& s) { return !sessionId || s.id == *sessionId; });
  if (session == file->sessions.end()) {
    std::cerr << "vorq stats: el archivo no tiene ninguna sesión " << terminalText(*sessionId) << "\n";
    return kExitInvalidFile;
  }

  const SessionColumnStore store(*session);
  const std::vector<const StoredColumn*> columns = chosenColumns(store, *session, channelOption);
  // An empty selection fails only when --channels was given, and the problem has already been
  // printed. Without that option, a session with no numeric channel yields a table with headings
  // only.
  if (columns.empty() && channelOption) {
    return kExitOtherFailure;
  }
  // With no --from or --to, the bounds are the elapsed times of the first and last rows.
  const std::int64_t from = fromUs.value_or(store.elapsedUs(0));
  const std::int64_t to = toUs.value_or(store.elapsedUs(store.rowCount() - 1));
  const RowRange rows = store.rowsBetween(std::chrono::microseconds(from), std::chrono::microseconds(to));
  // An empty row range, whatever its cause, is reported with the bounds that were used.
  if (rows.empty()) {
    std::cerr << "vorq stats: no hay muestras entre " << secondsText(from) << " y " << secondsText(to)
              << " en la sesión " << terminalText(session->id) << "\n";
    return kExitInvalidFile;
  }
  std::vector<std::optional<RangeStatistics>> figures;
  for (const StoredColumn* column : columns) {
    figures.push_back(column->statistics(rows));
  }

  if (json) {
    std::cout << terminalJson(jsonDocument(statisticsJson(session->id, from, to, rows, columns, figures)));
  } else {
    std::cout << "Archivo: " << terminalText(file->fileName) << "\n"
              << "Sesión: " << terminalText(session->id) << "\n"
              << "Intervalo: " << secondsText(from) << " – " << secondsText(to) << " (" << rows.size()
              << (rows.size() == 1 ? " muestra" : " muestras") << ")\n\n"
              << "Estadística del intervalo\n";
    printTable(std::cout, columns, figures);
  }
  std::cout.flush();
  return std::cout ? 0 : kExitOtherFailure;
}

}  // namespace vorq::cli
