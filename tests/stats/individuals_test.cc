#include "stats/individuals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spc {
namespace {

std::vector<SampleFlag> Flags(const std::string& letters) {
  std::vector<SampleFlag> flags;
  for (char c : letters) flags.push_back(DecodeSampleFlag(c));
  return flags;
}

// Worked by hand: valid values 10.2 10.5 10.1 10.4 (skipped and deleted rows between), so the
// mean is 41.2 / 4 = 10.3 and the valid ranges 0.3, 0.4, 0.3 average 1.0 / 3; the deleted
// row's range is against the row before it (|11.9 - 10.1| = 1.8), the skipped row's is 0.
TEST(Individuals, MeanAndMovingRangesByFlag) {
  struct Case {
    std::string flags;
    std::vector<float> values;
    int valid;
    float mean;
    float average_range;
    std::vector<float> ranges;
  };
  const Case cases[] = {
      {"TTSTFT",
       {10.2f, 10.5f, 0, 10.1f, 11.9f, 10.4f},
       4,
       10.3f,
       1.0f / 3,
       {0, 0.3f, 0, 0.4f, 1.8f, 0.3f}},
      {"FT", {4, 6}, 1, 6, 0, {0, 0}},            // one valid row: no average range
      {"SF", {4, 6}, 0, 0, 0, {0, 2}},            // none valid: no mean
      {"TXT", {1, 5, 4}, 2, 2.5f, 3, {0, 4, 3}},  // an unknown flag counts as deleted
      {"", {}, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const IndividualsSummary s = MeanAndMovingRanges(Flags(c.flags), c.values, c.valid);
    EXPECT_FLOAT_EQ(s.mean, c.mean);
    EXPECT_NEAR(s.average_moving_range, c.average_range, 1e-6);
    ASSERT_EQ(s.moving_ranges.size(), c.ranges.size());
    for (size_t i = 0; i < c.ranges.size(); ++i) EXPECT_NEAR(s.moving_ranges[i], c.ranges[i], 1e-5);
  }
}

TEST(Individuals, FlagBytesDecodeAsTheStatisticsCountThem) {
  EXPECT_EQ(DecodeSampleFlag('T'), SampleFlag::kValid);
  EXPECT_EQ(DecodeSampleFlag('S'), SampleFlag::kSkipped);
  for (char other : std::string("F t s\0X", 7))
    EXPECT_EQ(DecodeSampleFlag(other), SampleFlag::kDeleted);
  EXPECT_EQ(DecodeSampleFlag(std::string_view()), SampleFlag::kDeleted);
  EXPECT_EQ(SampleFlagByte(SampleFlag::kDeleted), 'F');
}

}  // namespace
}  // namespace spc
