// The individual values of a report and their moving ranges.
#pragma once

#include <span>
#include <vector>

#include "store/records.h"  // SampleFlag

namespace spc {

struct IndividualsSummary {
  float mean = 0;
  float average_moving_range = 0;
  std::vector<float> moving_ranges;  // of row i at [i], one per row
};

// Rows i = 0..n-1 with their flags and individual values; `valid` is the count of valid rows
// the averages divide by. The mean is that of the valid values; a deleted row's moving range
// is against the row before, a valid row's against the previous valid row, every other
// moving range is 0; the average moving range is the sum of the valid rows' ranges over
// valid - 1. Sums in double, results single. With no valid row the mean is 0, with fewer
// than two the average moving range is 0.
IndividualsSummary MeanAndMovingRanges(std::span<const SampleFlag> flags,
                                       std::span<const float> values, int valid);

}  // namespace spc
