/*
 * Builds the JSON report of one analysed flight as a single object, one key per section of the
 * analysis. Each helper turns one figures struct into an object with its keys in a fixed order;
 * sections the analysis may lack (tracking, spool-up, optical, governor, oscillation) become JSON
 * null as a whole, while throttle and link are always objects whose missing fields are null.
 * Phases and faults are arrays, empty when there are none. orNull is the shared step that maps an
 * absent optional value to null.
 */
#include "cli/flight_report_json.h"

namespace vorq::cli {
namespace {

template <typename T>
JsonValue orNull(const std::optional<T>& value) {
  return value ? JsonValue(*value) : JsonValue();
}

JsonValue phasesJson(const std::vector<FlightPhase>& phases) {
  JsonArray array;
  // One object per phase, kept in the analysis's order.
  for (const FlightPhase& phase : phases) {
    JsonValue entry{JsonObject{}};
    entry.add("state", phase.state)
        .add("label", phase.label)
        .add("startUs", phase.startUs)
        .add("endUs", phase.endUs)
        .add("samples", phase.samples);
    array.push_back(std::move(entry));
  }
  return array;
}

JsonValue trackingJson(const std::optional<TrackingFigures>& tracking) {
  // A missing section returns the default value, so the key is still written, with null.
  if (!tracking) {
    return {};
  }
  JsonValue entry{JsonObject{}};
  entry.add("samples", tracking->samples)
      .add("meanErrorRpm", tracking->meanErrorRpm)
      .add("rmsErrorRpm", tracking->rmsErrorRpm)
      .add("maxDroopRpm", tracking->maxDroopRpm)
      .add("maxDroopAtUs", orNull(tracking->maxDroopAtUs))
      .add("maxOverspeedRpm", tracking->maxOverspeedRpm)
      .add("maxOverspeedAtUs", orNull(tracking->maxOverspeedAtUs))
      .add("within1Percent", orNull(tracking->within1Percent))
      .add("within2Percent", orNull(tracking->within2Percent))
      .add("minRatio", orNull(tracking->minRatio))
      .add("maxRatio", orNull(tracking->maxRatio));
  return entry;
}

JsonValue spoolUpJson(const std::optional<SpoolUpFigures>& spoolUp) {
  if (!spoolUp) {
    return {};
  }
  JsonValue entry{JsonObject{}};
  entry.add("startUs", spoolUp->startUs)
      .add("targetRpm", spoolUp->targetRpm)
      .add("riseTimeUs", orNull(spoolUp->riseTimeUs))
      .add("overshootPercent", orNull(spoolUp->overshootPercent))
      .add("settlingTimeUs", orNull(spoolUp->settlingTimeUs));
  return entry;
}

JsonValue throttleJson(const ThrottleFigures& throttle) {
  JsonValue entry{JsonObject{}};
  // Always an object, even when every figure inside is absent.
  entry.add("limitDshot", orNull(throttle.limitDshot))
      .add("maxCommandDshot", orNull(throttle.maxCommandDshot))
      .add("p95CommandDshot", orNull(throttle.p95CommandDshot))
      .add("saturatedFraction", orNull(throttle.saturatedFraction))
      .add("headroomDshot", orNull(throttle.headroomDshot));
  return entry;
}

JsonValue linkJson(const LinkFigures& link) {
  JsonValue entry{JsonObject{}};
  entry.add("validFrames", orNull(link.validFrames))
      .add("crcErrors", orNull(link.crcErrors))
      .add("noResponse", orNull(link.noResponse))
      .add("errorRate", orNull(link.errorRate))
      .add("sequenceGaps", orNull(link.sequenceGaps))
      .add("longestGapUs", link.longestGapUs);
  return entry;
}

JsonValue opticalJson(const std::optional<OpticalFigures>& optical) {
  if (!optical) {
    return {};
  }
  JsonValue entry{JsonObject{}};
  // The optical section's four figures are all required once the section exists; only the section
  // itself can be null.
  entry.add("samples", optical->samples)
      .add("medianDeviationPercent", optical->medianDeviationPercent)
      .add("p95DeviationPercent", optical->p95DeviationPercent)
      .add("agrees", optical->agrees);
  return entry;
}

JsonValue faultsJson(const std::vector<FaultEvent>& faults) {
  JsonArray array;
  // Faults go out in the order the analysis lists them.
  for (const FaultEvent& fault : faults) {
    JsonValue entry{JsonObject{}};
    entry.add("atUs", fault.atUs).add("reason", fault.reason).add("label", fault.label);
    array.push_back(std::move(entry));
  }
  return array;
}

JsonValue governorJson(const std::optional<GovernorFigures>& governor) {
  if (!governor) {
    return {};
  }
  JsonValue entry{JsonObject{}};
  entry.add("activeFraction", governor->activeFraction)
      .add("meanOutputDshot", orNull(governor->meanOutputDshot))
      .add("meanAbsProportional", orNull(governor->meanAbsProportional))
      .add("meanIntegral", orNull(governor->meanIntegral));
  return entry;
}

JsonValue oscillationJson(const std::optional<OscillationFigures>& oscillation) {
  if (!oscillation) {
    return {};
  }
  JsonValue entry{JsonObject{}};
  // Both oscillation figures are plain values, present whenever the section is.
  entry.add("frequencyHz", oscillation->frequencyHz).add("amplitudeRpm", oscillation->amplitudeRpm);
  return entry;
}

}  // namespace

JsonValue flightReportJson(const VorqTelemetrySession& session, const FlightAnalysis& analysis) {
  JsonValue entry{JsonObject{}};
  // The id, duration and sample count come from the session itself; everything after them comes
  // from the analysis.
  entry.add("id", session.id)
      .add("durationUs", session.duration.count())
      .add("samples", session.samples.size())
      .add("phases", phasesJson(analysis.phases))
      .add("tracking", trackingJson(analysis.tracking))
      .add("spoolUp", spoolUpJson(analysis.spoolUp))
      .add("throttle", throttleJson(analysis.throttle))
      .add("link", linkJson(analysis.link))
      .add("optical", opticalJson(analysis.optical))
      .add("faults", faultsJson(analysis.faults))
      .add("degradedUs", analysis.degradedUs)
      .add("governor", governorJson(analysis.governor))
      .add("oscillation", oscillationJson(analysis.oscillation));
  return entry;
}

}  // namespace vorq::cli
