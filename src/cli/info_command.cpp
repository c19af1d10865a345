/*
 * Implements vorq info: it loads one .vorq file named on the command line and describes it either
 * as readable Spanish text or as one JSON document. runInfo reads the --json flag and leaves
 * loading and its error messages to loadVorqFileArgument. It then hands the file to printText or
 * fileJson. Both forms walk the same structure: file facts, then each session's facts,
 * configuration and channels, pairing each channel with the value at the same index in that
 * session's last sample. Enum names are listed in numeric order in both forms through
 * enumNamesInOrder.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"
#include "cli/time_text.h"
#include "cli/vorq_file_loading.h"
#include "cli/vorq_value_text.h"
#include "container/iso8601.h"
#include "container/json_writer.h"

namespace vorq::cli {
namespace {

// Enum names in index order (2 before 10), whatever order the keys sort in as text.
std::vector<std::pair<std::string, std::string>> enumNamesInOrder(const VorqTelemetryChannel& channel) {
  // The names are copied out of the map so they can be reordered without touching the channel.
  std::vector<std::pair<std::string, std::string>> names(channel.enumValues.begin(), channel.enumValues.end());
  std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    // Shorter key first, then text order. For keys "10", "2" and "3" the lengths put "2" and "3"
    // before "10", which matches numeric order for plain decimal keys without leading zeros.
    return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
  });
  return names;
}

// Maps each VorqValue kind to the matching JSON kind. Absent becomes JSON null, and so does the
// fallback after the switch for any kind not listed.
JsonValue jsonOf(const VorqValue& value) {
  switch (value.kind()) {
    case VorqValue::Kind::absent: return {};
    case VorqValue::Kind::integer: return value.integer();
    case VorqValue::Kind::real: return value.real();
    case VorqValue::Kind::boolean: return value.boolean();
    case VorqValue::Kind::text: return value.text();
  }
  return {};
}

// A missing time becomes null rather than being left out, so the startedAtUtc and createdAtUtc
// keys are always present.
JsonValue isoOrNull(const std::optional<UtcTime>& time) {
  return time ? JsonValue(formatIso8601Utc(*time)) : JsonValue();
}

JsonValue fileJson(const VorqTelemetryFile& file) {
  JsonArray sessions;
  for (const VorqTelemetrySession& session : file.sessions) {
    // The last sample supplies each channel's lastValue; values are indexed like the channels, so
    // channel i reads values[i].
    const VorqTelemetrySample last = session.samples.back();
    JsonArray channels;
    for (std::size_t i = 0; i < session.channels.size(); ++i) {
      const VorqTelemetryChannel& channel = session.channels[i];
      // The names object is filled in the numeric order given by enumNamesInOrder, not in the
      // map's text order.
      JsonValue names{JsonObject{}};
      for (const auto& [index, name] : enumNamesInOrder(channel)) {
        names.add(index, name);
      }
      JsonValue entry{JsonObject{}};
      entry.add("id", channel.id)
          .add("label", channel.label)
          .add("valueType", channel.valueType)
          .add("unit", channel.unit)
          .add("audience", channel.audience)
          .add("enumValues", std::move(names))
          .add("lastValue", jsonOf(last.values[i]));
      channels.push_back(std::move(entry));
    }
    JsonValue entry{JsonObject{}};
    // durationUs is the session's stored duration in microseconds and sampleCount is the number of
    // samples held; the two are reported independently of each other.
    entry.add("id", session.id)
        .add("startedAtUtc", isoOrNull(session.startedAtUtc))
        .add("durationUs", session.duration.count())
        .add("sampleCount", session.samples.size())
        .add("configuration", session.configuration)
        .add("channels", std::move(channels));
    sessions.push_back(std::move(entry));
  }
  JsonValue document{JsonObject{}};
  document.add("fileName", file.fileName)
      .add("formatVersion", file.formatVersion)
      .add("createdAtUtc", isoOrNull(file.createdAtUtc))
      .add("createdByVersion", file.createdByVersion)
      .add("sessions", std::move(sessions));
  return document;
}

// Every text from the file goes through terminalText: it is printed on a terminal.
void printText(std::ostream& out, const VorqTelemetryFile& file) {
  out << "Archivo: " << terminalText(file.fileName) << "\n"
      << "Formato: " << terminalText(file.formatVersion) << "\n"
      << "Creado: " << localDateTimeText(file.createdAtUtc) << "\n"
      << "Creado por: " << terminalText(file.createdByVersion) << "\n"
      << "Sesiones: " << file.sessions.size() << "\n";
  for (std::size_t index = 0; index < file.sessions.size(); ++index) {
    const VorqTelemetrySession& session = file.sessions[index];
    // Sessions are numbered from 1 in the text form; the JSON form carries no index.
    out << "\nSesión " << index + 1 << ": " << terminalText(session.id) << "\n"
        << "  Inicio: " << localDateTimeText(session.startedAtUtc) << "\n"
        << "  Duración: " << durationText(session.duration) << " (" << session.duration.count() << " µs)\n"
        << "  Muestras: " << session.samples.size() << "\n";
    // An empty configuration still gets a line, so the section is always present in the text.
    if (session.configuration.empty()) {
      out << "  Configuración: ninguna\n";
    } else {
      out << "  Configuración:\n";
      for (const JsonMember& member : session.configuration) {
        out << "    " << terminalText(member.key) << " = " << terminalText(textForm(member.value)) << "\n";
      }
    }
    out << "  Canales (id · etiqueta · tipo · unidad · audiencia: último valor):\n";
    const VorqTelemetrySample last = session.samples.back();
    for (std::size_t i = 0; i < session.channels.size(); ++i) {
      const VorqTelemetryChannel& channel = session.channels[i];
      // An absent value prints as a dash; a present one goes through valueText.
      const VorqValue value = last.values[i];
      out << "    " << terminalText(channel.id) << " · " << terminalText(channel.label) << " · "
          << terminalText(channel.valueType) << " · " << terminalText(channel.unit) << " · "
          << terminalText(channel.audience) << ": " << (value.isAbsent() ? "—" : terminalText(valueText(value)));
      // The value's text form doubles as the enum key: an integer value 2 finds the key "2", and
      // its name is added in parentheses. A value with no matching key adds nothing.
      if (const auto name = channel.enumValues.find(valueText(value)); name != channel.enumValues.end()) {
        out << " (" << terminalText(name->second) << ")";
      }
      out << "\n";
      // Channels that have enum names also list every key=name pair on an extra line, in numeric
      // order.
      if (!channel.enumValues.empty()) {
        out << "      valores:";
        for (const auto& [key, name] : enumNamesInOrder(channel)) {
          out << " " << terminalText(key) << "=" << terminalText(name);
        }
        out << "\n";
      }
    }
  }
}

}  // namespace

// The facts of a .vorq file, its sessions and channels, as text or as one JSON document.
int runInfo(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const bool json = reader.flag("--json");
  int exitCode = 0;
  const std::optional<VorqTelemetryFile> file =
      loadVorqFileArgument(reader, "info", "vorq info ARCHIVO [--json]", exitCode);
  // Loading failed: loadVorqFileArgument has already reported it and set exitCode, which is
  // returned unchanged.
  if (!file) {
    return exitCode;
  }
  if (json) {
    std::cout << terminalJson(jsonDocument(fileJson(*file)));
  } else {
    printText(std::cout, *file);
  }
  // Exit 0 only when standard output was flushed successfully; otherwise kExitOutputFailure.
  return flushStandardOutput() ? 0 : kExitOutputFailure;
}

}  // namespace vorq::cli
