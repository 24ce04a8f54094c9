/*
 * Checks FiguresOf, which turns retrieved samples and a characteristic's specification into chart
 * figures, a signal text and capability indices. Each test builds samples from short texts, picks
 * a tolerance and a sigma basis, and compares the result with hand-worked numbers. The cases cover
 * calculated and stored limits, data with no spread or too few valid samples, and more than one
 * reading per sample. Capability and Cpk are separate optionals: either may be absent, so both are
 * tested for presence.
 */
#include "stats/characteristic_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats/chart_tests.h"

namespace spc {
namespace {

// Samples from "T10.2 S0 F11.9 ..." texts: flag then reading 1.
std::vector<RetrievedSample> Samples(const std::vector<std::string>& texts) {
  // Samples are numbered from 1 in text order, skipped and deleted ones included. Every text needs
  // a number after its flag, even "S0", because std::stof throws when it finds none.
  std::vector<RetrievedSample> out;
  int k = 0;
  for (const std::string& t : texts) {
    RetrievedSample s;
    s.sample = ++k;
    s.flag = DecodeSampleFlag(t[0]);
    s.readings[0] = std::stof(t.substr(1));
    out.push_back(s);
  }
  return out;
}

// With a specified value, upper and lower are distances from it; with kNotSpecified as value, they
// are the specification limits themselves, as in the "upper 10.8" case.
Characteristic Tolerance(float value, float upper, float lower) {
  Characteristic c;
  c.specified_value = value;
  c.tolerance_plus = upper;
  c.tolerance_minus = lower;
  return c;
}

// Worked by hand: valid values 10.2 10.5 10.1 10.4 (a skipped and a deleted sample between):
// mean 10.3; moving ranges 0.3 0.4 0.3, average 1/3; limits 10.3 -/+ 2.66/3, UCLR 3.27/3.
// Standard deviation sqrt(0.1 / 3) = 0.1825742; estimated sigma (1/3) / 1.128 = 0.2955083.
const std::vector<std::string> kFour = {"T10.2", "T10.5", "S0", "T10.1", "F11.9", "T10.4"};

TEST(CharacteristicFigures, TheReportsNumbersOfHandWorkedSamples) {
  struct Case {
    const char* name;
    Characteristic c;
    SigmaBasis basis;
    bool has_index;
    float cpk;
  };
  // Cpk is the distance from the mean to the nearer limit over three sigma: 10 +/- 1 gives (11 -
  // 10.3) / (3 * 0.1825742) = 1.278, and the upper limit 10.8 alone gives 0.5 / 0.5477 = 0.913.
  const Case cases[] = {
      {"bilateral 10 +/- 1, actual", Tolerance(10, 1, 1), SigmaBasis::kActual, true, 1.278019f},
      {"bilateral, estimated", Tolerance(10, 1, 1), SigmaBasis::kEstimated, true, 0.7896001f},
      {"tolerance (-) typed negative", Tolerance(10, 1, -1), SigmaBasis::kActual, true, 1.278019f},
      {"upper 10.8", Tolerance(kNotSpecified, 10.8f, kNotSpecified), SigmaBasis::kActual, true,
       0.9128709f},
      {"lower 9.5", Tolerance(kNotSpecified, kNotSpecified, 9.5f), SigmaBasis::kActual, true,
       1.460593f},
      {"no specification", Tolerance(kNotSpecified, kNotSpecified, kNotSpecified),
       SigmaBasis::kActual, false, 0},
  };
  for (const Case& c : cases) {
    const auto samples = Samples(kFour);
    const CharacteristicFigures f = FiguresOf(samples, 1, c.c, c.basis);
    EXPECT_EQ(f.valid, 4) << c.name;
    EXPECT_FLOAT_EQ(f.individuals.mean, 10.3f) << c.name;
    EXPECT_NEAR(f.individuals.average_moving_range, 1.0 / 3, 1e-6) << c.name;
    EXPECT_FALSE(f.limits.stored) << c.name;
    EXPECT_NEAR(f.limits.ucl, 10.3 + 2.66 / 3, 1e-5) << c.name;
    EXPECT_NEAR(f.limits.lcl, 10.3 - 2.66 / 3, 1e-5) << c.name;
    EXPECT_NEAR(f.limits.uclr, 3.27 / 3, 1e-5) << c.name;
    EXPECT_EQ(f.signal, "") << c.name;
    EXPECT_EQ(f.cpk.has_value(), c.has_index) << c.name;
    EXPECT_EQ(f.capability.has_value(), c.has_index) << c.name;
    // Without a specification the optional is empty and must not be dereferenced.
    if (f.cpk) {
      EXPECT_NEAR(*f.cpk, c.cpk, 2e-6) << c.name;
    }
  }
}

TEST(CharacteristicFigures, StoredLimitsAndTheirSignal) {
  Characteristic c = Tolerance(10, 1, 1);
  c.lcl_x = 9;
  c.ucl_x = 11;
  c.ucl_r = 0.5f;
  // Seven valid values above the centre 10 of the stored limits.
  const auto samples = Samples({"T10.1", "T10.2", "T10.3", "T10.2", "T10.4", "T10.3", "T10.2"});
  // The run depends on the stored centre: the samples' own mean is about 10.243, which would leave
  // 10.1 and 10.2 below it.
  const CharacteristicFigures f = FiguresOf(samples, 1, c, SigmaBasis::kActual);
  EXPECT_TRUE(f.limits.stored);
  EXPECT_FLOAT_EQ(f.limits.xbar, 10);
  EXPECT_FLOAT_EQ(f.limits.rbar, 0.5f / 3.27f);
  EXPECT_EQ(f.signal, kRunAboveCentre);
}

TEST(CharacteristicFigures, EdgesOfTheData) {
  // All values equal: no spread, so no limits apart and no index; no test fires.
  const auto equal = Samples({"T5", "T5", "T5", "T5"});
  CharacteristicFigures f = FiguresOf(equal, 1, Tolerance(5, 1, 1), SigmaBasis::kActual);
  EXPECT_TRUE(f.enough());
  EXPECT_FLOAT_EQ(f.limits.ucl, 5);
  EXPECT_FLOAT_EQ(f.limits.lcl, 5);
  EXPECT_EQ(f.signal, "");
  EXPECT_TRUE(f.capability.has_value());
  // The capability exists, but a standard deviation of 0 leaves Cpk without a divisor.
  EXPECT_FALSE(f.cpk.has_value());

  // One valid sample is no report.
  const auto one = Samples({"T5", "F9", "S1"});
  f = FiguresOf(one, 1, Tolerance(5, 1, 1), SigmaBasis::kActual);
  EXPECT_EQ(f.valid, 1);
  EXPECT_FALSE(f.enough());
  EXPECT_FALSE(f.capability.has_value());
  EXPECT_EQ(f.signal, "");
}

TEST(CharacteristicFigures, EveryReadingOfAValidSampleEntersTheCapability) {
  // Two readings a sample: 10 and 12, then 11 and 13. Mean 11.5, s = sqrt(5 / 3).
  std::vector<RetrievedSample> samples = Samples({"T10", "T11"});
  // Samples() fills only reading 1, so the second readings are added here.
  samples[0].readings[1] = 12;
  samples[1].readings[1] = 13;
  const CharacteristicFigures f =
      FiguresOf(samples, 2, Tolerance(11.5f, 3, 3), SigmaBasis::kActual);
  ASSERT_TRUE(f.capability);
  EXPECT_EQ(f.capability->readings, 4);
  EXPECT_FLOAT_EQ(f.capability->mean, 11.5f);
  EXPECT_FLOAT_EQ(f.individuals.mean, 10.5f);  // the chart takes reading 1 alone
  // The squared deviations from 11.5 sum to 5 over 3 degrees of freedom, and both limits lie 3
  // from the mean, giving about 0.775.
  EXPECT_NEAR(*f.cpk, 3 / (3 * std::sqrt(5.0 / 3)), 1e-6);
}

}  // namespace
}  // namespace spc
