/*
 * Builds one characteristic's figures in steps that feed each other: mean and moving ranges, then
 * control limits, then the chart's first signal, then capability. Flags and values keep an entry
 * for every sample so that their indices match the moving ranges, while only valid samples reach
 * the capability.
 */
#include "stats/characteristic_figures.h"

#include <algorithm>

#include "stats/chart_tests.h"

namespace spc {

bool HasTolerance(const Characteristic& c) {
  switch (c.tolerancing()) {
    case Tolerancing::kBilateral:
      return true;
    case Tolerancing::kUpperOnly:
      return c.tolerance_plus != kNotSpecified;
    case Tolerancing::kLowerOnly:
      return c.tolerance_minus != kNotSpecified;
  }
  return false;
}

CharacteristicFigures FiguresOf(std::span<const RetrievedSample> samples, int readings_per_sample,
                                const Characteristic& c, SigmaBasis basis) {
  CharacteristicFigures f;
  for (const RetrievedSample& s : samples) {
    f.flags.push_back(s.flag);
    f.values.push_back(s.readings[0]);
    if (s.flag == SampleFlag::kValid) ++f.valid;
  }
  f.individuals = MeanAndMovingRanges(f.flags, f.values, f.valid);
  // With fewer than two valid samples the limits, signal and tolerance keep their defaults.
  if (!f.enough()) return f;

  f.limits = ComputeControlValues(f.individuals.mean, f.individuals.average_moving_range, c.lcl_x,
                                  c.ucl_x, c.ucl_r);
  std::vector<ChartSample> chart;
  for (size_t i = 0; i < f.values.size(); ++i)
    chart.push_back({f.flags[i], f.values[i], f.individuals.moving_ranges[i]});
  f.signal = RunChartTests(chart, f.limits);

  f.tolerance = LimitsOfTolerance(c.specified_value, c.tolerance_plus, c.tolerance_minus);
  if (!HasTolerance(c)) return f;
  // The clamp keeps the index k within a sample's readings: a count of 0 reads one. Five valid
  // samples of 3 give 15 readings and 5 individuals.
  const int per_sample = std::clamp(readings_per_sample, 1, kMaxReadings);
  std::vector<float> readings, individuals;
  for (const RetrievedSample& s : samples) {
    if (s.flag != SampleFlag::kValid) continue;
    for (int k = 0; k < per_sample; ++k) readings.push_back(s.readings[static_cast<size_t>(k)]);
    individuals.push_back(s.readings[0]);
  }
  f.capability = ComputeCapability(readings, individuals, basis, f.tolerance);
  // ComputeCapability leaves cpk empty on a one-sided tolerance, so the index comes from its only
  // side.
  switch (f.tolerance.type) {
    case Tolerancing::kBilateral:
      f.cpk = f.capability->cpk;
      break;
    case Tolerancing::kUpperOnly:
      f.cpk = f.capability->cpu;
      break;
    case Tolerancing::kLowerOnly:
      f.cpk = f.capability->cpl;
      break;
  }
  return f;
}

}  // namespace spc
