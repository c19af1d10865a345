#pragma once

namespace vorq::analysis {

// A number carried as the unevaluated sum of two doubles, about 106 bits of precision. Running
// sums of a whole session in this form keep every value's contribution, so the sums of any
// range are their difference with no cancellation worth speaking of. Built from plain
// operations (no fused multiply-add), which the target machines may lack.
struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;
};

// a + b exactly, for any a and b.
inline DoubleDouble exactSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a + b exactly, when |a| ≥ |b|.
inline DoubleDouble exactOrderedSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a × b exactly (Dekker's product: each factor split into two 26-bit halves).
inline DoubleDouble exactProduct(double a, double b) {
  constexpr double kSplitter = 134'217'729.0;  // 2^27 + 1
  const double aScaled = kSplitter * a;
  const double aHigh = aScaled - (aScaled - a);
  const double aLow = a - aHigh;
  const double bScaled = kSplitter * b;
  const double bHigh = bScaled - (bScaled - b);
  const double bLow = b - bHigh;
  const double product = a * b;
  return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

inline DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
  DoubleDouble high = exactSum(a.hi, b.hi);
  const DoubleDouble low = exactSum(a.lo, b.lo);
  high = exactOrderedSum(high.hi, high.lo + low.hi);
  return exactOrderedSum(high.hi, high.lo + low.lo);
}

inline DoubleDouble operator-(DoubleDouble a) {
  return {-a.hi, -a.lo};
}

inline DoubleDouble operator-(DoubleDouble a, DoubleDouble b) {
  return a + -b;
}

inline DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble product = exactProduct(a.hi, b.hi);
  return exactOrderedSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

}  // namespace vorq::analysis
