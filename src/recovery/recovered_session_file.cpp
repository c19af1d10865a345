/*
 * Passes a recovered session's fields to the telemetry exporter in the order it expects, which
 * turns the journal's content into .vorq bytes.
 */
#include "recovery/recovered_session_file.h"

#include "container/vorq_telemetry_exporter.h"

namespace vorq {

std::vector<std::uint8_t> encodeRecoveredSession(const RecoveredSession& session) {
  return VorqTelemetryExporter::encode(session.configuration, session.identity, session.samples, session.port,
                                       session.sourceType, session.startedAtUtc);
}

}  // namespace vorq
