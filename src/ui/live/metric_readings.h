#pragma once

#include <QString>
#include <array>
#include <optional>

#include "dashboard/dashboard_choices.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/governor_telemetry.h"
#include "telemetry/telemetry_sample.h"

// The live values the metric cards show: which cards each audience sees, in their fixed order,
// and how each value is written. A missing record reads as 0.

namespace vorq {

enum class Metric {
  measuredRpm,
  opticalRpm,
  targetRpm,
  commandDshot,
  validFrames,
  governorState,
  governorError,
  governorCorrection,
  workingPoint,
  proportionalTerm,
  integralTerm,
  governorOutput,
};

struct MetricSpec {
  Metric metric;
  const char* objectName;  // the card's fixed identifier
  const char* label;       // UTF-8
  const char* unit;        // UTF-8
  // The least detailed audience that sees the card; every more detailed one sees it too.
  AudienceMode audience;
};

// All twelve, in the order the cards are laid out.
extern const std::array<MetricSpec, 12> kMetricSpecs;

[[nodiscard]] bool isShownFor(const MetricSpec& definition, AudienceMode audience);

// The records the values come from.
struct MetricSources {
  const std::optional<TelemetrySample>& latest;
  const std::optional<FlightConfiguration>& configuration;
  const std::optional<GovernorTelemetry>& governor;
};

[[nodiscard]] QString metricValue(Metric metric, const MetricSources& sources);

// Where the "RPM objetivo" card's number comes from, and where the chart's target curve takes
// its own: the card prefers the timer's programmed target, the curve follows what each sample
// reports, and the two can differ.
[[nodiscard]] QString targetRpmOrigins(const MetricSources& sources);

// The share of valid frames as a percentage with one decimal point ("97.5"). Before any sample
// it reads "0,0": that is how the station has always shown "nothing yet".
[[nodiscard]] QString frameQualityText(const std::optional<TelemetrySample>& latest);

// The line under the live chart: the elapsed time, and for the detailed audiences the CRC
// errors and lost frames before it.
[[nodiscard]] QString chartFooterText(AudienceMode audience, const std::optional<TelemetrySample>& latest);

}  // namespace vorq
