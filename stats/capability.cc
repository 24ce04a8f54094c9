#include "stats/capability.h"

#include <algorithm>
#include <cmath>

#include "stats/normal_probability.h"

namespace spc {

ToleranceLimits LimitsOfTolerance(float specified_value, float upper_slot, float lower_slot) {
  ToleranceLimits l;
  l.type = TolerancingOf(specified_value, lower_slot);
  if (l.type == Tolerancing::kBilateral) {
    // Summed in double, kept as singles: a reading typed as the limit is on it.
    l.upper = static_cast<float>(static_cast<double>(specified_value) + upper_slot);
    l.lower = static_cast<float>(static_cast<double>(specified_value) - std::fabs(lower_slot));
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

Capability ComputeCapability(std::span<const float> readings, std::span<const float> individuals,
                             SigmaBasis basis, const ToleranceLimits& limits) {
  Capability c;
  c.readings = static_cast<int>(readings.size());
  const double mean = Mean(readings);
  const double sigma = basis == SigmaBasis::kEstimated
                           ? AverageMovingRange(individuals) / kD2MovingRange
                           : SampleStandardDeviation(readings);
  c.mean = static_cast<float>(mean);
  c.sigma = static_cast<float>(sigma);

  const auto single = [](double v) { return std::optional<float>(static_cast<float>(v)); };
  if (sigma > 0) {
    if (limits.upper) c.cpu = single((*limits.upper - mean) / (3 * sigma));
    if (limits.lower) c.cpl = single((mean - *limits.lower) / (3 * sigma));
    if (limits.upper && limits.lower) {
      const double cp = (*limits.upper - *limits.lower) / (6 * sigma);
      c.cp = single(cp);
      if (cp != 0) c.ratio = single(1 / cp);
      c.cpk = single(
          std::min((*limits.upper - mean) / (3 * sigma), (mean - *limits.lower) / (3 * sigma)));
    }
    const double above = limits.upper ? NormalCdf(-(*limits.upper - mean) / sigma) : 0;
    const double below = limits.lower ? NormalCdf((*limits.lower - mean) / sigma) : 0;
    c.expected_above = single(above);
    c.expected_below = single(below);
    c.expected_outside = single(above + below);
  }

  int above = 0, below = 0;
  for (float v : readings) {
    if (limits.upper && v > *limits.upper) ++above;
    if (limits.lower && v < *limits.lower) ++below;
  }
  if (!readings.empty()) {
    const double n = static_cast<double>(readings.size());
    c.observed_above = static_cast<float>(above / n);
    c.observed_below = static_cast<float>(below / n);
    c.observed_outside = static_cast<float>((above + below) / n);
  }
  return c;
}

}  // namespace spc
