// Capability arithmetic against values worked out by hand from two published data sets:
// Michelson's 1879 speed-of-light measurements (first run of 20, km/s less 299000) and the
// girths of 31 black cherry trees (Ryan, Joiner and Ryan, Minitab Student Handbook).
#include "stats/capability.h"

#include <gtest/gtest.h>

#include <vector>

#include "stats/normal_probability.h"

namespace spc {
namespace {

const std::vector<float> kMichelson = {850,  740, 900, 1070, 930, 850, 950,  980,  980, 880,
                                       1000, 980, 930, 650,  760, 810, 1000, 1000, 960, 960};
const std::vector<float> kGirth = {8.3f,  8.6f,  8.8f,  10.5f, 10.7f, 10.8f, 11.0f, 11.0f,
                                   11.1f, 11.2f, 11.3f, 11.4f, 11.4f, 11.7f, 12.0f, 12.9f,
                                   12.9f, 13.3f, 13.7f, 13.8f, 14.0f, 14.2f, 14.5f, 16.0f,
                                   16.3f, 17.3f, 17.5f, 17.9f, 18.0f, 18.0f, 20.6f};

// With a nominal, the slots are distances from it: 900 + 200 = 1100 and 900 - 150 = 750, whichever
// sign the 150 has. Without a nominal, the slot that is filled is the limit itself, and the other
// side is nullopt rather than zero. Limits are compared exactly, so 10.5 - 0.2 must give the same
// single as 10.3.
TEST(LimitsOfTolerance, FollowTheToleranceTypeAndTheSizeOfTheMinusTolerance) {
  struct Case {
    float nominal, upper_slot, lower_slot;
    Tolerancing type;
    std::optional<float> lsl, usl;
  };
  const Case cases[] = {
      {900, 200, -150, Tolerancing::kBilateral, 750, 1100},
      {900, 200, 150, Tolerancing::kBilateral, 750, 1100},  // minus typed without its sign
      {10.5f, 0.2f, 0.2f, Tolerancing::kBilateral, 10.3f, 10.7f},
      {kNotSpecified, 18, kNotSpecified, Tolerancing::kUpperOnly, std::nullopt, 18},
      {kNotSpecified, kNotSpecified, 9, Tolerancing::kLowerOnly, 9, std::nullopt},
  };
  for (const Case& c : cases) {
    ToleranceLimits l = LimitsOfTolerance(c.nominal, c.upper_slot, c.lower_slot);
    EXPECT_EQ(l.type, c.type) << c.nominal;
    EXPECT_EQ(l.lower, c.lsl) << c.nominal;
    EXPECT_EQ(l.upper, c.usl) << c.nominal;
  }
}

// The basis changes sigma and what is divided by it, but not the mean or the observed fractions.
// For basis A, Cp = 350 / (6 x 104.926) = .5559 and the ratio is its inverse, 1.7987. CPU = (1100
// - 909) / (3 x 104.926) = .6068 and CPL = (909 - 750) / (3 x 104.926) = .5051; Cpk is the smaller
// of the two.
TEST(ComputeCapability, BilateralBothSigmaBases) {
  // Mean 18180 / 20 = 909. Basis A: s = 104.9260; basis E: the 19 moving ranges sum to 1750,
  // R-bar = 92.10526, sigma = 92.10526 / 1.128 = 81.65360. LSL 750, USL 1100.
  const ToleranceLimits limits = LimitsOfTolerance(900, 200, -150);
  struct Case {
    SigmaBasis basis;
    float sigma, cp, ratio, cpk, cpu, cpl, exp_above, exp_below;
  };
  const Case cases[] = {
      {SigmaBasis::kActual, 104.9260f, 0.5559472f, 1.798732f, 0.5051177f, 0.6067766f, 0.5051177f,
       0.03435439f, 0.06484150f},
      {SigmaBasis::kEstimated, 81.65360f, 0.7144000f, 1.399776f, 0.6490834f, 0.7797166f, 0.6490834f,
       0.009663843f, 0.02575237f},
  };
  for (const Case& c : cases) {
    Capability r = ComputeCapability(kMichelson, kMichelson, c.basis, limits);
    EXPECT_EQ(r.readings, 20);
    EXPECT_FLOAT_EQ(r.mean, 909);
    EXPECT_NEAR(r.sigma, c.sigma, 1e-3);
    EXPECT_NEAR(*r.cp, c.cp, 1e-6);
    EXPECT_NEAR(*r.ratio, c.ratio, 1e-6);
    EXPECT_NEAR(*r.cpk, c.cpk, 1e-6);
    EXPECT_NEAR(*r.cpu, c.cpu, 1e-6);
    EXPECT_NEAR(*r.cpl, c.cpl, 1e-6);
    // 740 and 650 lie below 750: 2 of 20; nothing above 1100.
    EXPECT_FLOAT_EQ(r.observed_below, 0.1f);
    EXPECT_FLOAT_EQ(r.observed_above, 0);
    EXPECT_FLOAT_EQ(r.observed_outside, 0.1f);
    EXPECT_NEAR(*r.expected_above, c.exp_above, 1e-7);
    EXPECT_NEAR(*r.expected_below, c.exp_below, 1e-7);
    // The two tails do not overlap, so the expected fraction outside is their plain sum.
    EXPECT_NEAR(*r.expected_outside, c.exp_above + c.exp_below, 1e-7);
  }
}

// Cp, its ratio and Cpk need both limits and stay empty here. The side that has a limit is
// computed as usual: for LSL 9 on basis A, CPL = (13.24839 - 9) / (3 x 3.138139) = .45126.
TEST(ComputeCapability, OneSidedTolerancesGiveOnlyTheirSide) {
  // Girth: mean 410.7 / 31 = 13.24839, s = 3.138139. Basis E: R-bar = 12.3 / 30 = .41,
  // sigma = .3634752.
  struct Case {
    ToleranceLimits limits;
    SigmaBasis basis;
    std::optional<float> cpu, cpl;
    float observed, expected;
  };
  const Case cases[] = {
      // Three trees of 8.3, 8.6 and 8.8 lie below 9.
      {LimitsOfTolerance(kNotSpecified, kNotSpecified, 9), SigmaBasis::kActual, std::nullopt,
       0.4512640f, 3.0f / 31, 0.08790137f},
      {LimitsOfTolerance(kNotSpecified, kNotSpecified, 9), SigmaBasis::kEstimated, std::nullopt,
       3.896082f, 3.0f / 31, 7.318966e-32f},
      // 18.0 is on the limit and inside; only 20.6 lies above.
      {LimitsOfTolerance(kNotSpecified, 18, kNotSpecified), SigmaBasis::kActual, 0.5047167f,
       std::nullopt, 1.0f / 31, 0.06499389f},
  };
  for (const Case& c : cases) {
    Capability r = ComputeCapability(kGirth, kGirth, c.basis, c.limits);
    EXPECT_NEAR(r.mean, 13.24839f, 1e-5);
    EXPECT_FALSE(r.cp);
    EXPECT_FALSE(r.cpk);
    EXPECT_FALSE(r.ratio);
    // The presence check also proves that the side without a limit is empty, and it stops the test
    // before an empty optional is dereferenced below.
    ASSERT_EQ(r.cpu.has_value(), c.cpu.has_value());
    ASSERT_EQ(r.cpl.has_value(), c.cpl.has_value());
    if (c.cpu) {
      EXPECT_NEAR(*r.cpu, *c.cpu, 1e-6);
    }
    if (c.cpl) {
      EXPECT_NEAR(*r.cpl, *c.cpl, 1e-6);
    }
    EXPECT_FLOAT_EQ(r.observed_outside, c.observed);
    // The tolerance scales with the expected value, because a fixed 1e-7 would accept zero for the
    // tail of 7.3e-32. That tail lies 11.7 sigmas out; computed as 1 minus a number close to 1 it
    // would be lost to rounding.
    EXPECT_NEAR(*r.expected_outside, c.expected, c.expected * 1e-5);
  }
}

// Sigma is zero, so the indices and the expected fractions have no divisor and stay empty. The
// observed fraction only counts readings against the limits 4 and 6, and is therefore still a real
// 0.
TEST(ComputeCapability, EqualReadingsHaveNoIndices) {
  const std::vector<float> same = {5, 5, 5, 5};
  Capability r = ComputeCapability(same, same, SigmaBasis::kActual, LimitsOfTolerance(5, 1, -1));
  EXPECT_EQ(r.sigma, 0);
  EXPECT_FALSE(r.cp);
  EXPECT_FALSE(r.cpk);
  EXPECT_FALSE(r.expected_outside);
  EXPECT_EQ(r.observed_outside, 0);
}

TEST(ComputeCapability, EstimatedSigmaUsesTheIndividualsInSampleOrder) {
  // Readings 1 and 2 of three samples: s over all six readings, R-bar over reading 1 only.
  const std::vector<float> readings = {10, 12, 14, 16, 11, 13};
  const std::vector<float> individuals = {10, 14, 11};
  // The order and choice of values matter for sigma. Ranges over the six readings as listed would
  // be 2, 2, 2, 5 and 2, with mean 2.6 instead of 3.5; sorting the individuals to 10, 11, 14 would
  // give a mean of 2.
  Capability e = ComputeCapability(readings, individuals, SigmaBasis::kEstimated,
                                   LimitsOfTolerance(12, 6, -6));
  EXPECT_FLOAT_EQ(e.mean, 76.0f / 6);
  EXPECT_NEAR(e.sigma, 3.5 / 1.128, 1e-6);  // (4 + 3) / 2
}

// A blank basis counts as actual, so a characteristic without a choice still gets a sigma.
TEST(SigmaBasisOf, OnlyETakesTheEstimate) {
  EXPECT_EQ(SigmaBasisOf('E'), SigmaBasis::kEstimated);
  EXPECT_EQ(SigmaBasisOf('A'), SigmaBasis::kActual);
  EXPECT_EQ(SigmaBasisOf(' '), SigmaBasis::kActual);
}

// The adjusted statistic is A2 x (1 + .75 / n + 2.25 / n^2). For the 20 speeds the factor is
// 1.043125, which takes .67243 to .70142. The p-values fall on either side of .05, so the two sets
// would be judged differently at that level.
TEST(AndersonDarling, MatchesHandComputedStatisticAndPValue) {
  struct Case {
    const std::vector<float>* data;
    float a2, a2_adjusted, p;
  };
  const Case cases[] = {
      {&kMichelson, 0.6724255f, 0.7014238f, 0.06709958f},
      {&kGirth, 0.7454996f, 0.7652813f, 0.04668194f},
  };
  for (const Case& c : cases) {
    auto t = AndersonDarling(*c.data);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->a2, c.a2, 1e-6);
    EXPECT_NEAR(t->a2_adjusted, c.a2_adjusted, 1e-6);
    EXPECT_NEAR(t->p_value, c.p, 1e-6);
  }
  // These seven readings differ, so it is their number that rules them out. The ten equal ones
  // below have no spread and cannot be standardised.
  const std::vector<float> few = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_FALSE(AndersonDarling(few));
  const std::vector<float> equal(10, 3.0f);
  EXPECT_FALSE(AndersonDarling(equal));
}

// The score of rank i is the normal quantile of (i - 3/8) / (n + 1/4). For n = 5, rank 1 gives
// .625 / 5.25 = .1190 and so -1.1798, while rank 3 gives exactly .5 and so 0.
TEST(NormalScores, AreBlomPositionsOfTheStandardNormal) {
  std::vector<double> z = NormalScores(5);
  const double want[] = {-1.179761118, -0.4972005707, 0, 0.4972005707, 1.179761118};
  ASSERT_EQ(z.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(z[i], want[i], 1e-9);
  EXPECT_NEAR(NormalCdf(1.959963985), 0.975, 1e-10);
  EXPECT_NEAR(NormalQuantile(0.025), -1.959963985, 1e-9);
}

// The data starts with 850, so 650 at the front shows that the plot sorts its own copy. Mean and
// sigma match those of ComputeCapability on the actual basis.
TEST(MakeNormalPlot, SortsTheReadingsAndFitsTheLineOfMeanAndSigma) {
  NormalPlot p = MakeNormalPlot(kMichelson);
  EXPECT_EQ(p.sorted.front(), 650);
  EXPECT_EQ(p.sorted.back(), 1070);
  EXPECT_EQ(p.scores.size(), 20u);
  EXPECT_FLOAT_EQ(p.mean, 909);
  EXPECT_NEAR(p.sigma, 104.9260f, 1e-3);
}

// Quantiles worked out by hand from the regularized incomplete gamma function (its series and
// continued fraction in double), matching the published tables to their 3 decimals; 2.5
// degrees of freedom, as a moving-range sigma has, is no table's.
TEST(ChiSquareQuantile, MatchesTheTablesAndTakesFractionalDegreesOfFreedom) {
  struct Case {
    double p, dof, x;
  };
  const Case cases[] = {
      {0.025, 19, 8.906516482}, {0.975, 19, 32.85232686}, {0.025, 1, 0.0009820691172},
      {0.975, 1, 5.023886187},  {0.025, 30, 16.79077227}, {0.975, 100, 129.5611972},
      {0.5, 2.5, 1.873847768},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ChiSquareQuantile(c.p, c.dof), c.x, c.x * 1e-8) << c.p << " " << c.dof;
}

// nu = (4/pi) m^2 / 2 (m (2 - 4/pi) + 2 (m - 1) c), c = (4/pi)(sqrt(3)/2 + pi/12 - 1), worked
// by hand; simulated intervals of normal readings with it cover Cp 95 % of the time, with
// n - 1 instead only 87 %.
TEST(MovingRangeDegreesOfFreedom, AreAboutSixTenthsOfTheMovingRanges) {
  const std::pair<int, double> cases[] = {
      {0, 0}, {1, 0.8759691969}, {19, 11.68525097}, {30, 18.33910642}, {99, 60.08276193}};
  for (auto [m, dof] : cases) EXPECT_NEAR(MovingRangeDegreesOfFreedom(m), dof, 1e-8) << m;
}

// Michelson's speeds, 900 +200 -150 (LSL 750, USL 1100, target 900), worked by hand in double:
// within sigma 81.65360 (R-bar 92.10526 / 1.128, 11.68525 degrees of freedom), overall
// s = 104.9260 (19). Intervals: Cp sqrt(chi2 / dof) and Bissell's Cpk -/+ 1.959964
// sqrt(1 / 9n + Cpk^2 / 2 dof). Cpm: tau = sqrt(sum (x - 900)^2 / 19) = 105.3316, 150 / 3 tau.
TEST(StudyCapability, WithinAndOverallIndicesWithTheirIntervals) {
  struct Expected {
    double sigma, dof, cp, cp_lo, cp_hi, cpk, cpk_lo, cpk_hi, cpu, cpl;
  };
  const Expected within = {81.65360209,  11.68525097, 0.7144,       0.4291536129, 0.9999353105,
                           0.6490834286, 0.348096821, 0.9500700361, 0.7797165714, 0.6490834286};
  const Expected overall = {104.9260391,  19,           0.5559471588, 0.3806366939, 0.7310377133,
                            0.5051177043, 0.2880135935, 0.7222218151, 0.6067766134, 0.5051177043};
  const CapabilityStudy c = StudyCapability(kMichelson, kMichelson, SigmaBasis::kActual,
                                            LimitsOfTolerance(900, 200, -150));
  for (const auto& [got, want] : {std::pair{&c.within, &within}, std::pair{&c.overall, &overall}}) {
    SCOPED_TRACE(want == &within ? "within" : "overall");
    EXPECT_NEAR(got->sigma, want->sigma, 1e-6);
    EXPECT_NEAR(got->dof, want->dof, 1e-8);
    EXPECT_NEAR(*got->cp, want->cp, 1e-6);
    EXPECT_NEAR(got->cp_interval->lower, want->cp_lo, 1e-6);
    EXPECT_NEAR(got->cp_interval->upper, want->cp_hi, 1e-6);
    EXPECT_NEAR(*got->cpk, want->cpk, 1e-6);
    EXPECT_NEAR(got->cpk_interval->lower, want->cpk_lo, 1e-6);
    EXPECT_NEAR(got->cpk_interval->upper, want->cpk_hi, 1e-6);
    EXPECT_NEAR(*got->cpu, want->cpu, 1e-6);
    EXPECT_NEAR(*got->cpl, want->cpl, 1e-6);
  }
  EXPECT_NEAR(*c.cpm, 0.4746915507, 1e-6);
  EXPECT_DOUBLE_EQ(c.mean, 909);
  EXPECT_FLOAT_EQ(c.observed.below, 0.1f);
  EXPECT_FLOAT_EQ(c.observed.above, 0);
}

// The basis names the sigma of the headline and of the expected shares.
TEST(StudyCapability, TheSigmaBasisNamesTheHeadlineAndTheExpectedShares) {
  struct Case {
    SigmaBasis basis;
    double sigma, above, below;
  };
  const Case cases[] = {{SigmaBasis::kEstimated, 81.65360209, 0.009663843261, 0.02575236784},
                        {SigmaBasis::kActual, 104.9260391, 0.03435439488, 0.06484150224}};
  for (const Case& c : cases) {
    const CapabilityStudy s =
        StudyCapability(kMichelson, kMichelson, c.basis, LimitsOfTolerance(900, 200, -150));
    EXPECT_NEAR(s.Headline().sigma, c.sigma, 1e-6);
    EXPECT_NEAR(s.expected->above, c.above, 1e-8);
    EXPECT_NEAR(s.expected->below, c.below, 1e-8);
    EXPECT_NEAR(s.expected->outside, c.above + c.below, 1e-8);
  }
}

// Girth against a lower limit of 9: Cpk is Cpl; no Cp and no Cpm. Worked by hand: mean
// 13.24839, within sigma .3634752 (18.33911 degrees of freedom), s = 3.138139 (30).
TEST(StudyCapability, OneSidedToleranceHasCpkAsItsOneSide) {
  const CapabilityStudy c = StudyCapability(kGirth, kGirth, SigmaBasis::kActual,
                                            LimitsOfTolerance(kNotSpecified, kNotSpecified, 9));
  struct Case {
    const SigmaIndices* got;
    double cpk, lo, hi;
  };
  const Case cases[] = {{&c.within, 3.896081703, 2.629758422, 5.162404984},
                        {&c.overall, 0.4512640185, 0.2875370184, 0.6149910186}};
  for (const Case& k : cases) {
    EXPECT_FALSE(k.got->cp);
    EXPECT_FALSE(k.got->cp_interval);
    EXPECT_FALSE(k.got->cpu);
    EXPECT_EQ(k.got->cpk, k.got->cpl);
    EXPECT_NEAR(*k.got->cpk, k.cpk, 1e-6);
    EXPECT_NEAR(k.got->cpk_interval->lower, k.lo, 1e-6);
    EXPECT_NEAR(k.got->cpk_interval->upper, k.hi, 1e-6);
  }
  EXPECT_FALSE(c.cpm);
}

// Cpm needs a target within both limits.
TEST(CpmOf, NeedsATargetWithinTheLimits) {
  struct Case {
    ToleranceLimits limits;
    std::optional<float> cpm;
  };
  const Case cases[] = {
      {LimitsOfTolerance(900, 150, 150), 0.4746915507f},  // centred: 300 / 6 tau
      {LimitsOfTolerance(900, -10, 50), std::nullopt},    // 850 to 890 leaves 900 outside
      {LimitsOfTolerance(kNotSpecified, 1100, kNotSpecified), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<float> got = CpmOf(kMichelson, c.limits);
    ASSERT_EQ(got.has_value(), c.cpm.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.cpm, 1e-6);
    }
  }
  const std::vector<float> on_target(5, 900.0f);
  EXPECT_FALSE(CpmOf(on_target, LimitsOfTolerance(900, 150, 150)));
}

// A tolerance (+) typed with the wrong sign: USL 700 below LSL 750. Nothing is computed from
// it; the sigmas still are.
TEST(StudyCapability, LimitsThatCrossGiveNoIndexAndNoShare) {
  const ToleranceLimits crossed = LimitsOfTolerance(900, -200, -150);
  ASSERT_TRUE(crossed.Crossed());
  EXPECT_FALSE(LimitsOfTolerance(900, -150, 150).Crossed());  // limits that meet
  const CapabilityStudy s = StudyCapability(kMichelson, kMichelson, SigmaBasis::kActual, crossed);
  for (const SigmaIndices* i : {&s.within, &s.overall}) {
    EXPECT_GT(i->sigma, 0);
    EXPECT_FALSE(i->cp || i->cpk || i->cpu || i->cpl || i->cp_interval || i->cpk_interval);
  }
  EXPECT_FALSE(s.cpm);
  EXPECT_FALSE(s.expected);
  EXPECT_EQ(s.observed.outside, 0);
  const Capability c = ComputeCapability(kMichelson, kMichelson, SigmaBasis::kActual, crossed);
  EXPECT_FALSE(c.cp || c.ratio || c.cpk || c.cpu || c.cpl || c.expected_outside);
  EXPECT_EQ(c.observed_outside, 0);
}

}  // namespace
}  // namespace spc
