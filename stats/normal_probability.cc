#include "stats/normal_probability.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace spc {

double NormalCdf(double z) {
  return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

double NormalDensity(double z) {
  return std::exp(-0.5 * z * z) / std::sqrt(2 * std::numbers::pi);
}

double NormalQuantile(double p) {
  if (p <= 0) return -std::numeric_limits<double>::infinity();
  if (p >= 1) return std::numeric_limits<double>::infinity();
  // Bisection on the monotone NormalCdf: slow beside a rational approximation, but exact to
  // the last bit and a plot holds at most a few hundred points.
  double lo = -40, hi = 40;
  for (int i = 0; i < 200 && hi - lo > 0; ++i) {
    double mid = 0.5 * (lo + hi);
    if (mid == lo || mid == hi) break;
    (NormalCdf(mid) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

std::vector<double> NormalScores(int n) {
  std::vector<double> z;
  for (int i = 1; i <= n; ++i) z.push_back(NormalQuantile((i - 0.375) / (n + 0.25)));
  return z;
}

namespace {

// Mean and sample standard deviation, summed in double.
void MeanAndSd(std::span<const float> x, double& mean, double& sd) {
  double sum = 0;
  for (float v : x) sum += v;
  mean = x.empty() ? 0 : sum / static_cast<double>(x.size());
  double ss = 0;
  for (float v : x) ss += (v - mean) * (v - mean);
  sd = x.size() > 1 ? std::sqrt(ss / static_cast<double>(x.size() - 1)) : 0;
}

}  // namespace

NormalPlot MakeNormalPlot(std::span<const float> readings) {
  NormalPlot plot;
  plot.sorted.assign(readings.begin(), readings.end());
  std::sort(plot.sorted.begin(), plot.sorted.end());
  for (double z : NormalScores(static_cast<int>(plot.sorted.size())))
    plot.scores.push_back(static_cast<float>(z));
  double mean = 0, sd = 0;
  MeanAndSd(readings, mean, sd);
  plot.mean = mean;
  plot.sigma = static_cast<float>(sd);
  return plot;
}

std::optional<NormalityTest> AndersonDarling(std::span<const float> readings) {
  const int n = static_cast<int>(readings.size());
  if (n < kMinNormalityReadings) return std::nullopt;
  double mean = 0, sd = 0;
  MeanAndSd(readings, mean, sd);
  if (!(sd > 0)) return std::nullopt;
  std::vector<double> x(readings.begin(), readings.end());
  std::sort(x.begin(), x.end());
  // Tails of the standard normal at each standardised reading, each from its own side so that
  // a far reading does not lose its logarithm to rounding.
  double s = 0;
  for (int i = 1; i <= n; ++i) {
    double zi = (x[static_cast<size_t>(i - 1)] - mean) / sd;
    double zj = (x[static_cast<size_t>(n - i)] - mean) / sd;
    s += (2.0 * i - 1) * (std::log(NormalCdf(zi)) + std::log(NormalCdf(-zj)));
  }
  const double a2 = -n - s / n;
  const double a = a2 * (1 + 0.75 / n + 2.25 / (static_cast<double>(n) * n));
  double p;
  if (a >= 0.6) {
    p = std::exp(1.2937 - 5.709 * a + 0.0186 * a * a);
  } else if (a >= 0.34) {
    p = std::exp(0.9177 - 4.279 * a - 1.38 * a * a);
  } else if (a >= 0.2) {
    p = 1 - std::exp(-8.318 + 42.796 * a - 59.938 * a * a);
  } else {
    p = 1 - std::exp(-13.436 + 101.14 * a - 223.73 * a * a);
  }
  p = std::clamp(p, 0.0, 1.0);
  return NormalityTest{static_cast<float>(a2), static_cast<float>(a), static_cast<float>(p)};
}

}  // namespace spc
