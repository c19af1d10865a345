#pragma once

#include <optional>
#include <vector>

#include "container/vorq_telemetry_file.h"
#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/governor_telemetry.h"
#include "telemetry/telemetry_sample.h"

namespace vorq {

// A saved session turned back into the records a live source delivers, so that it can be played
// through the live workspace: who recorded it, its flight programme, and its rows as samples.
struct ReplayRecording {
  // Absent when the file names no device (a session recorded before any identity arrived).
  std::optional<DeviceIdentity> identity;
  // Absent when the saved configuration is empty.
  std::optional<FlightConfiguration> configuration;
  // Session-relative, in file order; `elapsed` never decreases.
  std::vector<TelemetrySample> samples;
};

// Channels are found by id, so a file with its channels in another order or with channels of
// its own replays the same. A channel the session lacks, or a value of another kind, gives the
// field's zero; an enumeration index out of range gives its first value.
ReplayRecording replayRecording(const VorqTelemetrySession& session);

// The governor report a recorded sample carries, stamped with the sample's time: handed to the
// controller just before the sample, it merges back into exactly those values.
GovernorTelemetry governorReportOf(const TelemetrySample& sample);

}  // namespace vorq
