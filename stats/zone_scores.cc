/*
 * Turns valid samples into zone chart points in one pass. ScoreZones takes each point's band from
 * ZoneScore and carries the side last taken and the running sum from point to point. ZoneSigma
 * derives a sigma from the average moving range.
 */
#include "stats/zone_scores.h"

#include <algorithm>
#include <cmath>

#include "stats/capability.h"  // kD2MovingRange

namespace spc {

float ZoneSigma(float average_moving_range) {
  return static_cast<float>(average_moving_range / kD2MovingRange);
}

int ZoneScore(float value, float centre, float sigma) {
  const double d = std::fabs(static_cast<double>(value) - centre);
  if (d <= sigma) return 1;
  if (d <= 2.0 * sigma) return 2;
  if (d <= 3.0 * sigma) return 4;
  return 8;
}

std::vector<ZonePoint> ScoreZones(std::span<const SampleFlag> flags, std::span<const float> values,
                                  float centre, float sigma) {
  std::vector<ZonePoint> points;
  // The negated test turns away a NaN sigma too.
  if (!(sigma > 0)) return points;
  const size_t n = std::min(flags.size(), values.size());
  ZoneSide running = ZoneSide::kOnCentre;
  int sum = 0;
  for (size_t i = 0; i < n; ++i) {
    if (flags[i] != SampleFlag::kValid) continue;
    ZonePoint p;
    p.row = static_cast<int>(i);
    p.value = values[i];
    p.side = values[i] > centre   ? ZoneSide::kAbove
             : values[i] < centre ? ZoneSide::kBelow
                                  : ZoneSide::kOnCentre;
    p.score = ZoneScore(values[i], centre, sigma);
    if (p.side != ZoneSide::kOnCentre) {
      // The reset comes before the score is added, so the crossing point counts itself: with
      // centre 10 and sigma 1, the values 11.5, 10 and 9.5 give sums of 2, 3 and 1.
      if (running != ZoneSide::kOnCentre && p.side != running) sum = 0;
      running = p.side;
    }
    sum += p.score;
    p.sum = sum;
    p.signal = sum >= kZoneSignalSum;
    if (p.signal) sum = 0;
    points.push_back(p);
  }
  return points;
}

}  // namespace spc
