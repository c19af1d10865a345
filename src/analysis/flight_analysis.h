#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "container/vorq_telemetry_file.h"

namespace vorq {

// How well the governor held the RPM through one recorded session, and why not. Times are
// microseconds of the session's `elapsed`. Every figure whose channels are missing, or that
// has nothing to be computed over, is absent rather than a made-up 0.
//
// "Steady" samples are those whose timer state is open flight (3) or governor (7); the error
// of a sample is its measured minus its target RPM. Samples with a target of 0 never count in
// a percentage or a ratio.

// A maximal run of samples with the same timer state.
struct FlightPhase {
  // The stored value name (`acceleration`), or the index's text when the file names none.
  std::string state;
  // The Spanish label ("ACELERACIÓN"), or the index's text for a state this station does not know.
  std::string label;
  std::int64_t startUs = 0;
  // The first sample of the next run; the session's last sample for the last run.
  std::int64_t endUs = 0;
  std::size_t samples = 0;
};

struct TrackingFigures {
  std::size_t samples = 0;
  double meanErrorRpm = 0.0;
  double rmsErrorRpm = 0.0;
  // The most negative error, or 0 (and no time) when the motor never ran below its target.
  double maxDroopRpm = 0.0;
  std::optional<std::int64_t> maxDroopAtUs;
  // The largest positive error, or 0 (and no time) when it never ran above.
  double maxOverspeedRpm = 0.0;
  std::optional<std::int64_t> maxOverspeedAtUs;
  // Fractions 0..1 of the steady samples with a target; absent when none has one.
  std::optional<double> within1Percent;
  std::optional<double> within2Percent;
  // Measured ÷ target: the timer faults below 0.75 and above 1.25.
  std::optional<double> minRatio;
  std::optional<double> maxRatio;
};

struct SpoolUpFigures {
  std::int64_t startUs = 0;
  double targetRpm = 0.0;
  // From the first sample at 10 % of the target to the first at 90 %.
  std::optional<std::int64_t> riseTimeUs;
  // The peak in the 3 s after reaching 90 %, above the target, in percent of it.
  std::optional<double> overshootPercent;
  // From the start until the RPM stays within ± 2 % of its target for a whole second.
  std::optional<std::int64_t> settlingTimeUs;
};

struct ThrottleFigures {
  std::optional<double> limitDshot;
  std::optional<double> maxCommandDshot;
  std::optional<double> p95CommandDshot;
  std::optional<double> saturatedFraction;
  std::optional<double> headroomDshot;
};

struct LinkFigures {
  // Increases of the running counters over the session; a counter that went down restarted.
  std::optional<std::int64_t> validFrames;
  std::optional<std::int64_t> crcErrors;
  std::optional<std::int64_t> noResponse;
  std::optional<double> errorRate;
  // Absent when no sample carries a sequence number.
  std::optional<std::int64_t> sequenceGaps;
  std::int64_t longestGapUs = 0;
};

struct OpticalFigures {
  std::size_t samples = 0;
  double medianDeviationPercent = 0.0;
  double p95DeviationPercent = 0.0;
  bool agrees = false;
};

struct FaultEvent {
  std::int64_t atUs = 0;
  std::string reason;
  std::string label;
};

struct GovernorFigures {
  double activeFraction = 0.0;
  // Means over the steady samples where the governor was active.
  std::optional<double> meanOutputDshot;
  std::optional<double> meanAbsProportional;
  std::optional<double> meanIntegral;
};

struct OscillationFigures {
  double frequencyHz = 0.0;
  double amplitudeRpm = 0.0;
};

struct FlightAnalysis {
  std::vector<FlightPhase> phases;
  std::optional<TrackingFigures> tracking;
  std::optional<SpoolUpFigures> spoolUp;
  ThrottleFigures throttle;
  LinkFigures link;
  std::optional<OpticalFigures> optical;
  std::vector<FaultEvent> faults;
  std::int64_t degradedUs = 0;
  std::optional<GovernorFigures> governor;
  // Also absent when the analysis was asked to leave it out.
  std::optional<OscillationFigures> oscillation;
};

// The optical RPM agrees with the ESC's when the median deviation is at most this, in percent.
inline constexpr double kOpticalAgreementPercent = 2.0;

// Which of the costlier figures to compute; every other figure always is.
struct AnalysisScope {
  // The dominant oscillation of the steady error: about half the analysis of a long flight,
  // and a figure the flight library does not keep.
  bool oscillation = true;
};

FlightAnalysis analyseSession(const VorqTelemetrySession& session, AnalysisScope scope = {});

}  // namespace vorq
