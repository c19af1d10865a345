/*
 * Turns a LibraryEntry's indexed session into the table's column titles, cell texts and sort keys,
 * and into the trend chart's figure values. Each public function switches on the column or figure.
 * A sort key holds a number for figures and times, words for names and notes, or neither when the
 * session lacks the value. trendFigureValue turns fractions into percentages and microseconds into
 * seconds, to match the units in trendFigureTitle.
 */
#include "ui/library/library_columns.h"

#include <QStringList>
#include <chrono>

#include "analysis/analysis_text.h"
#include "ui/viewer/flight_viewer_format.h"
#include "ui/widgets/duration_format.h"

namespace vorq {
namespace {

using namespace vorq::analysis;

QString text(const std::string& value) {
  return QString::fromStdString(value);
}

QString fileText(const LibraryEntry& entry) {
  QString name = text(entry.fileName);
  // A listed file that is no longer found keeps its row, marked with the "(no encontrado)" suffix.
  if (entry.missing) {
    name += QStringLiteral(" (no encontrado)");
  }
  return name;
}

QString faultsText(const std::vector<std::string>& faults) {
  if (faults.empty()) {
    return QStringLiteral("Ninguno");
  }
  QStringList labels;
  for (const std::string& label : faults) {
    labels.append(text(label));
  }
  return labels.join(QStringLiteral(", "));
}

// A missing value stays missing, and a present int64 becomes a double so that every numeric column
// compares as doubles.
std::optional<double> asReal(const std::optional<std::int64_t>& value) {
  return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
}

// Empty text counts as no value, so it sorts after every row that has text.
std::optional<QString> nonEmpty(const std::string& value) {
  return value.empty() ? std::nullopt : std::optional<QString>(text(value));
}

}  // namespace

LibrarySortValue librarySortValue(const LibraryEntry& entry, LibraryColumn column) {
  const IndexedSession& s = entry.session;
  switch (column) {
    // The start time sorts by raw microseconds, not by the local date text shown in the cell.
    case LibraryColumn::startedAt: return {.number = asReal(s.startedAtUs)};
    case LibraryColumn::fileName: return {.words = text(entry.fileName)};
    case LibraryColumn::device: return {.words = nonEmpty(s.deviceName)};
    // Duration is never empty here, so every row has a duration key.
    case LibraryColumn::duration: return {.number = static_cast<double>(s.durationUs)};
    case LibraryColumn::targetRpm: return {.number = s.targetRpm};
    case LibraryColumn::rmsError: return {.number = s.rmsErrorRpm};
    case LibraryColumn::within2Percent: return {.number = s.within2Percent};
    case LibraryColumn::worstDroop: return {.number = s.worstDroopRpm};
    case LibraryColumn::settling: return {.number = asReal(s.settlingUs)};
    case LibraryColumn::saturation: return {.number = s.saturatedFraction};
    case LibraryColumn::linkErrors: return {.number = s.linkErrorRate};
    // Faults sort by how many there are, not by their labels. Zero faults is still a value.
    case LibraryColumn::faults: return {.number = static_cast<double>(s.faults.size())};
    case LibraryColumn::note: return {.words = nonEmpty(entry.note)};
  }
  // Reached only for a value that matches no listed column; the empty key sorts last.
  return {};
}

QString libraryColumnTitle(LibraryColumn column) {
  switch (column) {
    case LibraryColumn::startedAt: return QStringLiteral("Fecha");
    case LibraryColumn::fileName: return QStringLiteral("Archivo");
    case LibraryColumn::device: return QStringLiteral("Dispositivo");
    case LibraryColumn::duration: return QStringLiteral("Duración");
    case LibraryColumn::targetRpm: return QStringLiteral("RPM objetivo");
    case LibraryColumn::rmsError: return QStringLiteral("Error RMS");
    case LibraryColumn::within2Percent: return QStringLiteral("Dentro de ± 2 %");
    case LibraryColumn::worstDroop: return QStringLiteral("Peor caída");
    case LibraryColumn::settling: return QStringLiteral("Estabilización");
    case LibraryColumn::saturation: return QStringLiteral("Saturación");
    case LibraryColumn::linkErrors: return QStringLiteral("Errores de enlace");
    case LibraryColumn::faults: return QStringLiteral("Fallos");
    case LibraryColumn::note: return QStringLiteral("Nota");
  }
  return {};
}

QString libraryCellText(const LibraryEntry& entry, LibraryColumn column) {
  const IndexedSession& s = entry.session;
  switch (column) {
    case LibraryColumn::startedAt:
      // Sessions without a start time show the no-figure mark instead of a date.
      return s.startedAtUs ? formatDateTime(UtcTime(std::chrono::microseconds(*s.startedAtUs)))
                           : QString::fromUtf8(kNoFigure);
    case LibraryColumn::fileName: return fileText(entry);
    case LibraryColumn::device: return s.deviceName.empty() ? QString::fromUtf8(kNoFigure) : text(s.deviceName);
    // The cell shows the duration as text, while its sort key is the raw microseconds.
    case LibraryColumn::duration: return formatDuration(std::chrono::microseconds(s.durationUs));
    case LibraryColumn::targetRpm: return text(rpmText(s.targetRpm));
    case LibraryColumn::rmsError: return text(rpmText(s.rmsErrorRpm));
    case LibraryColumn::within2Percent: return text(shareText(s.within2Percent));
    case LibraryColumn::worstDroop: return text(rpmText(s.worstDroopRpm));
    case LibraryColumn::settling: return text(secondsText(s.settlingUs));
    case LibraryColumn::saturation: return text(shareText(s.saturatedFraction));
    case LibraryColumn::linkErrors: return text(shareText(s.linkErrorRate));
    case LibraryColumn::faults: return faultsText(s.faults);
    case LibraryColumn::note: return text(entry.note);
  }
  return {};
}

bool librarySortsBefore(const LibrarySortValue& a, const LibrarySortValue& b, bool descending) {
  const bool aHas = a.number || a.words;
  const bool bHas = b.number || b.words;
  if (aHas != bHas) {
    // Worked case: if a has a value and b does not, the result is true whether descending or not,
    // so b stays last in both directions.
    return aHas;
  }
  int order = 0;
  if (a.number && b.number) {
    // Three-way comparison with <. A NaN makes both tests false and counts as equal.
    order = *a.number < *b.number ? -1 : (*b.number < *a.number ? 1 : 0);
  } else if (a.words && b.words) {
    // Each column gives only one kind of key, so a number is never compared with words. Texts
    // compare by the user's locale rather than by code points.
    order = QString::localeAwareCompare(*a.words, *b.words);
  }
  // Equal keys give false both ways, which keeps this a strict ordering.
  return descending ? order > 0 : order < 0;
}

QString trendFigureTitle(TrendFigure figure) {
  switch (figure) {
    case TrendFigure::rmsError: return QStringLiteral("Error RMS (rpm)");
    case TrendFigure::within2Percent: return QStringLiteral("Dentro de ± 2 % (%)");
    case TrendFigure::worstDroop: return QStringLiteral("Peor caída (rpm)");
    case TrendFigure::settling: return QStringLiteral("Estabilización (s)");
    case TrendFigure::saturation: return QStringLiteral("Saturación (%)");
    case TrendFigure::linkErrors: return QStringLiteral("Errores de enlace (%)");
  }
  return {};
}

std::optional<double> trendFigureValue(const LibraryEntry& entry, TrendFigure figure) {
  const IndexedSession& s = entry.session;
  const auto percent = [](const std::optional<double>& fraction) {
    // Worked case: a fraction of 0.973 becomes 97.3, matching the "(%)" in the titles.
    return fraction ? std::optional<double>(*fraction * 100.0) : std::nullopt;
  };
  switch (figure) {
    case TrendFigure::rmsError: return s.rmsErrorRpm;
    case TrendFigure::within2Percent: return percent(s.within2Percent);
    case TrendFigure::worstDroop: return s.worstDroopRpm;
    case TrendFigure::settling:
      // Worked case: 1 500 000 µs becomes 1.5 s.
      return s.settlingUs ? std::optional<double>(static_cast<double>(*s.settlingUs) / 1e6) : std::nullopt;
    case TrendFigure::saturation: return percent(s.saturatedFraction);
    case TrendFigure::linkErrors: return percent(s.linkErrorRate);
  }
  return std::nullopt;
}

}  // namespace vorq
