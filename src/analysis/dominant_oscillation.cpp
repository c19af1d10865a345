#include "analysis/dominant_oscillation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

#include "analysis/order_statistics.h"

// Uneven spacing: the samples are read through linear interpolation at the points of a uniform
// grid whose step is the median step between samples (so a few late or lost samples do not
// change it); the grid is produced on the fly and never stored. The strongest component is
// found on the spectrum of that grid: zero-padded as a whole for a window of up to
// kLongestSegment points, or, for longer windows, averaged over consecutive segments of that
// length (each tapered by a Hann window), so neither the memory nor the work grows beyond one
// segment's transform. Its frequency is then refined by fitting a sine (with its own offset)
// by least squares around that peak, and the amplitude is that of the fitted sine, averaged
// over the segments. The fit does not depend on whole cycles fitting the window, so a steady
// sine's amplitude reads the same over any window length, which a spectrum's peak height alone
// would not; fitting segment by segment keeps a slowly wandering phase from cancelling itself
// out over hours.

namespace vorq::analysis {
namespace {

using Complex = std::complex<double>;

// Beyond this the grid's step grows: 4 million points is about five days at 10 samples/s.
constexpr std::size_t kLargestGrid = std::size_t{1} << 22;
// A window up to this many grid points is transformed as one; longer ones in segments of it.
constexpr std::size_t kLongestSegment = std::size_t{1} << 16;
// Short windows are zero-padded to at least this many points, so the peak falls on a fine
// enough frequency grid before refinement.
constexpr std::size_t kSmallestSpectrum = 4096;
// An oscillation must repeat: components slower than two cycles per segment are drift.
constexpr double kFewestCycles = 2.0;
// The refined frequency is known to within this share of a cycle over the window, so the fit
// stays in phase from one end to the other.
constexpr double kPhaseTolerance = 0.05;
// The median step is taken over at most this many steps spread evenly through the window:
// plenty to find the usual step, without sorting millions.
constexpr std::size_t kStepsSampled = 65'536;

// The plain product. std::complex's operator* guards against infinities and NaNs through a
// library call on every product; the values here are finite.
Complex times(Complex a, Complex b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

using Milliseconds = std::span<const std::int32_t>;

double seconds(std::int32_t milliseconds) {
  return static_cast<double>(milliseconds) / 1000.0;
}

double typicalStep(Milliseconds times) {
  const std::size_t stride = std::max<std::size_t>(1, times.size() / kStepsSampled);
  std::vector<double> steps;
  steps.reserve(times.size() / stride + 1);
  for (std::size_t i = 1; i < times.size(); i += stride) {
    if (times[i] > times[i - 1]) {
      steps.push_back(seconds(times[i]) - seconds(times[i - 1]));
    }
  }
  return median(steps).value_or(0.0);
}

// The samples read at the uniform grid times start + j × step, j = first, first + 1, …, in
// order, by linear interpolation between the samples either side; samples that share a time
// are passed over. The times of the two samples either side are kept in seconds, so each
// sample's time is divided out once per pass rather than on every grid point.
class GridReader {
 public:
  GridReader(Milliseconds times, std::span<const float> values, double step, std::size_t first)
      : _times(times), _values(values), _start(seconds(times.front())), _step(step), _next(first) {
    const double time = _gridTime(first);
    const auto after = std::upper_bound(times.begin(), times.end(), time,
                                        [](double t, std::int32_t sample) { return t < seconds(sample); });
    _at = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(after - times.begin() - 1, 0, static_cast<std::ptrdiff_t>(times.size()) - 2));
    _before = seconds(_times[_at]);
    _after = seconds(_times[_at + 1]);
  }

  double next() {
    const double time = _gridTime(_next++);
    while (_at + 2 < _times.size() && _after <= time) {
      ++_at;
      _before = _after;
      _after = seconds(_times[_at + 1]);
    }
    const double span = _after - _before;
    const double weight = span > 0.0 ? std::clamp((time - _before) / span, 0.0, 1.0) : 1.0;
    const auto value = static_cast<double>(_values[_at]);
    return value + (static_cast<double>(_values[_at + 1]) - value) * weight;
  }

 private:
  [[nodiscard]] double _gridTime(std::size_t index) const { return _start + static_cast<double>(index) * _step; }

  Milliseconds _times;
  std::span<const float> _values;
  double _start;
  double _step;
  std::size_t _next;
  std::size_t _at = 0;
  // seconds(_times[_at]) and seconds(_times[_at + 1]).
  double _before = 0.0;
  double _after = 0.0;
};

struct Grid {
  Milliseconds times;
  std::span<const float> values;
  double step = 0.0;
  std::size_t count = 0;
  double mean = 0.0;
  // The mean-free grid itself, kept for a window of one segment: the fits read it many times.
  std::vector<double> kept;

  [[nodiscard]] GridReader reader(std::size_t first) const { return {times, values, step, first}; }
};

// In-place iterative radix-2 transform; the size is a power of two, and `twiddles` those of a
// transform of that size or of a multiple of it.
void fourierTransform(std::vector<Complex>& data, const std::vector<Complex>& twiddles) {
  const std::size_t size = data.size();
  const std::size_t scale = 2 * twiddles.size() / size;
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
  for (std::size_t length = 2; length <= size; length <<= 1) {
    const std::size_t half = length / 2;
    const std::size_t stride = size / length * scale;
    for (std::size_t start = 0; start < size; start += length) {
      for (std::size_t k = 0; k < half; ++k) {
        const Complex odd = times(data[start + k + half], twiddles[k * stride]);
        data[start + k + half] = data[start + k] - odd;
        data[start + k] += odd;
      }
    }
  }
}

// Every 64th twiddle is computed afresh and those between by rotation, which keeps them exact
// to the last few bits at a sixty-fourth of the calls.
std::vector<Complex> twiddlesFor(std::size_t size) {
  constexpr std::size_t kExactEvery = 64;
  std::vector<Complex> twiddles(size / 2);
  const double angle = -2.0 * std::numbers::pi / static_cast<double>(size);
  const Complex rotation = std::polar(1.0, angle);
  for (std::size_t k = 0; k < twiddles.size(); ++k) {
    twiddles[k] =
        k % kExactEvery == 0 ? std::polar(1.0, angle * static_cast<double>(k)) : times(twiddles[k - 1], rotation);
  }
  return twiddles;
}

// Segments of equal length that cover the whole grid, spread evenly from its first point to
// its last (so they overlap a little unless the lengths divide exactly).
struct Segments {
  std::size_t length = 0;
  std::size_t count = 0;
  std::size_t gridCount = 0;

  [[nodiscard]] std::size_t start(std::size_t segment) const {
    return count == 1 ? 0 : segment * (gridCount - length) / (count - 1);
  }
};

Segments segmentsOf(const Grid& grid) {
  if (grid.count <= kLongestSegment) {
    return {grid.count, 1, grid.count};
  }
  return {kLongestSegment, (grid.count + kLongestSegment - 1) / kLongestSegment, grid.count};
}

// The power spectrum of the grid, summed over its segments: bins of 1 / (size × step). The
// values are real, so each segment goes through a transform of half the size, even points as
// real parts and odd ones as imaginary parts, and the two halves are separated afterwards.
std::vector<double> powerSpectrum(const Grid& grid, Segments segments, std::size_t size) {
  const std::vector<Complex> twiddles = twiddlesFor(size);
  const std::size_t half = size / 2;
  std::vector<Complex> data(half);
  std::vector<double> power(size / 2, 0.0);
  // One segment is the whole window and stays untapered; segments of a longer one are tapered.
  std::vector<double> taper(segments.length, 1.0);
  if (segments.count > 1) {
    for (std::size_t j = 0; j < taper.size(); ++j) {
      taper[j] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) /
                                      static_cast<double>(segments.length - 1));
    }
  }
  for (std::size_t segment = 0; segment < segments.count; ++segment) {
    GridReader reader = grid.reader(segments.start(segment));
    std::fill(data.begin(), data.end(), Complex());
    for (std::size_t j = 0; j < segments.length; ++j) {
      const double y = (reader.next() - grid.mean) * taper[j];
      Complex& slot = data[j / 2];
      slot = j % 2 == 0 ? Complex(y, 0.0) : Complex(slot.real(), y);
    }
    fourierTransform(data, twiddles);
    for (std::size_t k = 0; k < half; ++k) {
      const Complex z = data[k];
      const Complex mirror = std::conj(data[(half - k) % half]);
      const Complex even = (z + mirror) * 0.5;
      const Complex oddTimesTwoI = z - mirror;
      const Complex odd(oddTimesTwoI.imag() * 0.5, -oddTimesTwoI.real() * 0.5);
      power[k] += std::norm(even + times(twiddles[k], odd));
    }
  }
  return power;
}

// The sum of e^(i·j·angle) for j = 0 … count − 1.
Complex geometricSum(double angle, std::size_t count) {
  const Complex step = std::polar(1.0, angle);
  const Complex denominator = Complex(1.0, 0.0) - step;
  if (std::abs(denominator) < 1.0e-12) {
    return {static_cast<double>(count), 0.0};
  }
  const Complex numerator = Complex(1.0, 0.0) - std::polar(1.0, angle * static_cast<double>(count));
  return numerator / denominator;
}

struct SineFit {
  // The energy of the values the sine explains.
  double power = 0.0;
  double amplitude = 0.0;
};

// Least squares fit of a·cos + b·sin + c at `frequency` to `count` grid points from `first`,
// through the 3 × 3 normal equations. The cosine and sine advance by a rotation per step
// rather than a call per point.
SineFit fitSine(const Grid& grid, std::size_t first, std::size_t count, double frequency) {
  GridReader reader = grid.reader(first);
  const bool kept = !grid.kept.empty();
  const double angle = 2.0 * std::numbers::pi * frequency * grid.step;
  const Complex rotation = std::polar(1.0, angle);
  Complex phasor(1.0, 0.0);
  double syc = 0.0, sys = 0.0, sy = 0.0;
  for (std::size_t j = 0; j < count; ++j) {
    const double y = kept ? grid.kept[first + j] : reader.next() - grid.mean;
    syc += y * phasor.real();
    sys += y * phasor.imag();
    sy += y;
    phasor = times(phasor, rotation);
  }
  const auto n = static_cast<double>(count);
  // The sums of the sine and cosine terms alone do not depend on the values: geometric series.
  const Complex once = geometricSum(angle, count);
  const Complex twice = geometricSum(2.0 * angle, count);
  const double sc = once.real();
  const double ss = once.imag();
  const double scc = (n + twice.real()) / 2.0;
  const double sss = (n - twice.real()) / 2.0;
  const double scs = twice.imag() / 2.0;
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

// The fit over every segment: the explained energy summed, the amplitudes averaged.
SineFit fitSegments(const Grid& grid, Segments segments, double frequency) {
  SineFit total;
  for (std::size_t segment = 0; segment < segments.count; ++segment) {
    const SineFit fit = fitSine(grid, segments.start(segment), segments.length, frequency);
    total.power += fit.power;
    total.amplitude += fit.amplitude / static_cast<double>(segments.count);
  }
  return total;
}

// Golden-section search for the best fit between `low` and `high`, around one spectral peak,
// until the frequency is known to `tolerance`.
double refinedFrequency(const Grid& grid, Segments segments, double low, double high, double tolerance) {
  constexpr double kRatio = 0.6180339887498949;
  double a = low;
  double b = high;
  double x1 = b - kRatio * (b - a);
  double x2 = a + kRatio * (b - a);
  double f1 = fitSegments(grid, segments, x1).power;
  double f2 = fitSegments(grid, segments, x2).power;
  while (b - a > tolerance) {
    if (f1 < f2) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kRatio * (b - a);
      f2 = fitSegments(grid, segments, x2).power;
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kRatio * (b - a);
      f1 = fitSegments(grid, segments, x1).power;
    }
  }
  return (a + b) / 2.0;
}

}  // namespace

std::optional<Oscillation> dominantOscillation(Milliseconds timesMs, std::span<const float> values) {
  if (timesMs.size() < 4 || timesMs.size() != values.size()) {
    return std::nullopt;
  }
  const double window = seconds(timesMs.back()) - seconds(timesMs.front());
  double step = typicalStep(timesMs);
  if (!(window > 0.0) || !(step > 0.0)) {
    return std::nullopt;
  }
  step = std::max(step, window / static_cast<double>(kLargestGrid - 1));
  Grid grid{.times = timesMs,
            .values = values,
            .step = step,
            .count = static_cast<std::size_t>(window / step) + 1,
            .mean = 0.0,
            .kept = {}};
  if (grid.count < 4) {
    return std::nullopt;
  }
  double sum = 0.0;
  double squares = 0.0;
  GridReader reader = grid.reader(0);
  for (std::size_t j = 0; j < grid.count; ++j) {
    const double y = reader.next();
    sum += y;
    squares += y * y;
  }
  grid.mean = sum / static_cast<double>(grid.count);
  if (!(squares - sum * grid.mean > 0.0)) {
    return std::nullopt;
  }

  const Segments segments = segmentsOf(grid);
  if (segments.count == 1) {
    grid.kept.resize(grid.count);
    GridReader again = grid.reader(0);
    for (double& y : grid.kept) {
      y = again.next() - grid.mean;
    }
  }
  const std::size_t size = std::bit_ceil(std::max(segments.length, kSmallestSpectrum));
  const std::vector<double> power = powerSpectrum(grid, segments, size);
  const double binHz = 1.0 / (static_cast<double>(size) * step);
  const double segmentWindow = static_cast<double>(segments.length) * step;
  const auto firstBin =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(kFewestCycles / segmentWindow / binHz)));
  std::size_t peak = 0;
  double peakPower = 0.0;
  for (std::size_t k = firstBin; k < power.size(); ++k) {
    if (power[k] > peakPower) {
      peakPower = power[k];
      peak = k;
    }
  }
  if (peak == 0) {
    return std::nullopt;
  }
  // Half a natural bin either side holds the peak of the fit without reaching a side lobe. The
  // averaged spectrum of many tapered segments already places its peak well enough (a
  // parabola through the peak and its neighbours); one window is refined by fitting.
  const double peakHz = static_cast<double>(peak) * binHz;
  double frequency = peakHz;
  if (segments.count > 1) {
    if (peak + 1 < power.size()) {
      const double left = std::log(power[peak - 1] + 1e-300);
      const double middle = std::log(power[peak] + 1e-300);
      const double right = std::log(power[peak + 1] + 1e-300);
      const double curvature = left - 2.0 * middle + right;
      if (curvature < 0.0) {
        frequency += 0.5 * (left - right) / curvature * binHz;
      }
    }
  } else {
    const double halfBin = 0.5 / segmentWindow;
    frequency = refinedFrequency(grid, segments, std::max(peakHz - halfBin, binHz),
                                 std::min(peakHz + halfBin, 0.5 / step), kPhaseTolerance / segmentWindow);
  }
  return Oscillation{.frequencyHz = frequency, .amplitude = fitSegments(grid, segments, frequency).amplitude};
}

}  // namespace vorq::analysis
