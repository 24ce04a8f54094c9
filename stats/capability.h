// Process capability of one characteristic: mean, sigma by the product's sigma basis, the
// indices against the tolerance, and the shares outside it.
#pragma once

#include <optional>
#include <span>

#include "store/records.h"  // kNotSpecified, Tolerancing

namespace spc {

// d2 of moving ranges of two: the estimated sigma is the average moving range / d2.
inline constexpr double kD2MovingRange = 1.128;

struct ToleranceLimits {
  Tolerancing type = Tolerancing::kBilateral;
  std::optional<float> lower;  // LSL
  std::optional<float> upper;  // USL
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
  float mean = 0;
  float sigma = 0;
  // Indices: nothing where the tolerance has no such side or sigma is 0.
  std::optional<float> cp;     // (USL - LSL) / 6 sigma
  std::optional<float> ratio;  // 1 / Cp
  std::optional<float> cpk;    // min(Cpu, Cpl)
  std::optional<float> cpu;    // (USL - mean) / 3 sigma
  std::optional<float> cpl;    // (mean - LSL) / 3 sigma
  // Shares (0..1) of readings outside the tolerance: above USL or below LSL. A reading
  // on a limit is inside.
  float observed_above = 0;
  float observed_below = 0;
  float observed_outside = 0;
  // The same under the normal distribution of mean and sigma; nothing when sigma is 0.
  std::optional<float> expected_above;
  std::optional<float> expected_below;
  std::optional<float> expected_outside;
};

// readings: every reading of the valid samples; individuals: reading 1 of each valid sample
// in sample order (for the moving ranges of basis 'E').
Capability ComputeCapability(std::span<const float> readings, std::span<const float> individuals,
                             SigmaBasis basis, const ToleranceLimits& limits);

}  // namespace spc
