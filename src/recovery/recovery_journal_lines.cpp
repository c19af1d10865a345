/*
 * Writes journal lines as compact JSON built by hand. Object members and array cells are each
 * followed by a comma, and the last comma is then overwritten with the closing brace or bracket.
 * Every function ends its line with a line feed, which is what the reader splits on; a final line
 * without one is read as cut by a crash. The order of the sample cells and of the enumeration
 * indices must stay the same as the reader's, which reads cells by position.
 */
#include "recovery/recovery_journal_lines.h"

#include "container/iso8601.h"
#include "container/json_text.h"

namespace vorq::journal {
namespace {

void appendMember(std::string& out, std::string_view key) {
  // Writes only the quoted key and the colon; the caller appends the value.
  json::appendString(out, key);
  out.push_back(':');
}

void appendIntegerMember(std::string& out, std::string_view key, std::int64_t value) {
  appendMember(out, key);
  json::appendInteger(out, value);
  out.push_back(',');
}

void appendTextMember(std::string& out, std::string_view key, std::string_view value) {
  appendMember(out, key);
  json::appendString(out, value);
  out.push_back(',');
}

// Replaces the comma after the last member with the closing brace.
void closeObject(std::string& out) {
  // Overwrites the last character whatever it is, so at least one member must have been appended
  // first.
  out.back() = '}';
}

void appendCell(std::string& out, std::int64_t value) {
  json::appendInteger(out, value);
  out.push_back(',');
}

void appendCell(std::string& out, double value) {
  json::appendReal(out, value);
  out.push_back(',');
}

}  // namespace

void appendHeader(std::string& out, UtcTime startedAtUtc, std::string_view sourceType,
                  const std::optional<std::string>& port) {
  // The header closes itself, because `port` is written last without a trailing comma.
  out.push_back('{');
  appendTextMember(out, "format", kFormatName);
  appendIntegerMember(out, "version", kVersion);
  appendTextMember(out, "startedAtUtc", formatIso8601Utc(startedAtUtc));
  appendTextMember(out, "sourceType", sourceType);
  appendMember(out, "port");
  if (port) {
    json::appendString(out, *port);
  } else {
    // An absent port is written as JSON null, which the reader turns back into an empty optional.
    out += "null";
  }
  out += "}\n";
}

void appendIdentity(std::string& out, const DeviceIdentity& identity) {
  // A one-key wrapper object: the reader tells identity lines from configuration lines by this
  // key.
  out += R"({"identity":{)";
  appendIntegerMember(out, "hardwareId", identity.hardwareId);
  appendIntegerMember(out, "modelCode", identity.modelCode);
  appendTextMember(out, "advertisedName", identity.advertisedName);
  appendTextMember(out, "firmwareVersion", identity.firmwareVersion);
  appendIntegerMember(out, "telemetryProtocolVersion", identity.telemetryProtocolVersion);
  closeObject(out);
  out += "}\n";
}

void appendConfiguration(std::string& out, const FlightConfiguration& configuration) {
  out += R"({"configuration":{)";
  appendIntegerMember(out, "flightDelayS", configuration.flightDelayS);
  appendIntegerMember(out, "flightDurationS", configuration.flightDurationS);
  appendIntegerMember(out, "motorTargetRpm", configuration.motorTargetRpm);
  appendIntegerMember(out, "motorKvRpmPerV", configuration.motorKvRpmPerV);
  appendIntegerMember(out, "motorPoles", configuration.motorPoles);
  appendIntegerMember(out, "batteryCells", configuration.batteryCells);
  // Stored as the index from `indexOf`; the reader maps it back through its table, so the order of
  // that table fixes what each number means.
  appendIntegerMember(out, "rampProfile", static_cast<std::int64_t>(indexOf(configuration.rampProfile)));
  appendIntegerMember(out, "escDshotLimit", configuration.escDshotLimit);
  // Written as 0 or 1; the reader rejects any other value.
  appendIntegerMember(out, "diagnosticsLabMode", configuration.diagnosticsLabMode ? 1 : 0);
  appendIntegerMember(out, "diagnosticsLabFlags", configuration.diagnosticsLabFlags);
  closeObject(out);
  out += "}\n";
}

// The fields in declaration order; enumerations by index and booleans as 0 or 1, so that a row
// is numbers only and reads back exactly (reals in their shortest round-trip form).
void appendSample(std::string& out, const TelemetrySample& sample) {
  out.push_back('[');
  // The duration is written as its tick count; the reader rebuilds it as microseconds.
  appendCell(out, sample.elapsed.count());
  if (sample.sequence) {
    appendCell(out, *sample.sequence);
  } else {
    // An absent sequence still takes its cell, as null, so every row keeps its 24 positions.
    out += "null,";
  }
  appendCell(out, sample.targetRpm);
  appendCell(out, sample.measuredRpm);
  appendCell(out, sample.commandDshot);
  appendCell(out, sample.telemetryValidFrames);
  appendCell(out, sample.telemetryCrcErrors);
  appendCell(out, sample.telemetryNoResponse);
  appendCell(out, static_cast<std::int64_t>(indexOf(sample.state)));
  appendCell(out, std::int64_t{sample.degraded ? 1 : 0});
  appendCell(out, std::int64_t{sample.governorActive ? 1 : 0});
  appendCell(out, sample.governorErrorRpm);
  appendCell(out, sample.governorCorrectionDshot);
  appendCell(out, sample.governorWorkingDshot);
  appendCell(out, sample.governorProportional);
  appendCell(out, sample.governorIntegral);
  appendCell(out, sample.governorOutputDshot);
  appendCell(out, static_cast<std::int64_t>(indexOf(sample.faultReason)));
  appendCell(out, sample.opticalRawRpm);
  appendCell(out, sample.opticalFilteredRpm);
  appendCell(out, std::int64_t{sample.opticalValid ? 1 : 0});
  appendCell(out, sample.opticalPulses);
  appendCell(out, sample.opticalRejectedRearm);
  appendCell(out, sample.opticalRejectedPeriod);
  // Each row has 24 cells, so the last character is always a comma, and it becomes the closing
  // bracket.
  out.back() = ']';
  out.push_back('\n');
}

}  // namespace vorq::journal
