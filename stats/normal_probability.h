// The normal distribution, normal scores for a probability plot, and the Anderson-Darling test
// of normality with its p-value.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace spc {

// Share of the standard normal distribution at or below z.
double NormalCdf(double z);
// The density of the standard normal distribution at z.
double NormalDensity(double z);
// The z at which NormalCdf reaches p (0 < p < 1); -inf and +inf at 0 and 1.
double NormalQuantile(double p);

// Expected standard normal order statistics by Blom's positions (i - 3/8) / (n + 1/4),
// i = 1..n, the vertical scale of a normal probability plot.
std::vector<double> NormalScores(int n);

struct NormalPlot {
  std::vector<float> sorted;  // the readings in ascending order
  std::vector<float> scores;  // the normal score of each
  // The fitted line: reading = mean + sigma * score. The mean stays in double, so that a
  // label rounds the quotient itself, not a single near it.
  double mean = 0;
  float sigma = 0;  // sample standard deviation
};
NormalPlot MakeNormalPlot(std::span<const float> readings);

struct NormalityTest {
  float a2 = 0;           // Anderson-Darling statistic
  float a2_adjusted = 0;  // A2 (1 + 0.75/n + 2.25/n^2)
  float p_value = 0;      // probability of so large a statistic from normal data
};
// The test of the readings against the normal distribution of their own mean and sample
// standard deviation; nothing with fewer than 8 readings or all readings equal, where the
// p-value approximation does not hold.
std::optional<NormalityTest> AndersonDarling(std::span<const float> readings);

inline constexpr int kMinNormalityReadings = 8;

}  // namespace spc
