/*
 * Measures a spool-up in one forward pass from the start row. It records when the measured RPM
 * first passes 10 % and then 90 % of the steady target, and the peak within 3 s of reaching 90 %.
 * It also records when the RPM first stays within 2 % of each row's target for 1 s. The loop stops
 * once settling is known and the overshoot window has passed.
 */
#include "analysis/spool_up.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorq::analysis {
namespace {

// Shares of the target in percent: `target * percent / 100` is exact for whole targets, where
// `target * 0.9` need not be.
constexpr double kRiseFromPercent = 10.0;
constexpr double kRiseToPercent = 90.0;
constexpr std::int64_t kOvershootWindowUs = 3'000'000;
constexpr double kSettledBandPercent = 2.0;
constexpr std::int64_t kSettledForUs = 1'000'000;

bool withinBand(std::optional<double> measured, std::optional<double> target) {
  return measured && target && *target > 0.0 && std::abs(*measured - *target) <= *target * kSettledBandPercent / 100.0;
}

}  // namespace

std::optional<SpoolUpFigures> measureSpoolUp(const VorqSampleTable& samples, const SessionColumn& target,
                                             const SessionColumn& measured, std::size_t startRow,
                                             std::size_t firstSteadyRow) {
  const std::optional<double> steadyTarget = target.number(firstSteadyRow);
  if (!steadyTarget || !(*steadyTarget > 0.0)) {
    return std::nullopt;
  }
  SpoolUpFigures figures;
  figures.startUs = samples.elapsed(startRow).count();
  figures.targetRpm = *steadyTarget;
  // risingAt is always set by the time reachedAt is, because 90 % of a positive target is above 10
  // %, so reading it for the rise time holds.
  std::optional<std::int64_t> risingAt;
  std::optional<std::int64_t> reachedAt;
  double peak = 0.0;
  // Whether the samples are in an unbroken run within the band, and since when.
  bool inBand = false;
  std::int64_t bandSince = 0;
  for (std::size_t row = startRow; row < samples.size(); ++row) {
    const std::int64_t at = samples.elapsed(row).count();
    const std::optional<double> rpm = measured.number(row);
    if (rpm && !risingAt && *rpm >= *steadyTarget * kRiseFromPercent / 100.0) {
      risingAt = at;
    }
    if (rpm && !reachedAt && *rpm >= *steadyTarget * kRiseToPercent / 100.0) {
      reachedAt = at;
      figures.riseTimeUs = at - *risingAt;
    }
    if (reachedAt && at <= *reachedAt + kOvershootWindowUs && rpm) {
      peak = std::max(peak, *rpm);
    }
    if (!figures.settlingTimeUs) {
      // The band follows each row's own target, not the steady one; a missing sample or target
      // ends the run.
      if (!withinBand(rpm, target.number(row))) {
        inBand = false;
      } else if (!inBand) {
        inBand = true;
        bandSince = at;
      }
      if (inBand && at - bandSince >= kSettledForUs) {
        // Example: start at 2.0 s, band entered at 2.4 s and held until 3.4 s gives a settling
        // time of 0.4 s.
        figures.settlingTimeUs = bandSince - figures.startUs;
      }
    }
    if (figures.settlingTimeUs && reachedAt && at > *reachedAt + kOvershootWindowUs) {
      break;
    }
  }
  if (reachedAt) {
    // Example: a target of 10000 and a peak of 10300 give 3 %; a peak below the target gives 0.
    figures.overshootPercent = std::max(0.0, peak - *steadyTarget) / *steadyTarget * 100.0;
  }
  return figures;
}

}  // namespace vorq::analysis
