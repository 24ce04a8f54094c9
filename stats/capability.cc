/*
 * Turns readings and tolerance limits into capability indices, shares outside the tolerance and
 * confidence intervals. LimitsOfTolerance supplies the limits; ComputeCapability and
 * StudyCapability then take a mean and a sigma and pass them to IndicesOfSigma, which adds the
 * intervals through CpInterval and CpkInterval. Means and sigmas are worked out in double, and
 * indices are narrowed to float only when stored. Nothing is kept between calls, and an index
 * stays empty when sigma is not above zero or the limits cross.
 */
#include "stats/capability.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "stats/normal_probability.h"

namespace spc {
namespace {

std::optional<float> Single(double v) {
  return static_cast<float>(v);
}

// P(a, x), the regularized lower incomplete gamma function: its series below a + 1, the
// continued fraction of its complement above, each where it converges fast.
double RegularizedGammaP(double a, double x) {
  // The negated test also catches a NaN x, which would otherwise run through the loops below.
  if (!(x > 0)) return 0;
  const double log_front = -x + a * std::log(x) - std::lgamma(a);
  if (x < a + 1) {
    double term = 1 / a, sum = term;
    for (int k = 1; k < 1000 && std::fabs(term) > std::fabs(sum) * 1e-17; ++k) {
      term *= x / (a + k);
      sum += term;
    }
    return sum * std::exp(log_front);
  }
  // Modified Lentz's method.
  constexpr double kTiny = 1e-300;
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i < 1000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    // d is inverted below and c divides in the next pass, so a value near zero becomes kTiny to
    // keep both divisions finite.
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    // Doubles next to 1 lie further from it than this bound, so the loop ends when delta is
    // exactly 1, or after 999 passes.
    if (std::fabs(delta - 1) < 1e-17) break;
  }
  return 1 - std::exp(log_front) * h;
}

}  // namespace

ToleranceLimits LimitsOfTolerance(float specified_value, float upper_slot, float lower_slot) {
  ToleranceLimits l;
  l.type = TolerancingOf(specified_value, lower_slot);
  if (l.type == Tolerancing::kBilateral) {
    const BilateralLimits b = BilateralLimitsOf(specified_value, upper_slot, lower_slot);
    l.upper = b.upper;
    l.lower = b.lower;
    l.target = specified_value;
  } else if (l.type == Tolerancing::kUpperOnly) {
    l.upper = upper_slot;
  } else {
    l.lower = lower_slot;
  }
  return l;
}

SigmaBasis SigmaBasisOf(char letter) {
  return letter == 'E' ? SigmaBasis::kEstimated : SigmaBasis::kActual;
}

double Mean(std::span<const float> values) {
  if (values.empty()) return 0;
  double sum = 0;
  for (float v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

double SampleStandardDeviation(std::span<const float> values) {
  if (values.size() < 2) return 0;
  const double m = Mean(values);
  double ss = 0;
  for (float v : values) ss += (v - m) * (v - m);
  return std::sqrt(ss / static_cast<double>(values.size() - 1));
}

double AverageMovingRange(std::span<const float> values) {
  if (values.size() < 2) return 0;
  double sum = 0;
  for (size_t i = 1; i < values.size(); ++i)
    sum += std::fabs(static_cast<double>(values[i]) - values[i - 1]);
  return sum / static_cast<double>(values.size() - 1);
}

Shares ObservedShares(std::span<const float> readings, const ToleranceLimits& limits) {
  Shares s;
  if (readings.empty() || limits.Crossed()) return s;
  int above = 0, below = 0;
  for (float v : readings) {
    if (limits.upper && v > *limits.upper) ++above;
    if (limits.lower && v < *limits.lower) ++below;
  }
  const double n = static_cast<double>(readings.size());
  s.above = static_cast<float>(above / n);
  s.below = static_cast<float>(below / n);
  // Limits that do not cross put a reading on one side at most, so none is counted twice: 1 above
  // and 2 below of 20 give 0.05, 0.1 and 0.15.
  s.outside = static_cast<float>((above + below) / n);
  return s;
}

std::optional<Shares> ExpectedShares(double mean, double sigma, const ToleranceLimits& limits) {
  if (!(sigma > 0) || limits.Crossed()) return std::nullopt;
  // Taking the upper tail as a lower tail keeps digits that 1 minus a value near 1 would lose:
  // mean 10, sigma 1 and USL 13 give NormalCdf(-3), about 0.00135.
  const double above = limits.upper ? NormalCdf(-(*limits.upper - mean) / sigma) : 0;
  const double below = limits.lower ? NormalCdf((*limits.lower - mean) / sigma) : 0;
  return Shares{static_cast<float>(above), static_cast<float>(below),
                static_cast<float>(above + below)};
}

Capability ComputeCapability(std::span<const float> readings, std::span<const float> individuals,
                             SigmaBasis basis, const ToleranceLimits& limits) {
  Capability c;
  c.readings = static_cast<int>(readings.size());
  const double mean = Mean(readings);
  const double sigma = basis == SigmaBasis::kEstimated
                           ? AverageMovingRange(individuals) / kD2MovingRange
                           : SampleStandardDeviation(readings);
  c.mean = mean;
  c.sigma = static_cast<float>(sigma);

  // Zero degrees of freedom leave both intervals empty; Capability has no fields for them.
  const SigmaIndices indices = IndicesOfSigma(mean, sigma, 0, c.readings, limits);
  c.cpu = indices.cpu;
  c.cpl = indices.cpl;
  // cp is set only when both limits exist and sigma is above zero, which the dereferences below
  // rely on. On a one-sided tolerance c.cpk therefore stays empty, although indices.cpk holds a
  // value.
  if (indices.cp) {
    c.cp = indices.cp;
    const double cp = (*limits.upper - *limits.lower) / (6 * sigma);
    // Equal limits do not count as crossed and give a Cp of 0, which has no reciprocal. LSL 9, USL
    // 15 and sigma 0.5 give Cp 2 and ratio 0.5.
    if (cp != 0) c.ratio = Single(1 / cp);
    c.cpk = indices.cpk;
  }
  if (const std::optional<Shares> e = ExpectedShares(mean, sigma, limits)) {
    c.expected_above = e->above;
    c.expected_below = e->below;
    c.expected_outside = e->outside;
  }
  const Shares o = ObservedShares(readings, limits);
  c.observed_above = o.above;
  c.observed_below = o.below;
  c.observed_outside = o.outside;
  return c;
}

double ChiSquareCdf(double x, double dof) {
  return RegularizedGammaP(dof / 2, x / 2);
}

double ChiSquareQuantile(double p, double dof) {
  // hi doubles until the distribution there reaches p, so that lo and hi enclose the quantile
  // before the bisection starts.
  double lo = 0, hi = 1;
  while (ChiSquareCdf(hi, dof) < p && hi < 1e300) hi *= 2;
  // Bisection on the monotone distribution function, to the last bit as NormalQuantile.
  for (int i = 0; i < 2000; ++i) {
    const double mid = 0.5 * (lo + hi);
    // Once lo and hi are neighbouring doubles, the midpoint rounds to one of them and halving can
    // go no further.
    if (mid == lo || mid == hi) break;
    (ChiSquareCdf(mid, dof) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

double MovingRangeDegreesOfFreedom(int moving_ranges) {
  if (moving_ranges < 1) return 0;
  // For normal readings of sigma 1 a moving range of two has variance 2 - 4/pi, and two
  // neighbours covariance (4/pi)(sqrt(3)/2 + pi/12 - 1). A standard deviation of dof
  // degrees of freedom has a relative variance of about 1 / 2 dof.
  const double m = moving_ranges;
  const double d2_squared = 4 / std::numbers::pi;
  const double variance = 2 - d2_squared;
  const double covariance = d2_squared * (std::sqrt(3.0) / 2 + std::numbers::pi / 12 - 1);
  // m ranges have m - 1 neighbouring pairs, and each covariance enters the variance of the sum
  // twice. For m = 24 this is about 24.93, and the result about 14.7.
  const double sum_variance = m * variance + 2 * (m - 1) * covariance;
  return d2_squared * m * m / (2 * sum_variance);
}

std::optional<Interval> CpInterval(double cp, double dof) {
  if (!(dof > 0)) return std::nullopt;
  const double tail = (1 - kIntervalConfidence) / 2;
  return Interval{static_cast<float>(cp * std::sqrt(ChiSquareQuantile(tail, dof) / dof)),
                  static_cast<float>(cp * std::sqrt(ChiSquareQuantile(1 - tail, dof) / dof))};
}

std::optional<Interval> CpkInterval(double cpk, int readings, double dof) {
  if (readings < 1 || !(dof > 0)) return std::nullopt;
  const double z = NormalQuantile(1 - (1 - kIntervalConfidence) / 2);
  // The first term is the uncertainty of the mean, the second that of sigma. Cpk 1 with 25
  // readings and dof 24 gives a half width of about 0.31.
  const double half = z * std::sqrt(1.0 / (9.0 * readings) + cpk * cpk / (2 * dof));
  return Interval{static_cast<float>(cpk - half), static_cast<float>(cpk + half)};
}

SigmaIndices IndicesOfSigma(double mean, double sigma, double dof, int readings,
                            const ToleranceLimits& limits) {
  SigmaIndices s;
  s.sigma = sigma;
  s.dof = dof;
  if (!(sigma > 0) || limits.Crossed()) return s;
  std::optional<double> cpu, cpl;
  if (limits.upper) cpu = (*limits.upper - mean) / (3 * sigma);
  if (limits.lower) cpl = (mean - *limits.lower) / (3 * sigma);
  // At least one limit must be present, as LimitsOfTolerance ensures, since cpl is read whenever
  // cpu is empty. USL 13, LSL 8, mean 10 and sigma 0.5 give Cpu 2, Cpl 1.33 and so Cpk 1.33.
  const double cpk = cpu && cpl ? std::min(*cpu, *cpl) : cpu ? *cpu : *cpl;
  if (cpu) s.cpu = Single(*cpu);
  if (cpl) s.cpl = Single(*cpl);
  s.cpk = Single(cpk);
  s.cpk_interval = CpkInterval(cpk, readings, dof);
  if (cpu && cpl) {
    const double cp = (*limits.upper - *limits.lower) / (6 * sigma);
    s.cp = Single(cp);
    s.cp_interval = CpInterval(cp, dof);
  }
  return s;
}

std::optional<float> CpmOf(std::span<const float> readings, const ToleranceLimits& limits) {
  if (!limits.target || !limits.upper || !limits.lower || readings.size() < 2) return std::nullopt;
  const double t = *limits.target;
  if (t < *limits.lower || t > *limits.upper) return std::nullopt;
  double ss = 0;
  for (float v : readings) ss += (v - t) * (v - t);
  // Deviations are taken from the target, not the mean, so an off-centre process raises tau.
  // Readings 9, 10 and 12 about target 10 give sqrt(5 / 2), about 1.58.
  const double tau = std::sqrt(ss / static_cast<double>(readings.size() - 1));
  if (!(tau > 0)) return std::nullopt;
  return Single(std::min(*limits.upper - t, t - *limits.lower) / (3 * tau));
}

CapabilityStudy StudyCapability(std::span<const float> readings, std::span<const float> individuals,
                                SigmaBasis basis, const ToleranceLimits& limits) {
  CapabilityStudy c;
  c.readings = static_cast<int>(readings.size());
  c.mean = Mean(readings);
  c.basis = basis;
  // The size is cast to int before the subtraction, so an empty span gives -1, raised to 0, and
  // not a huge unsigned count.
  const int moving_ranges = std::max(0, static_cast<int>(individuals.size()) - 1);
  c.within = IndicesOfSigma(c.mean, AverageMovingRange(individuals) / kD2MovingRange,
                            MovingRangeDegreesOfFreedom(moving_ranges), c.readings, limits);
  c.overall = IndicesOfSigma(c.mean, SampleStandardDeviation(readings), std::max(0, c.readings - 1),
                             c.readings, limits);
  if (!limits.Crossed()) c.cpm = CpmOf(readings, limits);
  c.observed = ObservedShares(readings, limits);
  // Headline() picks between within and overall by basis, so all three must be set before this
  // call.
  c.expected = ExpectedShares(c.mean, c.Headline().sigma, limits);
  return c;
}

}  // namespace spc
