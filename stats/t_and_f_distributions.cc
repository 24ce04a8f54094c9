// Student's t and Fisher's F through the regularized incomplete beta function, which is
// evaluated by its continued fraction (Abramowitz and Stegun 26.5.8) with the modified Lentz
// method.
#include <cmath>
#include <limits>

#include "stats/gage_study.h"

namespace spc {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The continued fraction of I_x(a, b), converging quickly for x < (a + 1) / (a + b + 2).
double BetaContinuedFraction(double a, double b, double x) {
  // A denominator of exactly 0 is moved off zero, as the Lentz method asks.
  constexpr double kTiny = 1e-300;
  constexpr double kEpsilon = 1e-16;
  // It needs about sqrt(max(a, b)) steps; the cap is far beyond any degrees of freedom here.
  constexpr int kMaxSteps = 100000;
  const auto off_zero = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
  double c = 1;
  double d = 1 / off_zero(1 - (a + b) * x / (a + 1));
  double f = d;
  for (int m = 1; m <= kMaxSteps; ++m) {
    const double two_m = 2.0 * m;
    const double even = m * (b - m) * x / ((a + two_m - 1) * (a + two_m));
    d = 1 / off_zero(1 + even * d);
    c = off_zero(1 + even / c);
    f *= c * d;
    const double odd = -(a + m) * (a + b + m) * x / ((a + two_m) * (a + two_m + 1));
    d = 1 / off_zero(1 + odd * d);
    c = off_zero(1 + odd / c);
    const double step = c * d;
    f *= step;
    if (std::fabs(step - 1) < kEpsilon) break;
  }
  return f;
}

// I_x(a, b) with x and 1 - x both given, so that a tail near 1 keeps its digits.
double IncompleteBeta(double a, double b, double x, double x_complement) {
  if (x <= 0) return 0;
  if (x_complement <= 0) return 1;
  const double log_front = a * std::log(x) + b * std::log(x_complement) - std::lgamma(a) -
                           std::lgamma(b) + std::lgamma(a + b);
  const double front = std::exp(log_front);
  if (x < (a + 1) / (a + b + 2)) return front * BetaContinuedFraction(a, b, x) / a;
  return 1 - front * BetaContinuedFraction(b, a, x_complement) / b;
}

// The share of Student's t with df degrees of freedom above t >= 0.
double StudentUpperTail(double t, double df) {
  const double t2 = t * t;
  return 0.5 * IncompleteBeta(df / 2, 0.5, 1 / (1 + t2 / df), 1 / (1 + df / t2));
}

}  // namespace

double RegularizedIncompleteBeta(double x, double a, double b) {
  if (std::isnan(x) || !(a > 0) || !(b > 0) || std::isinf(a) || std::isinf(b)) return kNaN;
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return IncompleteBeta(a, b, x, 1 - x);
}

double StudentTwoSidedP(double t, int df) {
  if (std::isnan(t) || df < 1) return kNaN;
  return 2 * StudentUpperTail(std::fabs(t), df);
}

double StudentQuantile(double probability, int df) {
  if (std::isnan(probability) || df < 1) return kNaN;
  if (probability <= 0) return -kInfinity;
  if (probability >= 1) return kInfinity;
  // The smaller tail, taken as given: 1 - p is exact for p of one half or more.
  const double tail = probability < 0.5 ? probability : 1 - probability;
  // Bisection on the falling upper tail, to the last bit: a bracket [0, hi] by doubling,
  // then halving until the midpoint is one of the ends.
  double lo = 0, hi = 1;
  while (StudentUpperTail(hi, df) > tail) {
    lo = hi;
    hi *= 2;
    if (std::isinf(hi)) return probability < 0.5 ? -kInfinity : kInfinity;
  }
  for (;;) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    (StudentUpperTail(mid, df) > tail ? lo : hi) = mid;
  }
  const double t = lo + (hi - lo) / 2;
  return probability < 0.5 ? -t : t;
}

double FisherUpperP(double f, int df1, int df2) {
  if (std::isnan(f) || df1 < 1 || df2 < 1) return kNaN;
  if (f <= 0) return 1;
  const double ratio = df1 * f / df2;
  return IncompleteBeta(df2 / 2.0, df1 / 2.0, 1 / (1 + ratio), 1 / (1 + 1 / ratio));
}

}  // namespace spc
