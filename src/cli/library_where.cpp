/*
 * Parses the library command's --where conditions and --sort name into a LibraryQuery, or reports
 * in Spanish why it cannot. Each condition is either a bare flag or key=value. The first unknown
 * key or bad value stops parsing and returns nothing, with the reason left in problem.
 */
#include "cli/library_where.h"

#include <charconv>
#include <chrono>

#include "container/iso8601.h"

namespace vorq::cli {
namespace {

// Microseconds in one day: 86,400 s × 1,000,000.
constexpr std::int64_t kDayUs = 86'400'000'000;

std::optional<double> number(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "3000" gives 3000, while "3000rpm" and an empty string give
  // nothing.
  return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// A date alone (2025-03-01 or 20250301) names a whole day.
bool isDateAlone(std::string_view text) {
  // Only the length is checked: 10 for 2025-03-01, 8 for 20250301; 2025-03-01T10:00 is 16
  // characters, so a time is kept as given.
  return text.size() == 10 || text.size() == 8;
}

}  // namespace

std::optional<LibraryQuery> libraryQueryFrom(const std::vector<std::string>& conditions,
                                             const std::optional<std::string>& sort, std::string& problem) {
  LibraryQuery query;
  for (const std::string& condition : conditions) {
    // The key is the text before the first '='. A flag written with '=', such as con-fallos=1,
    // falls through to the unknown-condition error. A repeated key overwrites the earlier value.
    const std::size_t equals = condition.find('=');
    const std::string key = condition.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : condition.substr(equals + 1);
    const bool hasValue = equals != std::string::npos;
    if (!hasValue && key == "con-fallos") {
      query.onlyWithFaults = true;
    } else if (!hasValue && key == "con-saturacion") {
      query.onlyWithSaturation = true;
    } else if (!hasValue && key == "presentes") {
      query.includeMissing = false;
    } else if (hasValue && (key == "desde" || key == "hasta")) {
      const std::optional<UtcTime> time = parseIso8601(value);
      if (!time) {
        problem = "Fecha no válida en --where " + condition + " (use AAAA-MM-DD o AAAA-MM-DDThh:mm)";
        return std::nullopt;
      }
      const std::int64_t us = time->time_since_epoch().count();
      (key == "desde" ? query.fromUs : query.toUs) = key == "hasta" && isDateAlone(value) ? us + kDayUs - 1 : us;
    } else if (hasValue && key == "dispositivo") {
      query.device = value;
    } else if (hasValue && key == "texto") {
      query.text = value;
    } else if (hasValue && (key == "rpm-min" || key == "rpm-max")) {
      const std::optional<double> rpm = number(value);
      if (!rpm) {
        problem = "Número no válido en --where " + condition;
        return std::nullopt;
      }
      (key == "rpm-min" ? query.minTargetRpm : query.maxTargetRpm) = rpm;
    } else {
      problem = "Condición desconocida en --where: " + condition +
                " (use desde=, hasta=, dispositivo=, texto=, rpm-min=, rpm-max=, con-fallos, con-saturacion o "
                "presentes)";
      return std::nullopt;
    }
  }
  // Without --sort, the query keeps its own default sort key.
  if (sort) {
    const std::optional<LibrarySortKey> key = sortKeyNamed(*sort);
    if (!key) {
      problem = "Campo de orden desconocido: " + *sort +
                " (use fecha, archivo, dispositivo, duracion, rms, dentro2, caida, asentamiento, saturacion o enlace)";
      return std::nullopt;
    }
    query.sortKey = *key;
  }
  return query;
}

}  // namespace vorq::cli
