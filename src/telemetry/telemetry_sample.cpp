/*
 * Builds changed copies of a sample: one with the latest governor or optical report merged in, or
 * one moved to a new time. The original is never modified.
 */
#include "telemetry/telemetry_sample.h"

namespace vorq {

TelemetrySample TelemetrySample::withGovernor(const std::optional<GovernorTelemetry>& governor) const {
  // Device times must match exactly: with no report, or a report from any other instant, the
  // sample comes back unchanged.
  if (!governor || governor->elapsed != elapsed) {
    return *this;
  }
  TelemetrySample merged = *this;
  merged.governorActive = governor->active;
  merged.governorErrorRpm = governor->errorRpm;
  merged.governorCorrectionDshot = governor->correctionDshot;
  merged.governorWorkingDshot = governor->workingDshot;
  merged.governorProportional = governor->proportional;
  merged.governorIntegral = governor->integral;
  merged.governorOutputDshot = governor->outputDshot;
  return merged;
}

TelemetrySample TelemetrySample::withOptical(const std::optional<OpticalTelemetry>& optical) const {
  if (!optical) {
    return *this;
  }
  TelemetrySample merged = *this;
  merged.opticalRawRpm = optical->rawRpm;
  merged.opticalFilteredRpm = optical->filteredRpm;
  // A filtered reading of 0 rpm marks the optical data as invalid.
  merged.opticalValid = optical->filteredRpm > 0;
  merged.opticalPulses = optical->pulses;
  merged.opticalRejectedRearm = optical->rejectedRearm;
  merged.opticalRejectedPeriod = optical->rejectedPeriod;
  return merged;
}

TelemetrySample TelemetrySample::withElapsed(std::chrono::microseconds newElapsed) const {
  TelemetrySample moved = *this;
  moved.elapsed = newElapsed;
  return moved;
}

}  // namespace vorq
