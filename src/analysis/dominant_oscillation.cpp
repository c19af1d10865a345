#include "analysis/dominant_oscillation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

#include "analysis/order_statistics.h"

// Uneven spacing: the samples are first resampled by linear interpolation onto a uniform grid
// whose step is the median step between samples (so a few late or lost samples do not change
// it). The strongest component is found on the zero-padded spectrum of that grid, and its
// frequency is then refined by fitting a sine (with its own offset) by least squares at
// frequencies around that peak; the best fit's amplitude is the answer. The fit does not
// depend on whole cycles fitting the window, so the amplitude of a steady sine reads the same
// over any window length, which a spectrum's peak height alone would not.

namespace vorq::analysis {
namespace {

using Complex = std::complex<double>;

// Beyond this the grid's step grows: 4 million points is about five days at 10 samples/s.
constexpr std::size_t kLargestGrid = std::size_t{1} << 22;
// Short windows are zero-padded to at least this many points, so the peak falls on a fine
// enough frequency grid before refinement.
constexpr std::size_t kSmallestSpectrum = 4096;
// An oscillation must repeat: components slower than two cycles per window are drift.
constexpr double kFewestCycles = 2.0;
constexpr double kFrequencyToleranceHz = 1.0e-4;

double typicalStep(std::span<const double> times) {
  std::vector<double> steps;
  steps.reserve(times.size());
  for (std::size_t i = 1; i < times.size(); ++i) {
    if (times[i] > times[i - 1]) {
      steps.push_back(times[i] - times[i - 1]);
    }
  }
  return median(steps).value_or(0.0);
}

// Linear interpolation at `count` points `step` apart from the first time; samples that share
// a time are passed over.
std::vector<double> resample(std::span<const double> times, std::span<const double> values, double step,
                             std::size_t count) {
  std::vector<double> grid(count);
  std::size_t at = 0;
  for (std::size_t j = 0; j < count; ++j) {
    const double time = times.front() + static_cast<double>(j) * step;
    while (at + 2 < times.size() && times[at + 1] <= time) {
      ++at;
    }
    const double span = times[at + 1] - times[at];
    const double weight = span > 0.0 ? std::clamp((time - times[at]) / span, 0.0, 1.0) : 1.0;
    grid[j] = values[at] + (values[at + 1] - values[at]) * weight;
  }
  return grid;
}

// In-place iterative radix-2 transform; the size is a power of two.
void fourierTransform(std::vector<Complex>& data) {
  const std::size_t size = data.size();
  for (std::size_t i = 1, j = 0; i < size; ++i) {
    std::size_t bit = size >> 1;
    for (; (j & bit) != 0; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(data[i], data[j]);
    }
  }
  std::vector<Complex> twiddles(size / 2);
  for (std::size_t k = 0; k < twiddles.size(); ++k) {
    twiddles[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(size));
  }
  for (std::size_t length = 2; length <= size; length <<= 1) {
    const std::size_t half = length / 2;
    const std::size_t stride = size / length;
    for (std::size_t start = 0; start < size; start += length) {
      for (std::size_t k = 0; k < half; ++k) {
        const Complex odd = data[start + k + half] * twiddles[k * stride];
        data[start + k + half] = data[start + k] - odd;
        data[start + k] += odd;
      }
    }
  }
}

struct SineFit {
  // The share of the values' energy the sine explains (up to a common scale).
  double power = 0.0;
  double amplitude = 0.0;
};

// Least squares fit of a·cos + b·sin + c at `frequency` to the grid, through the 3 × 3 normal
// equations. The cosine and sine advance by a rotation per step rather than a call per point.
SineFit fitSine(std::span<const double> grid, double step, double frequency) {
  const Complex rotation = std::polar(1.0, 2.0 * std::numbers::pi * frequency * step);
  Complex phasor(1.0, 0.0);
  double sc = 0.0, ss = 0.0, scc = 0.0, sss = 0.0, scs = 0.0, syc = 0.0, sys = 0.0, sy = 0.0;
  for (const double y : grid) {
    const double c = phasor.real();
    const double s = phasor.imag();
    sc += c;
    ss += s;
    scc += c * c;
    sss += s * s;
    scs += c * s;
    syc += y * c;
    sys += y * s;
    sy += y;
    phasor *= rotation;
  }
  const auto n = static_cast<double>(grid.size());
  // Cramer's rule on [[scc scs sc] [scs sss ss] [sc ss n]] · [a b c] = [syc sys sy].
  const double det = scc * (sss * n - ss * ss) - scs * (scs * n - ss * sc) + sc * (scs * ss - sss * sc);
  if (std::abs(det) < 1.0e-12 * n * n * n) {
    return {};
  }
  const double a = (syc * (sss * n - ss * ss) - scs * (sys * n - ss * sy) + sc * (sys * ss - sss * sy)) / det;
  const double b = (scc * (sys * n - sy * ss) - syc * (scs * n - ss * sc) + sc * (scs * sy - sys * sc)) / det;
  const double c = (scc * (sss * sy - sys * ss) - scs * (scs * sy - sys * sc) + syc * (scs * ss - sss * sc)) / det;
  return {.power = a * syc + b * sys + c * sy, .amplitude = std::hypot(a, b)};
}

// Golden-section search for the best fit between `low` and `high`, around one spectral peak.
double refinedFrequency(std::span<const double> grid, double step, double low, double high) {
  constexpr double kRatio = 0.6180339887498949;
  double a = low;
  double b = high;
  double x1 = b - kRatio * (b - a);
  double x2 = a + kRatio * (b - a);
  double f1 = fitSine(grid, step, x1).power;
  double f2 = fitSine(grid, step, x2).power;
  while (b - a > kFrequencyToleranceHz) {
    if (f1 < f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kRatio * (b - a);
      f2 = fitSine(grid, step, x2).power;
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kRatio * (b - a);
      f1 = fitSine(grid, step, x1).power;
    }
  }
  return (a + b) / 2.0;
}

}  // namespace

std::optional<Oscillation> dominantOscillation(std::span<const double> timesS, std::span<const double> values) {
  if (timesS.size() < 4 || timesS.size() != values.size()) {
    return std::nullopt;
  }
  const double window = timesS.back() - timesS.front();
  double step = typicalStep(timesS);
  if (!(window > 0.0) || !(step > 0.0)) {
    return std::nullopt;
  }
  step = std::max(step, window / static_cast<double>(kLargestGrid - 1));
  const auto count = static_cast<std::size_t>(window / step) + 1;
  std::vector<double> grid = resample(timesS, values, step, count);
  double mean = 0.0;
  for (const double y : grid) {
    mean += y;
  }
  mean /= static_cast<double>(count);
  double energy = 0.0;
  for (double& y : grid) {
    y -= mean;
    energy += y * y;
  }
  if (!(energy > 0.0) || count < 4) {
    return std::nullopt;
  }

  const std::size_t size = std::bit_ceil(std::max(count, kSmallestSpectrum));
  std::vector<Complex> spectrum(size);
  std::copy(grid.begin(), grid.end(), spectrum.begin());
  fourierTransform(spectrum);
  const double binHz = 1.0 / (static_cast<double>(size) * step);
  const double gridWindow = static_cast<double>(count) * step;
  const auto firstBin =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(kFewestCycles / gridWindow / binHz)));
  std::size_t peak = 0;
  double peakPower = 0.0;
  for (std::size_t k = firstBin; k < size / 2; ++k) {
    const double power = std::norm(spectrum[k]);
    if (power > peakPower) {
      peakPower = power;
      peak = k;
    }
  }
  if (peak == 0) {
    return std::nullopt;
  }
  // Half a natural bin either side holds the peak of the fit without reaching a side lobe.
  const double peakHz = static_cast<double>(peak) * binHz;
  const double halfBin = 0.5 / gridWindow;
  const double nyquist = 0.5 / step;
  const double frequency =
      refinedFrequency(grid, step, std::max(peakHz - halfBin, binHz), std::min(peakHz + halfBin, nyquist));
  return Oscillation{.frequencyHz = frequency, .amplitude = fitSine(grid, step, frequency).amplitude};
}

}  // namespace vorq::analysis
