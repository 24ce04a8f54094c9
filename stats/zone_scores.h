// The zone chart's scoring: bands of one sigma each side of the centre line, each valid point
// scored by its band, the scores summed while the points stay on one side, a signal at a sum
// of eight. docs/zone-charts.md gives the rule with a worked example.
#pragma once

#include <span>
#include <vector>

#include "store/records.h"  // SampleFlag

namespace spc {

// A signal is a sum of at least this much.
inline constexpr int kZoneSignalSum = 8;

// Sigma of the individuals from their average moving range: MRB / d2, d2 = 1.128 for ranges
// of two.
float ZoneSigma(float average_moving_range);

// The score of a value: 1 within one sigma of the centre, 2 within two, 4 within three, 8
// beyond. A value on a boundary lies within it. Needs sigma > 0.
int ZoneScore(float value, float centre, float sigma);

enum class ZoneSide { kOnCentre, kAbove, kBelow };

struct ZonePoint {
  int row = 0;  // index of the sample among those given
  float value = 0;
  ZoneSide side = ZoneSide::kOnCentre;
  int score = 0;
  int sum = 0;          // the running sum this point brings it to
  bool signal = false;  // the sum reached kZoneSignalSum; the next point starts afresh
};

// The valid samples scored in order. A point on the other side of the centre line from the
// points before it starts the sum again; a point on the centre line belongs to no side and
// adds its score to the sum as it runs. After a signal the sum starts again from the next
// point. With sigma 0 or less (no spread) nothing can be scored: no point is given.
std::vector<ZonePoint> ScoreZones(std::span<const SampleFlag> flags, std::span<const float> values,
                                  float centre, float sigma);

}  // namespace spc
