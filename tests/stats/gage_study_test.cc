// Gage study arithmetic against the worked examples of the automotive industry's reference
// manual of measurement systems analysis (4th edition, 2010): its short-method study (2
// appraisers x 5 parts), its gage R&R study (appraisers A, B, C x 10 parts x 3 trials), its
// bias study (15 readings of a part of reference 6.00) and its linearity study (5 parts of
// reference 2 to 10, 12 readings each). Every expected figure was worked out in python3 from
// the raw readings by the formulas of docs/gage-studies.md in double precision, with the
// manual's constants; the manual's own rounded figures agree with each (they are quoted
// beside it). The p-values come from integrating the t and F densities numerically.
#include "stats/gage_study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace spc {
namespace {

// Published readings as the manual prints them: [appraiser][trial][part].
using Sheet = std::vector<std::vector<std::vector<double>>>;

CrossedReadings Crossed(const Sheet& sheet) {
  CrossedReadings r;
  r.appraisers = static_cast<int>(sheet.size());
  r.trials = static_cast<int>(sheet[0].size());
  r.parts = static_cast<int>(sheet[0][0].size());
  r.values.resize(static_cast<size_t>(r.appraisers * r.parts * r.trials));
  for (int a = 0; a < r.appraisers; ++a) {
    for (int t = 0; t < r.trials; ++t) {
      for (int p = 0; p < r.parts; ++p) {
        r.values[static_cast<size_t>((a * r.parts + p) * r.trials + t)] = sheet[a][t][p];
      }
    }
  }
  return r;
}

// The R&R study: appraisers A, B, C; ten parts; three trials.
const Sheet kRnRSheet = {{{0.29, -0.56, 1.34, 0.47, -0.80, 0.02, 0.59, -0.31, 2.26, -1.36},
                          {0.41, -0.68, 1.17, 0.50, -0.92, -0.11, 0.75, -0.20, 1.99, -1.25},
                          {0.64, -0.58, 1.27, 0.64, -0.84, -0.21, 0.66, -0.17, 2.01, -1.31}},
                         {{0.08, -0.47, 1.19, 0.01, -0.56, -0.20, 0.47, -0.63, 1.80, -1.68},
                          {0.25, -1.22, 0.94, 1.03, -1.20, 0.22, 0.55, 0.08, 2.12, -1.62},
                          {0.07, -0.68, 1.34, 0.20, -1.28, 0.06, 0.83, -0.34, 2.19, -1.50}},
                         {{0.04, -1.38, 0.88, 0.14, -1.46, -0.29, 0.02, -0.46, 1.77, -1.49},
                          {-0.11, -1.13, 1.09, 0.20, -1.07, -0.67, 0.01, -0.56, 1.45, -1.77},
                          {-0.15, -0.96, 0.67, 0.11, -1.45, -0.49, 0.21, -0.49, 1.87, -2.16}}};

// A process sigma and a tolerance of our own, chosen so that no share coincides with another.
const GageReference kSigmaAndTolerance = {1.2, 5.0};

::testing::AssertionResult Close(double actual, double expected, double relative = 1e-9) {
  const double allowed = std::max(std::fabs(expected) * relative, 1e-15);
  if (std::fabs(actual - expected) <= allowed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

::testing::AssertionResult Close(std::optional<double> actual, std::optional<double> expected) {
  if (!actual || !expected) {
    if (actual.has_value() == expected.has_value()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (actual ? "given" : "not given") << " where "
                                         << (expected ? "given" : "not given") << " was expected";
  }
  return Close(*actual, *expected);
}

struct Expected {
  double value;
  std::optional<double> of_total, of_process, of_tolerance;
};

void ExpectFigure(const GageFigure& f, const Expected& e, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_TRUE(Close(f.value, e.value));
  EXPECT_TRUE(Close(f.percent_of_total, e.of_total));
  EXPECT_TRUE(Close(f.percent_of_process, e.of_process));
  EXPECT_TRUE(Close(f.percent_of_tolerance, e.of_tolerance));
}

void ExpectRnR(const GageRnR& r, const Expected (&e)[5], int ndc) {
  ExpectFigure(r.ev, e[0], "EV");
  ExpectFigure(r.av, e[1], "AV");
  ExpectFigure(r.grr, e[2], "GRR");
  ExpectFigure(r.pv, e[3], "PV");
  ExpectFigure(r.tv, e[4], "TV");
  EXPECT_EQ(r.ndc, ndc);
}

// Readings that vary in every way, for the checks of counts and constants.
CrossedReadings Varied(int appraisers, int parts, int trials) {
  CrossedReadings r{appraisers, parts, trials, {}};
  for (int a = 0; a < appraisers; ++a) {
    for (int p = 0; p < parts; ++p) {
      for (int t = 0; t < trials; ++t)
        r.values.push_back(p + 0.1 * a + 0.01 * ((a * 7 + p * 3 + t * 5) % 11));
    }
  }
  return r;
}

TEST(RangeMethod, TheShortMethodExamples) {
  struct Case {
    const char* what;
    CrossedReadings readings;
    GageReference ref;
    std::vector<double> part_ranges;
    double average_range, d2_star;
    Expected grr;
  };
  const Case cases[] = {
      // The manual's short method: process sigma .0777; GRR .0588, 75.7 % of the process (it
      // rounds d2* to 1.19). The tolerance of .5 is ours.
      {"two appraisers",
       Crossed({{{0.85, 0.75, 1.00, 0.45, 0.50}}, {{0.80, 0.70, 0.95, 0.55, 0.60}}}),
       {0.0777, 0.5},
       {0.05, 0.05, 0.05, 0.10, 0.10},
       0.07,
       1.19105,
       {0.0587716720541, std::nullopt, 75.63921757, 70.52600646}},
      // The first trial of the R&R study taken as a short study of 3 appraisers x 10 parts.
      {"three appraisers",
       Crossed({{kRnRSheet[0][0]}, {kRnRSheet[1][0]}, {kRnRSheet[2][0]}}),
       kSigmaAndTolerance,
       {0.25, 0.91, 0.46, 0.46, 0.90, 0.31, 0.57, 0.32, 0.49, 0.32},
       0.499,
       1.71573,
       {0.290838302064, std::nullopt, 24.23652517, 34.90059625}},
      // Nothing divides by the GRR of appraisers who agree on every part.
      {"appraisers agreeing",
       Crossed({{{1, 2, 3, 4, 5}}, {{1, 2, 3, 4, 5}}}),
       kSigmaAndTolerance,
       {0, 0, 0, 0, 0},
       0,
       1.19105,
       {0, std::nullopt, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RangeMethodStudy s = RangeMethod(c.readings, c.ref);
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.part_ranges.size(), c.part_ranges.size());
    for (size_t p = 0; p < c.part_ranges.size(); ++p) {
      EXPECT_TRUE(Close(s.part_ranges[p], c.part_ranges[p])) << p;
    }
    EXPECT_TRUE(Close(s.average_range, c.average_range));
    EXPECT_DOUBLE_EQ(s.d2_star, c.d2_star);
    ExpectFigure(s.grr, c.grr, "GRR");
  }
}

TEST(RangeMethod, TakesD2StarForTheAppraisersAndParts) {
  // sqrt(d2^2 + d3^2 / g) from d2 and d3 of ranges of m normal readings, integrated
  // numerically; the manual's table agrees within one unit of its fifth decimal.
  struct Case {
    int m, g;
    double d2_star;
  };
  const Case cases[] = {
      {2, 5, 1.1910464}, {2, 6, 1.1808329},  {2, 7, 1.1734830}, {2, 8, 1.1679403},
      {2, 9, 1.1636111}, {2, 10, 1.1601360}, {3, 5, 1.7385709}, {3, 6, 1.7309888},
      {3, 7, 1.7255526}, {3, 8, 1.7214642},  {3, 9, 1.7182776}, {3, 10, 1.7157240},
  };
  for (const Case& c : cases) {
    const RangeMethodStudy s = RangeMethod(Varied(c.m, c.g, 1), {});
    ASSERT_EQ(s.error, "") << c.m << " x " << c.g;
    EXPECT_NEAR(s.d2_star, c.d2_star, 1e-5) << c.m << " x " << c.g;
    EXPECT_DOUBLE_EQ(s.grr.value, s.average_range / s.d2_star);
  }
}

TEST(AverageRangeMethod, TheRnRStudy) {
  // The manual: R-bar A .184, B .513, C .328; X-diff .4446; Rp 3.511; EV .20186, AV .22967,
  // GRR .30577, PV 1.10460, TV 1.14613; 17.6, 20.0, 26.7 and 96.4 % of TV; ndc 5.
  const AverageRangeStudy s = AverageRangeMethod(Crossed(kRnRSheet), kSigmaAndTolerance);
  ASSERT_EQ(s.error, "");
  const double appraiser_ranges[] = {0.184, 0.513, 0.328};
  const double appraiser_averages[] = {0.190333333333, 0.0683333333333, -0.254333333333};
  for (int a = 0; a < 3; ++a) {
    EXPECT_TRUE(Close(s.appraiser_ranges[a], appraiser_ranges[a])) << a;
    EXPECT_TRUE(Close(s.appraiser_averages[a], appraiser_averages[a])) << a;
  }
  // Appraiser B's ranges, to pin the [appraiser][part] order.
  const double b_ranges[] = {0.18, 0.75, 0.40, 1.02, 0.72, 0.42, 0.36, 0.71, 0.39, 0.18};
  ASSERT_EQ(s.ranges.size(), 3u);
  for (int p = 0; p < 10; ++p) EXPECT_TRUE(Close(s.ranges[1][p], b_ranges[p])) << p;
  const double part_averages[] = {0.168888888889, -0.851111111111, 1.09888888889,  0.366666666667,
                                  -1.06444444444, -0.185555555556, 0.454444444444, -0.342222222222,
                                  1.94,           -1.57111111111};
  ASSERT_EQ(s.part_averages.size(), 10u);
  for (int p = 0; p < 10; ++p) EXPECT_TRUE(Close(s.part_averages[p], part_averages[p])) << p;
  EXPECT_TRUE(Close(s.average_range, 0.341666666667));
  EXPECT_TRUE(Close(s.appraiser_difference, 0.444666666667));
  EXPECT_TRUE(Close(s.part_range, 3.51111111111));
  EXPECT_TRUE(Close(s.ucl_range, 0.87945));
  ExpectRnR(s.figures,
            {{0.201856666667, 17.6119520366, 16.8213888889, 24.2228},
             {0.229667029103, 20.0384003548, 19.1389190919, 27.5600434924},
             {0.305766345654, 26.678049841, 25.4805288045, 36.6919614785},
             {1.10459555556, 96.3757316791, 92.0496296296, 132.551466667},
             {1.14613454685, 100, 95.5112122377, 137.536145622}},
            5);
}

TEST(AverageRangeMethod, TakesTheConstantsForTheCounts) {
  // K1 = 1 / d2 of the trials, K2 and K3 = 1 / d2* (one range) of the appraisers and of the
  // parts, D4 = 1 + 3 d3 / d2 of the trials; d2 and d3 integrated numerically. Each of the
  // manual's constants is within half a unit of its last place of these, except D4 for 3
  // trials: its 2.574 was worked from d2 and d3 rounded to three places (2.5746 unrounded).
  struct Case {
    int appraisers, parts, trials;
    double k1, k2, k3, d4;
  };
  const Case cases[] = {
      {2, 2, 2, 0.886227, 0.707107, 0.707107, 3.26653},
      {3, 3, 3, 0.590818, 0.523138, 0.523138, 2.57459},
      {2, 4, 2, 0.886227, 0.707107, 0.446655, 3.26653},
      {2, 5, 3, 0.590818, 0.707107, 0.403023, 2.57459},
      {3, 6, 2, 0.886227, 0.523138, 0.374177, 3.26653},
      {2, 7, 2, 0.886227, 0.707107, 0.353382, 3.26653},
      {2, 8, 2, 0.886227, 0.707107, 0.337509, 3.26653},
      {2, 9, 2, 0.886227, 0.707107, 0.324894, 3.26653},
      {2, 10, 2, 0.886227, 0.707107, 0.314560, 3.26653},
  };
  for (const Case& c : cases) {
    const AverageRangeStudy s = AverageRangeMethod(Varied(c.appraisers, c.parts, c.trials), {});
    SCOPED_TRACE(::testing::Message() << c.appraisers << " x " << c.parts << " x " << c.trials);
    ASSERT_EQ(s.error, "");
    EXPECT_NEAR(s.k1, c.k1, 5e-5);
    EXPECT_NEAR(s.k2, c.k2, 5e-5);
    EXPECT_NEAR(s.k3, c.k3, 5e-5);
    EXPECT_NEAR(s.ucl_range / s.average_range, c.d4, 6e-4);
  }
}

// Appraiser B reads the parts in the reverse order of A: a large interaction, hardly any
// difference between appraisers or between parts. Worked out by hand (in python3).
const Sheet kCrossedOver = {{{10.0, 12.0, 14.0}, {10.2, 12.2, 14.2}},
                            {{14.0, 12.1, 10.0}, {14.2, 11.9, 10.2}}};

TEST(AverageRangeMethod, AppraiserVariationBelowZeroIsZeroAndNdcAtLeastOne) {
  // (X-diff K2)^2 = (.0333 x .7071)^2 = .000556 < EV^2 / (3 x 2) = .005236; 1.41 PV / GRR
  // = .208.
  const AverageRangeStudy s = AverageRangeMethod(Crossed(kCrossedOver), {});
  ASSERT_EQ(s.error, "");
  ExpectRnR(s.figures,
            {{0.17724, 98.9286465483, std::nullopt, std::nullopt},
             {0, 0, std::nullopt, std::nullopt},
             {0.17724, 98.9286465483, std::nullopt, std::nullopt},
             {0.026155, 14.598729127, std::nullopt, std::nullopt},
             {0.179159430745, 100, std::nullopt, std::nullopt}},
            1);
}

struct Row {
  const char* source;
  int df;
  double ss;
  std::optional<double> ms, f, p;
};

void ExpectTable(const std::vector<AnovaRow>& table, const std::vector<Row>& rows) {
  ASSERT_EQ(table.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].source);
    EXPECT_EQ(table[i].source, rows[i].source);
    EXPECT_EQ(table[i].df, rows[i].df);
    EXPECT_TRUE(Close(table[i].ss, rows[i].ss));
    EXPECT_TRUE(Close(table[i].ms, rows[i].ms));
    EXPECT_TRUE(Close(table[i].f, rows[i].f));
    ASSERT_EQ(table[i].p.has_value(), rows[i].p.has_value());
    if (rows[i].p) {
      EXPECT_TRUE(Close(*table[i].p, *rows[i].p, 1e-7));
    }
  }
}

TEST(AnovaMethod, TheRnRStudyPoolsItsInteraction) {
  // The manual: SS 88.3619, 3.1673, .3590, 2.7589, total 94.6471; F 492.29, 79.41, .434 with
  // p .974 for the interaction, pooled; EV .19993, AV .22684, GRR .30237, PV 1.04233, TV
  // 1.08530; 18.4, 20.9, 27.9 and 96.0 % of TV; ndc 4.
  const AnovaStudy s = AnovaMethod(Crossed(kRnRSheet), kSigmaAndTolerance);
  ASSERT_EQ(s.error, "");
  ExpectTable(
      s.table,
      {{"PART", 9, 88.3619344444, 9.81799271605, 492.291422664, 1.16306399493e-19},
       {"APPRAISER", 2, 3.16726222222, 1.58363111111, 79.4060492008, 1.17447760634e-09},
       {"PART X APPRAISER", 18, 0.358982222222, 0.0199434567901, 0.433721030135, 0.974106404329},
       {"REPEATABILITY", 60, 2.75893333333, 0.0459822222222},
       {"TOTAL", 89, 94.6471122222}});
  EXPECT_TRUE(s.interaction_pooled);
  ExpectTable(s.pooled_table,
              {{"PART", 9, 88.3619344444, 9.81799271605, 245.613910386, 2.02101179452e-53},
               {"APPRAISER", 2, 3.16726222222, 1.58363111111, 39.6172457097, 1.33759462384e-12},
               {"REPEATABILITY", 78, 3.11791555556, 0.0399732763533},
               {"TOTAL", 89, 94.6471122222}});
  EXPECT_TRUE(Close(s.repeatability_variance, 0.0399732763533));
  EXPECT_TRUE(Close(s.appraiser_variance, 0.0514552611586));
  EXPECT_EQ(s.interaction_variance, 0);
  EXPECT_TRUE(Close(s.part_variance, 1.08644660441));
  ExpectRnR(s.figures,
            {{0.199933179721, 18.4219349659, 16.6610983101, 23.9919815665},
             {0.226837521496, 20.9009133684, 18.9031267914, 27.2205025796},
             {0.302371522323, 27.8606508811, 25.1976268602, 36.2845826787},
             {1.04232749384, 96.0405337994, 86.8606244865, 125.079299261},
             {1.08529956322, 100, 90.4416302682, 130.235947586}},
            4);
}

TEST(AnovaMethod, AStrongInteractionStaysAndNegativeComponentsAreZero) {
  // F of the interaction 800.17 (p 5.2e-8): kept, so parts and appraisers are tested against
  // it; their mean squares lie below it, so both variance components are 0.
  const AnovaStudy s = AnovaMethod(Crossed(kCrossedOver), {});
  ASSERT_EQ(s.error, "");
  ExpectTable(
      s.table,
      {{"PART", 2, 0.00666666666667, 0.00333333333333, 0.000208289939596, 0.999791753436},
       {"APPRAISER", 1, 0.00333333333333, 0.00333333333333, 0.000208289939596, 0.989795387085},
       {"PART X APPRAISER", 2, 32.0066666667, 16.0033333333, 800.166666667, 5.21130793643e-08},
       {"REPEATABILITY", 6, 0.12, 0.02},
       {"TOTAL", 11, 32.1366666667}});
  EXPECT_FALSE(s.interaction_pooled);
  EXPECT_TRUE(s.pooled_table.empty());
  EXPECT_TRUE(Close(s.repeatability_variance, 0.02));
  EXPECT_EQ(s.appraiser_variance, 0);
  EXPECT_TRUE(Close(s.interaction_variance, 7.99166666667));
  EXPECT_EQ(s.part_variance, 0);
  ExpectRnR(s.figures,
            {{0.141421356237, 4.99635814946, std::nullopt, std::nullopt},
             {2.82695360179, 99.8751040312, std::nullopt, std::nullopt},
             {2.83048876816, 100, std::nullopt, std::nullopt},
             {0, 0, std::nullopt, std::nullopt},
             {2.83048876816, 100, std::nullopt, std::nullopt}},
            1);
}

TEST(AnovaMethod, TakesCountsBeyondTheRangeTables) {
  const AnovaStudy s = AnovaMethod(Varied(5, 12, 4), {});
  EXPECT_EQ(s.error, "");
  ASSERT_EQ(s.table.size(), 5u);
  EXPECT_EQ(s.table[4].df, 5 * 12 * 4 - 1);
}

TEST(GageBias, TheBiasStudy) {
  // The manual: reference 6.00, process variation 2.5 (sigma 2.5 / 6); mean 6.0067, sigma
  // .2120, sigma of the bias .0547, t .1218 with 14 df, 95 % interval -.1107 to .1241, .3 %
  // of the process variation. The tolerance of .5 is ours.
  const std::vector<double> readings = {5.8, 5.7, 5.9, 5.9, 6.0, 6.1, 6.0, 6.1,
                                        6.4, 6.3, 6.0, 6.1, 6.2, 5.6, 6.0};
  const BiasStudy s = GageBias(readings, 6.0, {2.5 / 6, 0.5});
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.n, 15);
  EXPECT_EQ(s.df, 14);
  EXPECT_TRUE(Close(s.mean, 6.006666667));
  EXPECT_TRUE(Close(s.bias, 0.006666666667, 1e-8));
  EXPECT_TRUE(Close(s.repeatability_sigma, 0.2120197655));
  EXPECT_TRUE(Close(s.standard_error, 0.05474326805));
  EXPECT_TRUE(Close(s.t, 0.1217805751, 1e-8));
  EXPECT_TRUE(Close(s.p, 0.9048035362, 1e-8));
  EXPECT_TRUE(Close(s.ci_low, -0.1107459659, 1e-8));
  EXPECT_TRUE(Close(s.ci_high, 0.1240792992, 1e-8));
  EXPECT_TRUE(Close(s.percent_of_process, 0.2666666667));
  EXPECT_TRUE(Close(s.percent_of_tolerance, 1.333333333));
}

TEST(GageLinearity, TheLinearityStudy) {
  // The manual: slope -.1317, intercept .7367, s .23954, R^2 .714, t -12.043 and 10.158 with
  // 58 df; process variation 6.00 (sigma 1): linearity .79, 13.17 %. Average biases .491667,
  // .125, .025, -.291667, -.616667.
  const double references[] = {2, 4, 6, 8, 10};
  const double readings[5][12] = {{2.7, 2.5, 2.4, 2.5, 2.7, 2.3, 2.5, 2.5, 2.4, 2.4, 2.6, 2.4},
                                  {5.1, 3.9, 4.2, 5.0, 3.8, 3.9, 3.9, 3.9, 3.9, 4.0, 4.1, 3.8},
                                  {5.8, 5.7, 5.9, 5.9, 6.0, 6.1, 6.0, 6.1, 6.4, 6.3, 6.0, 6.1},
                                  {7.6, 7.7, 7.8, 7.7, 7.8, 7.8, 7.8, 7.7, 7.8, 7.5, 7.6, 7.7},
                                  {9.1, 9.3, 9.5, 9.3, 9.4, 9.5, 9.5, 9.5, 9.6, 9.2, 9.3, 9.4}};
  // Given trial by trial, the references mixed, as a study records them.
  std::vector<LinearityPoint> points;
  for (int t = 0; t < 12; ++t) {
    for (int g = 4; g >= 0; --g) points.push_back({references[g], readings[g][t]});
  }
  const LinearityStudy s = GageLinearity(points, {1.0, std::nullopt});
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.n, 60);
  EXPECT_EQ(s.df, 58);
  EXPECT_TRUE(Close(s.slope, -0.1316666667));
  EXPECT_TRUE(Close(s.intercept, 0.7366666667));
  EXPECT_TRUE(Close(s.s, 0.2395397886));
  EXPECT_TRUE(Close(s.r_squared, 0.7143184159));
  EXPECT_TRUE(Close(s.t_slope, -12.04255941));
  EXPECT_TRUE(Close(s.p_slope, 2.037715582e-17, 1e-7));
  EXPECT_TRUE(Close(s.t_intercept, 10.15751886));
  EXPECT_TRUE(Close(s.p_intercept, 1.733799595e-14, 1e-7));
  EXPECT_TRUE(Close(s.linearity, 0.79));
  EXPECT_TRUE(Close(s.percent_linearity, 13.16666667));
  ASSERT_EQ(s.references, std::vector<double>(std::begin(references), std::end(references)));
  const double average_bias[] = {0.4916666667, 0.125, 0.025, -0.2916666667, -0.6166666667};
  ASSERT_EQ(s.average_bias.size(), 5u);
  for (int g = 0; g < 5; ++g) EXPECT_TRUE(Close(s.average_bias[g], average_bias[g], 1e-8)) << g;
  // The band: t(.975, 58) = 2.001717484 x s x sqrt(1/60 + (x - 6)^2 / 480).
  const std::pair<double, double> band[] = {
      {2, 0.1072174433}, {6, 0.06190201974}, {10, 0.1072174433}, {0, 0.1451731045}};
  for (auto [x, half_width] : band) {
    EXPECT_TRUE(Close(s.BandHalfWidth(x), half_width)) << x;
  }
  EXPECT_TRUE(Close(s.Fit(2), 0.4733333333));
}

TEST(GagePercentages, ExistOnlyAgainstAGivenReferenceAboveZero) {
  const GageReference refs[] = {{}, {0.0, 0.0}, {-1.0, -5.0}};
  for (const GageReference& ref : refs) {
    const AverageRangeStudy s = AverageRangeMethod(Crossed(kRnRSheet), ref);
    ASSERT_EQ(s.error, "");
    EXPECT_FALSE(s.figures.grr.percent_of_process);
    EXPECT_FALSE(s.figures.grr.percent_of_tolerance);
    EXPECT_TRUE(s.figures.grr.percent_of_total);
    const BiasStudy b = GageBias(Varied(2, 5, 1).values, 1, ref);
    ASSERT_EQ(b.error, "");
    EXPECT_FALSE(b.percent_of_process);
    EXPECT_FALSE(b.percent_of_tolerance);
  }
}

// A crossed study that fails, and what the screen is told.
enum class Method { kRange, kAverageRange, kAnova };

struct CrossedFailure {
  Method method;
  CrossedReadings readings;
  const char* error;
};

CrossedReadings With(CrossedReadings r, size_t index, double value) {
  r.values[index] = value;
  return r;
}

CrossedReadings Resized(CrossedReadings r, size_t size) {
  r.values.resize(size, 1.0);
  return r;
}

CrossedReadings AllAlike(int appraisers, int parts, int trials) {
  return {appraisers, parts, trials,
          std::vector<double>(static_cast<size_t>(appraisers * parts * trials), 0.1)};
}

// Every appraiser reads each part alike in every trial; the parts differ.
CrossedReadings NoGageVariation(int appraisers, int parts, int trials) {
  CrossedReadings r{appraisers, parts, trials, {}};
  for (int a = 0; a < appraisers; ++a) {
    for (int p = 0; p < parts; ++p) r.values.insert(r.values.end(), trials, 0.1 * p);
  }
  return r;
}

// Each appraiser repeats each reading exactly; the appraisers differ.
CrossedReadings TrialsAlike(int appraisers, int parts, int trials) {
  CrossedReadings r{appraisers, parts, trials, {}};
  for (int a = 0; a < appraisers; ++a) {
    for (int p = 0; p < parts; ++p) r.values.insert(r.values.end(), trials, 0.1 * p + 0.01 * a);
  }
  return r;
}

TEST(CrossedStudies, FailWithAMessageAndNoFigures) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const CrossedFailure cases[] = {
      {Method::kRange, Varied(1, 5, 1), "2 OR 3 APPRAISERS ARE NEEDED"},
      {Method::kRange, Varied(4, 5, 1), "2 OR 3 APPRAISERS ARE NEEDED"},
      {Method::kRange, Varied(2, 4, 1), "5 TO 10 PARTS ARE NEEDED"},
      {Method::kRange, Varied(2, 11, 1), "5 TO 10 PARTS ARE NEEDED"},
      {Method::kRange, Varied(2, 5, 2), "THE RANGE METHOD TAKES ONE TRIAL OF EACH PART"},
      {Method::kRange, Resized(Varied(2, 5, 1), 9), "READINGS ARE MISSING: 9 OF 10 GIVEN"},
      {Method::kRange, Resized(Varied(2, 5, 1), 11),
       "MORE READINGS THAN 2 APPRAISERS X 5 PARTS X 1 TRIALS"},
      {Method::kRange, With(Varied(2, 5, 1), 3, kNaN), "A READING IS NOT A NUMBER"},
      {Method::kRange, AllAlike(3, 10, 1), "THE READINGS DO NOT VARY: NO GRR CAN BE FORMED"},
      {Method::kRange, With(With(Varied(2, 5, 1), 0, 1e308), 5, -1e308),
       "THE READINGS ARE TOO LARGE OR TOO SMALL TO BE COMBINED"},
      {Method::kAverageRange, Varied(1, 5, 2), "2 OR 3 APPRAISERS ARE NEEDED"},
      {Method::kAverageRange, Varied(4, 5, 2), "2 OR 3 APPRAISERS ARE NEEDED"},
      {Method::kAverageRange, Varied(2, 1, 2), "2 TO 10 PARTS ARE NEEDED"},
      {Method::kAverageRange, Varied(2, 11, 2), "2 TO 10 PARTS ARE NEEDED"},
      {Method::kAverageRange, Varied(2, 5, 1), "2 OR 3 TRIALS ARE NEEDED"},
      {Method::kAverageRange, Varied(2, 5, 4), "2 OR 3 TRIALS ARE NEEDED"},
      {Method::kAverageRange, Resized(Varied(3, 10, 3), 88),
       "READINGS ARE MISSING: 88 OF 90 GIVEN"},
      {Method::kAverageRange, With(Varied(3, 10, 3), 89, kInf), "A READING IS NOT A NUMBER"},
      {Method::kAverageRange, AllAlike(2, 5, 2), "THE READINGS DO NOT VARY: NO GRR CAN BE FORMED"},
      {Method::kAverageRange, NoGageVariation(3, 10, 3),
       "THE GAGE SHOWS NO VARIATION: NO NDC CAN BE FORMED"},
      {Method::kAverageRange, With(With(Varied(2, 5, 2), 0, 1e308), 1, -1e308),
       "THE READINGS ARE TOO LARGE OR TOO SMALL TO BE COMBINED"},
      {Method::kAnova, Varied(1, 5, 2), "AT LEAST 2 APPRAISERS ARE NEEDED"},
      {Method::kAnova, Varied(2, 1, 2), "AT LEAST 2 PARTS ARE NEEDED"},
      {Method::kAnova, Varied(2, 5, 1), "AT LEAST 2 TRIALS ARE NEEDED"},
      {Method::kAnova, CrossedReadings{-3, -4, 2, {}}, "AT LEAST 2 APPRAISERS ARE NEEDED"},
      {Method::kAnova, Resized(Varied(2, 5, 2), 0), "READINGS ARE MISSING: 0 OF 20 GIVEN"},
      {Method::kAnova, CrossedReadings{50000, 50000, 2, {}}, "TOO MANY READINGS FOR ONE STUDY"},
      {Method::kAnova, With(Varied(2, 5, 2), 0, -kInf), "A READING IS NOT A NUMBER"},
      {Method::kAnova, AllAlike(2, 5, 2), "THE READINGS DO NOT VARY: NO GRR CAN BE FORMED"},
      {Method::kAnova, TrialsAlike(3, 10, 3), "THE TRIALS DO NOT VARY: NO F RATIO CAN BE FORMED"},
      {Method::kAnova, With(Varied(2, 5, 2), 0, 1e308),
       "THE READINGS ARE TOO LARGE OR TOO SMALL TO BE COMBINED"},
  };
  for (const CrossedFailure& c : cases) {
    const GageReference ref = kSigmaAndTolerance;
    switch (c.method) {
      case Method::kRange: {
        const RangeMethodStudy s = RangeMethod(c.readings, ref);
        EXPECT_EQ(s.error, c.error);
        EXPECT_TRUE(s.part_ranges.empty()) << c.error;
        EXPECT_EQ(s.grr.value, 0) << c.error;
        EXPECT_FALSE(s.grr.percent_of_tolerance) << c.error;
        break;
      }
      case Method::kAverageRange: {
        const AverageRangeStudy s = AverageRangeMethod(c.readings, ref);
        EXPECT_EQ(s.error, c.error);
        EXPECT_TRUE(s.ranges.empty()) << c.error;
        EXPECT_EQ(s.figures.grr.value, 0) << c.error;
        EXPECT_FALSE(s.figures.tv.percent_of_total) << c.error;
        break;
      }
      case Method::kAnova: {
        const AnovaStudy s = AnovaMethod(c.readings, ref);
        EXPECT_EQ(s.error, c.error);
        EXPECT_TRUE(s.table.empty()) << c.error;
        EXPECT_EQ(s.figures.grr.value, 0) << c.error;
        break;
      }
    }
  }
}

TEST(GageBias, FailsWithAMessage) {
  const std::vector<double> ten = Varied(2, 5, 1).values;
  std::vector<double> not_a_number = ten;
  not_a_number[4] = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> readings;
    double reference;
    const char* error;
  };
  const Case cases[] = {
      {std::vector<double>(ten.begin(), ten.begin() + 9), 1, "AT LEAST 10 READINGS ARE NEEDED"},
      {{}, 1, "AT LEAST 10 READINGS ARE NEEDED"},
      {not_a_number, 1, "A READING IS NOT A NUMBER"},
      {ten, std::numeric_limits<double>::infinity(), "THE REFERENCE VALUE IS NOT A NUMBER"},
      // Equal readings whose mean rounds away from them: s would come out above 0.
      {std::vector<double>(15, 0.1), 0.1, "THE READINGS DO NOT VARY: NO T CAN BE FORMED"},
  };
  for (const Case& c : cases) {
    const BiasStudy s = GageBias(c.readings, c.reference, kSigmaAndTolerance);
    EXPECT_EQ(s.error, c.error);
    EXPECT_EQ(s.n, 0) << c.error;
    EXPECT_EQ(s.t, 0) << c.error;
    EXPECT_FALSE(s.percent_of_tolerance) << c.error;
  }
}

TEST(GageLinearity, FailsWithAMessage) {
  // Two readings at each of the references 2, 4 and 6, each reading made by `read`.
  const auto study = [](auto read) {
    std::vector<LinearityPoint> points;
    for (double x : {2.0, 4.0, 6.0}) {
      points.push_back({x, read(x, 0)});
      points.push_back({x, read(x, 1)});
    }
    return points;
  };
  const auto varied = [](double x, int t) { return x + 0.1 * t + 0.01 * x * x; };
  std::vector<LinearityPoint> one_reading = study(varied);
  one_reading.pop_back();
  std::vector<LinearityPoint> not_a_number = study(varied);
  not_a_number[2].reference = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<LinearityPoint> points;
    const char* error;
  };
  const Case cases[] = {
      {"none", {}, "AT LEAST 2 REFERENCE VALUES ARE NEEDED"},
      {"one reference", {{5, 5.1}, {5, 5.2}, {5, 4.9}}, "AT LEAST 2 REFERENCE VALUES ARE NEEDED"},
      {"one reading", one_reading, "EACH REFERENCE VALUE NEEDS 2 READINGS OR MORE"},
      {"NaN", not_a_number, "A READING OR A REFERENCE VALUE IS NOT A NUMBER"},
      // The biases differ only by the rounding of reading - reference.
      {"constant bias", study([](double x, int) { return x + 0.1; }),
       "THE BIASES LIE ON A LINE: NO T CAN BE FORMED"},
      {"proportional bias", study([](double x, int) { return 1.1 * x; }),
       "THE BIASES LIE ON A LINE: NO T CAN BE FORMED"},
      {"no bias", study([](double x, int) { return x; }),
       "THE BIASES LIE ON A LINE: NO T CAN BE FORMED"},
  };
  for (const Case& c : cases) {
    const LinearityStudy s = GageLinearity(c.points, {1.0, std::nullopt});
    EXPECT_EQ(s.error, c.error) << c.what;
    EXPECT_EQ(s.n, 0) << c.what;
    EXPECT_FALSE(s.linearity) << c.what;
    EXPECT_EQ(s.BandHalfWidth(3), 0) << c.what;
  }
}

}  // namespace
}  // namespace spc
