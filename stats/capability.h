// Process capability of one characteristic: mean, sigma by the product's sigma basis, the
// indices against the tolerance, and the shares outside it; beside them both sigmas by their
// usual names (within and overall) with their indices, 95 % intervals and Cpm.
#pragma once

#include <optional>
#include <span>

#include "store/records.h"  // kNotSpecified, Tolerancing

namespace spc {

// d2 of moving ranges of two: the estimated sigma is the average moving range / d2.
inline constexpr double kD2MovingRange = 1.128;

struct ToleranceLimits {
  Tolerancing type = Tolerancing::kBilateral;
  std::optional<float> lower;   // LSL
  std::optional<float> upper;   // USL
  std::optional<float> target;  // the specified value of a bilateral tolerance
  // USL below LSL (a tolerance typed with the wrong sign): nothing can be computed from it.
  bool Crossed() const { return lower && upper && *upper < *lower; }
};

// The limits of a characteristic's tolerance fields. Bilateral (a nominal value): the
// nominal value plus tolerance (+) and minus the size of tolerance (-), whatever sign that
// was typed with. Otherwise the upper slot is the upper tolerance limit (lower slot not
// given) or the lower slot the lower tolerance limit.
ToleranceLimits LimitsOfTolerance(float specified_value, float upper_slot, float lower_slot);

// Sigma basis of the product: 'A' the sample standard deviation of the readings, 'E' the
// average moving range of the individual values divided by d2. Any other letter is taken as
// 'A'.
enum class SigmaBasis { kActual, kEstimated };
SigmaBasis SigmaBasisOf(char letter);

// Sums in double over the values as given.
double Mean(std::span<const float> values);
double SampleStandardDeviation(std::span<const float> values);  // n - 1; 0 below 2 values
// Mean of |x(i) - x(i-1)| over consecutive values; 0 below 2 values.
double AverageMovingRange(std::span<const float> values);

struct Capability {
  int readings = 0;
  double mean = 0;  // kept in double: the screen rounds it from the sum's own quotient
  float sigma = 0;
  // Indices: nothing where the tolerance has no such side, sigma is 0 or the limits cross.
  std::optional<float> cp;     // (USL - LSL) / 6 sigma
  std::optional<float> ratio;  // 1 / Cp
  std::optional<float> cpk;    // min(Cpu, Cpl)
  std::optional<float> cpu;    // (USL - mean) / 3 sigma
  std::optional<float> cpl;    // (mean - LSL) / 3 sigma
  // Shares (0..1) of readings outside the tolerance: above USL or below LSL. A reading
  // on a limit is inside. 0 where the limits cross.
  float observed_above = 0;
  float observed_below = 0;
  float observed_outside = 0;
  // The same under the normal distribution of mean and sigma; nothing when sigma is 0 or
  // the limits cross.
  std::optional<float> expected_above;
  std::optional<float> expected_below;
  std::optional<float> expected_outside;
};

// readings: every reading of the valid samples; individuals: reading 1 of each valid sample
// in sample order (for the moving ranges of basis 'E').
Capability ComputeCapability(std::span<const float> readings, std::span<const float> individuals,
                             SigmaBasis basis, const ToleranceLimits& limits);

// --- Within and overall ----------------------------------------------------------------------

// Share of the chi-square distribution of `dof` (> 0, not necessarily whole) degrees of
// freedom at or below x.
double ChiSquareCdf(double x, double dof);
// The x at which ChiSquareCdf reaches p (0 < p < 1).
double ChiSquareQuantile(double p, double dof);

// The degrees of freedom that a sample standard deviation would need to vary as much, in
// proportion, as the average of `moving_ranges` moving ranges of two of normal readings
// divided by d2 (neighbouring moving ranges share a reading and are correlated): about 0.6
// of the count. 0 for none.
double MovingRangeDegreesOfFreedom(int moving_ranges);

struct Interval {
  float lower = 0;
  float upper = 0;
};
inline constexpr double kIntervalConfidence = 0.95;

// 95 % interval of Cp (or Pp) from the chi-square distribution of a sigma of `dof` degrees
// of freedom: Cp sqrt(chi2(0.025) / dof) to Cp sqrt(chi2(0.975) / dof). Nothing when dof is
// not above 0.
std::optional<Interval> CpInterval(double cp, double dof);
// 95 % interval of Cpk (or Ppk) by Bissell's approximation: Cpk -/+ z(0.975)
// sqrt(1 / 9n + Cpk^2 / 2 dof), n the readings the mean is taken over. Nothing when n or dof
// is not above 0.
std::optional<Interval> CpkInterval(double cpk, int readings, double dof);

// The indices of one sigma: Cp, Cpk, Cpu and Cpl of the within sigma, Pp, Ppk, Ppu and Ppl
// of the overall one. Cpk is min(Cpu, Cpl), so Cpu or Cpl alone on a one-sided tolerance.
struct SigmaIndices {
  double sigma = 0;
  double dof = 0;  // degrees of freedom of the sigma, for the intervals
  std::optional<float> cp, cpk, cpu, cpl;
  std::optional<Interval> cp_interval, cpk_interval;
};
// Nothing but sigma and dof when sigma is 0 or the limits cross.
SigmaIndices IndicesOfSigma(double mean, double sigma, double dof, int readings,
                            const ToleranceLimits& limits);

// Cpm about the target T: min(USL - T, T - LSL) / 3 tau, tau = sqrt(sum (x - T)^2 / (n - 1))
// ((USL - LSL) / 6 tau when T is the middle of the tolerance). Nothing without a target and
// both limits, with T outside the limits, below 2 readings or with every reading on T.
std::optional<float> CpmOf(std::span<const float> readings, const ToleranceLimits& limits);

struct Shares {
  float above = 0;  // 0..1
  float below = 0;
  float outside = 0;
};
// The readings above USL and below LSL, each over n (a reading on a limit is inside).
Shares ObservedShares(std::span<const float> readings, const ToleranceLimits& limits);
// The same under N(mean, sigma); nothing when sigma is 0.
std::optional<Shares> ExpectedShares(double mean, double sigma, const ToleranceLimits& limits);

struct CapabilityStudy {
  int readings = 0;
  double mean = 0;
  SigmaBasis basis = SigmaBasis::kActual;
  SigmaIndices within;   // average moving range / 1.128, moving-range degrees of freedom
  SigmaIndices overall;  // sample standard deviation, n - 1 degrees of freedom
  std::optional<float> cpm;
  Shares observed;                 // 0 where the limits cross
  std::optional<Shares> expected;  // under the sigma of the basis
  // The sigma that the basis names, for the headline index and the expected share.
  const SigmaIndices& Headline() const {
    return basis == SigmaBasis::kEstimated ? within : overall;
  }
};
// readings and individuals as for ComputeCapability.
CapabilityStudy StudyCapability(std::span<const float> readings, std::span<const float> individuals,
                                SigmaBasis basis, const ToleranceLimits& limits);

}  // namespace spc
