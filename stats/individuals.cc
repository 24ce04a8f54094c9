/*
 * Computes the mean of the individual values, a moving range for each row and the average of the
 * ranges. Separate passes treat the valid values, the deleted rows and the valid rows' ranges, and
 * a deleted row's range stays out of the average.
 */
#include "stats/individuals.h"

#include <algorithm>
#include <cmath>

namespace spc {

IndividualsSummary MeanAndMovingRanges(std::span<const SampleFlag> flags,
                                       std::span<const float> values, int valid) {
  const size_t n = std::min(flags.size(), values.size());
  IndividualsSummary out;
  out.moving_ranges.assign(n, 0.0f);
  auto range = [](float a, float b) {
    return static_cast<float>(std::fabs(static_cast<double>(a) - b));
  };

  double sum = 0;
  for (size_t i = 0; i < n; ++i)
    if (flags[i] == SampleFlag::kValid) sum += values[i];
  out.mean = valid > 0 ? static_cast<float>(sum / valid) : 0.0f;

  for (size_t i = 1; i < n; ++i)
    if (flags[i] == SampleFlag::kDeleted) out.moving_ranges[i] = range(values[i], values[i - 1]);

  double ranges = 0;
  bool have_previous = false;
  float previous = 0;
  for (size_t i = 0; i < n; ++i) {
    // A skipped row leaves `previous` alone: valid 10, deleted 50, valid 13 give ranges 0, 40 and
    // 3, and an average of 3 / (2 - 1) = 3.
    if (flags[i] != SampleFlag::kValid) continue;
    if (have_previous) {
      out.moving_ranges[i] = range(values[i], previous);
      ranges += out.moving_ranges[i];
    }
    previous = values[i];
    have_previous = true;
  }
  out.average_moving_range = valid > 1 ? static_cast<float>(ranges / (valid - 1)) : 0.0f;
  return out;
}

}  // namespace spc
