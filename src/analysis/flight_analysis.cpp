/*
 * Computes a session's flight figures in one pass over its rows. SessionPass reads named channels
 * through SessionColumn and tracks the timer's state phases, fault onsets, link counters and
 * timing gaps on every row. Tracking error, throttle, optical agreement, governor effort and the
 * oscillation series are tracked only while the state is steady. The per-row steps run in a fixed
 * order, because the steady checks use the state that _readState has just updated. _finish turns
 * the running sums into optional figures, measures the spool-up, and searches the kept steady
 * errors for a dominant oscillation.
 */
#include "analysis/flight_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/dominant_oscillation.h"
#include "analysis/enum_labels.h"
#include "analysis/order_statistics.h"
#include "analysis/session_columns.h"
#include "analysis/spool_up.h"

namespace vorq {
namespace {

using analysis::SessionColumn;

// Raw indices are compared directly with the columns' whole values. States 3 and 7 count as steady
// flight, 2 as the acceleration phase that can precede a spool-up, and fault reason 0 as no fault.
constexpr std::int64_t kOpenFlight = 3;
constexpr std::int64_t kGovernor = 7;
constexpr std::int64_t kAcceleration = 2;
constexpr std::int64_t kNoFault = 0;
// Shares in percent: `limit * percent / 100` is exact for whole limits and targets.
constexpr double kSaturatedPercent = 97.0;
// A steady series spanning less than 10 s of kept milliseconds is not searched for an oscillation.
constexpr std::int32_t kSmallestOscillationWindowMs = 10'000;

// An absent state is never steady, since nullopt compares unequal to both indices.
bool isSteady(std::optional<std::int64_t> state) {
  return state == kOpenFlight || state == kGovernor;
}

// A running counter's increase over the session; a counter that went down restarted from 0,
// so its new value is what it counted since.
class CounterIncrease {
 public:
  // Absent values are skipped without resetting _last. For example, 10, 15, 3, 7 gives 5 + 3 + 4 =
  // 12, since the drop to 3 is taken as a restart that counted 3.
  void add(std::optional<std::int64_t> value) {
    if (!value) {
      return;
    }
    if (_last) {
      _total += *value >= *_last ? *value - *_last : *value;
    }
    _last = value;
  }
  // Absent when no row carried a value; a single value gives 0.
  [[nodiscard]] std::optional<std::int64_t> total() const {
    return _last ? std::optional<std::int64_t>(_total) : std::nullopt;
  }

 private:
  std::optional<std::int64_t> _last;
  std::int64_t _total = 0;
};

struct Mean {
  double sum = 0.0;
  std::size_t count = 0;
  // Only present values are summed and counted, so value() is absent when none were added.
  void add(std::optional<double> value) {
    if (value) {
      sum += *value;
      ++count;
    }
  }
  [[nodiscard]] std::optional<double> value() const {
    return count == 0 ? std::nullopt : std::optional<double>(sum / static_cast<double>(count));
  }
};

// A missing or non-numeric limit leaves saturation and headroom unset.
std::optional<double> configuredLimit(const JsonObject& configuration) {
  const JsonValue* limit = findMember(configuration, "esc.dshot_limit");
  return limit != nullptr && limit->isNumber() ? std::optional<double>(limit->number()) : std::nullopt;
}

// Absent for an empty whole rather than dividing by zero.
std::optional<double> share(std::size_t part, std::size_t whole) {
  return whole == 0 ? std::nullopt : std::optional<double>(static_cast<double>(part) / static_cast<double>(whole));
}

// Everything read row by row in the single pass over the session.
class SessionPass {
 public:
  SessionPass(const VorqTelemetrySession& session, AnalysisScope scope)
      : _scope(scope),
        _samples(session.samples),
        _target(session, "motor.target_rpm"),
        _measured(session, "motor.measured_rpm"),
        _optical(session, "motor.optical_filtered_rpm"),
        _opticalValid(session, "motor.optical_valid"),
        _command(session, "esc.command_dshot"),
        _validFrames(session, "esc.telemetry_valid_frames"),
        _crcErrors(session, "esc.telemetry_crc_errors"),
        _noResponse(session, "esc.telemetry_no_response"),
        _state(session, "timer.state"),
        _degraded(session, "timer.degraded"),
        _faultReason(session, "timer.fault_reason"),
        _governorActive(session, "governor.active"),
        _governorOutput(session, "governor.output_dshot"),
        _governorProportional(session, "governor.proportional"),
        _governorIntegral(session, "governor.integral"),
        _limit(configuredLimit(session.configuration)) {
    // One allocation each up front; the rows add nothing.
    if (_scope.oscillation) {
      // The oscillation vectors stay empty unless the scope asks for the oscillation.
      _steadyTimesMs.reserve(_samples.size());
      _steadyErrors.reserve(_samples.size());
    }
    // Optical deviations need both channels, so the reservation is skipped when either is missing.
    if (_opticalValid.exists() && _optical.exists()) {
      _opticalDeviations.reserve(_samples.size());
    }
  }

  FlightAnalysis run() {
    for (std::size_t row = 0; row < _samples.size(); ++row) {
      _readTiming(row);
      _readState(row);
      _readFault(row);
      _readLink(row);
      // Read once: every row counts towards the largest command, steady rows also towards the rest.
      const std::optional<double> command = _command.number(row);
      if (command) {
        // value_or seeds the maximum with the first command seen.
        _maxCommand = std::max(_maxCommand.value_or(*command), *command);
      }
      if (isSteady(_currentState)) {
        _readSteady(row, command);
      }
      // Tells _keepForOscillation on the next kept row whether the steady run with errors
      // continued, or is resuming after a break.
      _previousSteadyWithError = isSteady(_currentState) && _lastRowHadError;
    }
    return _finish();
  }

 private:
  // Each step is charged as degraded by the flag of the row that starts it, with a missing flag
  // counting as not degraded.
  void _readTiming(std::size_t row) {
    const std::int64_t at = _samples.elapsed(row).count();
    if (row > 0) {
      const std::int64_t step = at - _previousAtUs;
      _result.link.longestGapUs = std::max(_result.link.longestGapUs, step);
      if (_previousDegraded) {
        _result.degradedUs += step;
      }
    }
    _previousAtUs = at;
    _previousDegraded = _degraded.flag(row).value_or(false);
    // Sequence numbers: the gap is counted between consecutive rows that carry one.
    if (const std::optional<std::int64_t> sequence = _samples.sequence(row)) {
      // For example, sequence 4 then 7 adds 2 gaps. Repeats and decreases add nothing.
      if (_lastSequence && *sequence > *_lastSequence + 1) {
        _sequenceGaps += *sequence - *_lastSequence - 1;
      }
      _lastSequence = sequence;
    }
  }

  // A row without a state keeps the one before it: the timer's state holds until it changes.
  void _readState(std::size_t row) {
    // A missing or unchanged state adds a sample to the current phase. Rows before any state is
    // seen belong to no phase.
    const std::optional<std::int64_t> state = _state.whole(row);
    if (!state || state == _currentState) {
      if (_currentState) {
        ++_result.phases.back().samples;
      }
      return;
    }
    const std::int64_t at = _samples.elapsed(row).count();
    // Closes the previous phase at this row's time. Only the first acceleration run that passes
    // straight into a steady state marks the spool-up rows, from the row acceleration began to the
    // first steady row.
    if (_currentState) {
      _result.phases.back().endUs = at;
      if (_currentState == kAcceleration && isSteady(state) && !_spoolUpRows) {
        _spoolUpRows = {_currentRunStartRow, row};
      }
    }
    analysis::EnumText text = analysis::timerStateText(_state.channel(), *state);
    // The new phase starts and ends here with one sample; its end moves at the next change or in
    // _finish.
    _result.phases.push_back({std::move(text.name), std::move(text.label), at, at, 1});
    _currentState = state;
    _currentRunStartRow = row;
  }

  void _readFault(std::size_t row) {
    const std::optional<std::int64_t> reason = _faultReason.whole(row);
    if (!reason) {
      return;
    }
    // Only a change to a nonzero reason is logged, so a fault held over many rows is logged once.
    // Absent rows leave _lastFault as it was.
    if (*reason != kNoFault && reason != _lastFault) {
      analysis::EnumText text = analysis::faultReasonText(_faultReason.channel(), *reason);
      _result.faults.push_back({_samples.elapsed(row).count(), std::move(text.name), std::move(text.label)});
    }
    _lastFault = reason;
  }

  void _readLink(std::size_t row) {
    _validIncrease.add(_validFrames.whole(row));
    _crcIncrease.add(_crcErrors.whole(row));
    _noResponseIncrease.add(_noResponse.whole(row));
  }

  void _readSteady(std::size_t row, std::optional<double> command) {
    const std::int64_t at = _samples.elapsed(row).count();
    const std::optional<double> target = _target.number(row);
    const std::optional<double> measured = _measured.number(row);
    // Rows lacking target or measured skip the error figures but still count commands, optical
    // deviation and governor effort.
    _lastRowHadError = target && measured;
    if (_lastRowHadError) {
      _readError(at, *target, *measured);
    }
    if (command) {
      _steadyCommands.add(*command);
      // For example, a limit of 2000 gives a threshold of 1940, and a command of 1940 counts as
      // saturated.
      if (_limit && *command >= *_limit * kSaturatedPercent / 100.0) {
        ++_saturated;
      }
    }
    // The deviation is a percentage of target, taken only where the optical flag is true. For
    // example, measured 8080, optical 8000 and target 8000 give 1 %.
    if (measured && target && *target > 0.0 && _opticalValid.flag(row) == true) {
      if (const std::optional<double> optical = _optical.number(row)) {
        _opticalDeviations.push_back(std::abs(*measured - *optical) / *target * 100.0);
      }
    }
    // Rows with no governor flag are left out of the active fraction's denominator.
    if (const std::optional<bool> active = _governorActive.flag(row)) {
      ++_governorKnown;
      if (*active) {
        ++_governorActiveSamples;
        _output.add(_governorOutput.number(row));
        const std::optional<double> proportional = _governorProportional.number(row);
        _absProportional.add(proportional ? std::optional<double>(std::abs(*proportional)) : std::nullopt);
        _integral.add(_governorIntegral.number(row));
      }
    }
  }

  void _readError(std::int64_t at, double target, double measured) {
    const double error = measured - target;
    ++_errorSamples;
    _errorSum += error;
    _errorSquares += error * error;
    // A negative error is droop: maxDroopRpm holds the most negative error seen and
    // maxOverspeedRpm the most positive, each with its time.
    if (error < _tracking.maxDroopRpm) {
      _tracking.maxDroopRpm = error;
      _tracking.maxDroopAtUs = at;
    }
    if (error > _tracking.maxOverspeedRpm) {
      _tracking.maxOverspeedRpm = error;
      _tracking.maxOverspeedAtUs = at;
    }
    if (target > 0.0) {
      ++_withTarget;
      // For a target of 8000, within 1 % allows |error| ≤ 80 and within 2 % allows |error| ≤ 160.
      // Rows with a target of zero or below are counted in neither.
      if (std::abs(error) <= target / 100.0) {
        ++_within1;
      }
      if (std::abs(error) <= target * 2.0 / 100.0) {
        ++_within2;
      }
      const double ratio = measured / target;
      _minRatio = std::min(_minRatio, ratio);
      _maxRatio = std::max(_maxRatio, ratio);
    }
    if (_scope.oscillation) {
      _keepForOscillation(at, error);
    }
  }

  void _keepForOscillation(std::int64_t at, double error) {
    // The oscillation's time axis runs only through steady flight: a stretch outside it (a
    // final warning between two governed runs, say) is left out rather than bridged, so the
    // runs join end to end.
    // Kept compact, as whole milliseconds (the timer's own resolution) and single-precision
    // errors: a long flight's steady samples are millions, and writing them out is most of the
    // analysis' time. Steady flight beyond 24 days, past what the milliseconds hold, is left
    // out of the oscillation.
    if (_steadyTimesMs.empty()) {
      // The first kept sample sets time zero.
      _steadyOffsetUs = at;
    } else if (!_previousSteadyWithError) {
      // After a break, the offset grows by the time skipped, so the resumed sample gets the same
      // millisecond as the last kept one. For example, last kept at 5 000 000 µs and resumed at 9
      // 000 000 µs grows the offset by 4 000 000.
      _steadyOffsetUs += at - _lastSteadyUs;
    }
    _lastSteadyUs = at;
    // Integer division drops the sub-millisecond part.
    const std::int64_t steadyMs = (at - _steadyOffsetUs) / 1000;
    if (steadyMs <= std::numeric_limits<std::int32_t>::max()) {
      _steadyTimesMs.push_back(static_cast<std::int32_t>(steadyMs));
      _steadyErrors.push_back(static_cast<float>(error));
    }
  }

  FlightAnalysis _finish() {
    if (!_result.phases.empty()) {
      // The last phase ends at the final row's time; a non-empty phase list means at least one row
      // exists.
      _result.phases.back().endUs = _samples.back().elapsed.count();
    }
    if (_errorSamples > 0) {
      const auto count = static_cast<double>(_errorSamples);
      _tracking.samples = _errorSamples;
      _tracking.meanErrorRpm = _errorSum / count;
      // The RMS is taken about zero, not about the mean error.
      _tracking.rmsErrorRpm = std::sqrt(_errorSquares / count);
      _tracking.within1Percent = share(_within1, _withTarget);
      _tracking.within2Percent = share(_within2, _withTarget);
      if (_withTarget > 0) {
        _tracking.minRatio = _minRatio;
        _tracking.maxRatio = _maxRatio;
      }
      _result.tracking = _tracking;
    }
    if (_spoolUpRows) {
      _result.spoolUp =
          analysis::measureSpoolUp(_samples, _target, _measured, _spoolUpRows->first, _spoolUpRows->second);
    }
    _finishThrottle();
    _result.link.validFrames = _validIncrease.total();
    _result.link.crcErrors = _crcIncrease.total();
    _result.link.noResponse = _noResponseIncrease.total();
    if (_result.link.validFrames && _result.link.crcErrors && _result.link.noResponse) {
      const auto failed = static_cast<double>(*_result.link.crcErrors + *_result.link.noResponse);
      const double all = failed + static_cast<double>(*_result.link.validFrames);
      // The rate needs all three counters. For example, 990 valid, 6 CRC errors and 4 no-responses
      // give 10 / 1000 = 1 %.
      _result.link.errorRate = all > 0.0 ? failed / all : 0.0;
    }
    if (_lastSequence) {
      _result.link.sequenceGaps = _sequenceGaps;
    }
    if (!_opticalDeviations.empty()) {
      const double middle = *analysis::median(_opticalDeviations);
      _result.optical =
          OpticalFigures{.samples = _opticalDeviations.size(),
                         .medianDeviationPercent = middle,
                         .p95DeviationPercent = *analysis::nearestRankPercentile(_opticalDeviations, 95.0),
                         .agrees = middle <= kOpticalAgreementPercent};
    }
    if (_governorActiveSamples > 0) {
      // A positive active count implies a nonzero known count, so this share is present.
      _result.governor = GovernorFigures{.activeFraction = *share(_governorActiveSamples, _governorKnown),
                                         .meanOutputDshot = _output.value(),
                                         .meanAbsProportional = _absProportional.value(),
                                         .meanIntegral = _integral.value()};
    }
    if (_scope.oscillation && !_steadyTimesMs.empty() &&
        _steadyTimesMs.back() - _steadyTimesMs.front() >= kSmallestOscillationWindowMs) {
      if (const auto found = analysis::dominantOscillation(_steadyTimesMs, _steadyErrors)) {
        _result.oscillation = OscillationFigures{.frequencyHz = found->frequencyHz, .amplitudeRpm = found->amplitude};
      }
    }
    // _result is moved out, so each pass yields its figures once.
    return std::move(_result);
  }

  void _finishThrottle() {
    ThrottleFigures& throttle = _result.throttle;
    throttle.limitDshot = _limit;
    throttle.maxCommandDshot = _maxCommand;
    // The 95th percentile covers steady rows only, while the maximum covers every row.
    throttle.p95CommandDshot = _steadyCommands.nearestRank(95.0);
    if (_limit) {
      throttle.saturatedFraction = share(_saturated, _steadyCommands.count());
      if (throttle.p95CommandDshot) {
        // For example, a limit of 2000 and a 95th percentile of 1850 give 150; this goes negative
        // when the commands pass the limit.
        throttle.headroomDshot = *_limit - *throttle.p95CommandDshot;
      }
    }
  }

  AnalysisScope _scope;
  // Held by reference, so the session must outlive the pass.
  const VorqSampleTable& _samples;
  SessionColumn _target;
  SessionColumn _measured;
  SessionColumn _optical;
  SessionColumn _opticalValid;
  SessionColumn _command;
  SessionColumn _validFrames;
  SessionColumn _crcErrors;
  SessionColumn _noResponse;
  SessionColumn _state;
  SessionColumn _degraded;
  SessionColumn _faultReason;
  SessionColumn _governorActive;
  SessionColumn _governorOutput;
  SessionColumn _governorProportional;
  SessionColumn _governorIntegral;
  std::optional<double> _limit;

  FlightAnalysis _result;

  std::int64_t _previousAtUs = 0;
  bool _previousDegraded = false;
  std::optional<std::int64_t> _lastSequence;
  std::int64_t _sequenceGaps = 0;

  std::optional<std::int64_t> _currentState;
  std::size_t _currentRunStartRow = 0;
  // The first and last row of the spool-up: the acceleration run's start and the first steady row
  // after it.
  std::optional<std::pair<std::size_t, std::size_t>> _spoolUpRows;
  std::optional<std::int64_t> _lastFault;

  CounterIncrease _validIncrease;
  CounterIncrease _crcIncrease;
  CounterIncrease _noResponseIncrease;

  std::optional<double> _maxCommand;
  analysis::PercentileCounter _steadyCommands;
  std::size_t _saturated = 0;

  TrackingFigures _tracking;
  std::size_t _errorSamples = 0;
  double _errorSum = 0.0;
  double _errorSquares = 0.0;
  std::size_t _withTarget = 0;
  std::size_t _within1 = 0;
  std::size_t _within2 = 0;
  double _minRatio = std::numeric_limits<double>::infinity();
  double _maxRatio = -std::numeric_limits<double>::infinity();

  bool _lastRowHadError = false;
  bool _previousSteadyWithError = false;
  // Time dropped from the steady axis so far, in microseconds; subtracting it joins the separate
  // steady runs end to end.
  std::int64_t _steadyOffsetUs = 0;
  std::int64_t _lastSteadyUs = 0;
  std::vector<std::int32_t> _steadyTimesMs;
  std::vector<float> _steadyErrors;

  std::vector<double> _opticalDeviations;

  std::size_t _governorKnown = 0;
  std::size_t _governorActiveSamples = 0;
  Mean _output;
  Mean _absProportional;
  Mean _integral;
};

}  // namespace

// The pass is a temporary, so the session only needs to live for this call.
FlightAnalysis analyseSession(const VorqTelemetrySession& session, AnalysisScope scope) {
  return SessionPass(session, scope).run();
}

}  // namespace vorq
