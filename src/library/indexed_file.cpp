/*
 * Turns one recording on disk into what the library index keeps of it. indexVorqFile reads the
 * file whole within the format's size limit, hashes those same bytes, decodes them and runs the
 * analysis once per session, then copies the headline figures into an IndexedSession. Every
 * failure along the way ends up as a Spanish reason in IndexedFile::problem instead of an
 * exception, and a file with a problem carries no sessions.
 */
#include "library/indexed_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>

#include "analysis/flight_analysis.h"
#include "container/json_writer.h"
#include "container/path_text.h"
#include "container/sha256.h"
#include "container/vorq_format.h"
#include "container/vorq_telemetry_reader.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;

// The whole file, or absent (with the Spanish reason) when it cannot be read or is larger than
// any valid recording: one byte past the limit is enough for the reader to refuse it.
std::optional<std::vector<std::uint8_t>> readBounded(const fs::path& path, std::int64_t size, std::string& problem) {
  // The cap is the format's limit plus one. A file larger than any valid recording still yields an
  // over-long buffer, which the reader then refuses, instead of being cut down to a size it would
  // accept.
  constexpr std::size_t kMostBytes = format::kMaxFileBytes + 1;
  // Cleared first so that the reason chosen below reflects this open and not some earlier failure
  // on the thread.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "No se pudo leer el archivo: " + std::string(errno == EACCES   ? "permiso denegado"
                                                           : errno == ENOENT ? "el archivo no existe"
                                                                             : "error de lectura");
    return std::nullopt;
  }
  // The buffer is sized from the caller's stat, clamped to zero below and to the cap above. A size
  // of -1 reads nothing, and a size of 3 GB reads at most the cap.
  std::vector<std::uint8_t> bytes(std::min(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), kMostBytes));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    problem = "No se pudo leer el archivo: error de lectura";
    return std::nullopt;
  }
  // Trimmed to what was actually read, so a file that shrank since it was listed is hashed and
  // decoded at its real length. A short read sets eof rather than bad, so it is no error here.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Only a text member with at least one character counts; empty text is treated as absent.
const JsonValue* textMember(const JsonObject& object, std::string_view key) {
  const JsonValue* value = findMember(object, key);
  return value != nullptr && value->isText() && !value->text().empty() ? value : nullptr;
}

// From the session's own metadata: the name the device advertised, or its model when it named
// one; empty for a device that never identified itself.
std::string deviceName(const JsonObject& device) {
  if (const JsonValue* name = textMember(device, "advertisedName")) {
    return name->text();
  }
  const JsonValue* model = textMember(device, "model");
  // A model of "unknown" counts as no identification, so the name stays empty.
  return model != nullptr && model->text() != "unknown" ? model->text() : std::string();
}

std::optional<double> configuredTargetRpm(const JsonObject& configuration) {
  const JsonValue* target = findMember(configuration, "motor.target_rpm");
  return target != nullptr && target->isNumber() ? std::optional(target->number()) : std::nullopt;
}

IndexedSession indexedSession(const VorqTelemetrySession& session) {
  // The index keeps no oscillation: leaving it out saves about half of the analysis.
  const FlightAnalysis analysis = analyseSession(session, {.oscillation = false});
  IndexedSession indexed;
  indexed.sessionId = session.id;
  // Left absent when the session has no start time.
  if (session.startedAtUtc) {
    indexed.startedAtUs = session.startedAtUtc->time_since_epoch().count();
  }
  indexed.durationUs = session.duration.count();
  indexed.samples = static_cast<std::int64_t>(session.samples.size());
  indexed.deviceName = deviceName(session.device);
  if (const JsonValue* firmware = textMember(session.device, "firmwareVersion")) {
    indexed.firmware = firmware->text();
  }
  indexed.configurationJson = compactJson(JsonValue(session.configuration));
  indexed.targetRpm = configuredTargetRpm(session.configuration);
  if (analysis.tracking) {
    indexed.rmsErrorRpm = analysis.tracking->rmsErrorRpm;
    indexed.within2Percent = analysis.tracking->within2Percent;
    indexed.worstDroopRpm = analysis.tracking->maxDroopRpm;
  }
  if (analysis.spoolUp) {
    indexed.settlingUs = analysis.spoolUp->settlingTimeUs;
  }
  indexed.saturatedFraction = analysis.throttle.saturatedFraction;
  indexed.linkErrorRate = analysis.link.errorRate;
  if (analysis.optical) {
    indexed.opticalAgrees = analysis.optical->agrees;
  }
  // Each label is kept once, in the order it first appeared: faults A, B, A give [A, B].
  for (const FaultEvent& fault : analysis.faults) {
    if (std::find(indexed.faults.begin(), indexed.faults.end(), fault.label) == indexed.faults.end()) {
      indexed.faults.push_back(fault.label);
    }
  }
  return indexed;
}

}  // namespace

IndexedFile indexVorqFile(const fs::path& path, std::int64_t size, std::int64_t modifiedNs) {
  // problem stays empty unless some step below fails.
  IndexedFile indexed{
      .path = path, .size = size, .modifiedNs = modifiedNs, .sha256 = {}, .problem = {}, .sessions = {}};
  try {
    std::string problem;
    const std::optional<std::vector<std::uint8_t>> bytes = readBounded(path, size, problem);
    if (!bytes) {
      indexed.problem = problem;
      return indexed;
    }
    // The hash covers exactly the bytes that are decoded next.
    indexed.sha256 = sha256Hex(*bytes);
    const VorqTelemetryFile file = VorqTelemetryReader::decode(*bytes, utf8Text(path.filename()));
    for (const VorqTelemetrySession& session : file.sessions) {
      indexed.sessions.push_back(indexedSession(session));
    }
  } catch (const VorqFormatError& error) {
    indexed.problem = std::string("Archivo Vorq no válido: ") + error.what();
  } catch (const std::bad_alloc&) {
    indexed.problem = "No hay memoria suficiente para leer el archivo";
  } catch (const std::exception& error) {
    indexed.problem = std::string("No se pudo abrir el archivo Vorq: ") + error.what();
  }
  // A failure while analysing a later session drops the sessions already built, so the file is
  // stored either whole or as a problem. The hash, when it was computed, is kept.
  if (indexed.problem) {
    indexed.sessions.clear();
  }
  return indexed;
}

}  // namespace vorq
