/*
 * Turns plain readings into the figures of five gage studies, each a function that returns one
 * result struct. Each study checks its counts and readings first, fills a local result step by
 * step, and tests for overflow before handing it back; a failure at any point goes through Failed,
 * which returns a new struct with just the message. The three crossed studies share CheckReadings
 * and one index layout, and the two with repeated trials also share MeansOf and RnR. Bias and
 * linearity work from a flat list and take their p-values and interval factors from Student's t.
 * No state is kept between calls.
 */
#include "stats/gage_study.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <utility>

namespace spc {

namespace {

// The constants of the common measurement-systems reference, as it tabulates them
// (docs/gage-studies.md derives each).
constexpr int kFewestRangeParts = 5;
// Together with the fewest parts this fixes the columns of kD2Star: 10 - 5 = 5 is the last of its
// six, so a wider range of parts needs a wider table.
constexpr int kMostRangeParts = 10;
// d2* of an average of g ranges of m readings: [m - 2][g - 5].
constexpr double kD2Star[2][6] = {{1.19105, 1.18083, 1.17348, 1.16794, 1.16361, 1.16014},
                                  {1.73857, 1.73099, 1.72555, 1.72147, 1.71828, 1.71573}};
// K1, K2 and D4 are indexed by the count minus 2, so 3 trials read entry 1. AverageRangeMethod
// turns away other counts before it looks anything up.
constexpr double kK1[2] = {0.8862, 0.5908};  // 2, 3 trials
constexpr double kK2[2] = {0.7071, 0.5231};  // 2, 3 appraisers
constexpr double kD4[2] = {3.267, 2.574};    // 2, 3 trials
constexpr int kMostParts = 10;
// Indexed by parts - 2: kMostParts, 10, reads entry 8, the last one.
constexpr double kK3[9] = {0.7071, 0.5231, 0.4467, 0.4030, 0.3742,
                           0.3534, 0.3375, 0.3249, 0.3146};  // 2..10 parts
constexpr double kNdcFactor = 1.41;                          // sqrt(2) cut to two decimals
constexpr double kPoolAbove = 0.05;  // the interaction's p-value above which it is pooled
constexpr int kFewestBiasReadings = 10;
constexpr double kUpper95 = 0.975;  // the upper point of a two-sided 95 % interval

constexpr char kNotANumber[] = "A READING IS NOT A NUMBER";
constexpr char kOutOfRange[] = "THE READINGS ARE TOO LARGE OR TOO SMALL TO BE COMBINED";
constexpr char kNoVariation[] = "THE READINGS DO NOT VARY: NO GRR CAN BE FORMED";

// Study needs a default constructor and an `error` member. Starting from a new one means that a
// failure found late carries none of the figures already worked out.
template <typename Study>
Study Failed(std::string message) {
  Study s;
  s.error = std::move(message);
  return s;
}

// A reference figure that percentages can be taken against: given, above 0 and finite.
std::optional<double> Usable(std::optional<double> v) {
  // NaN fails the comparison with 0, and infinity has to be refused separately, since it would
  // turn each percentage into a plausible 0.
  if (v && *v > 0 && std::isfinite(*v)) return v;
  return std::nullopt;
}

// A share that exists only where it is finite (a tiny tolerance could overflow it).
std::optional<double> Percent(double numerator, std::optional<double> denominator) {
  if (!denominator) return std::nullopt;
  // A numerator that has itself overflowed or is NaN ends here as a missing share too.
  const double v = 100 * numerator / *denominator;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// The process figure compares one standard deviation with another, so the factor 6 cancels; a
// tolerance is a full width and needs the sixfold spread above it. A value of 0.5 with process
// sigma 2 and tolerance 12 gives 100 x 0.5 / 2 = 25 % and 100 x 6 x 0.5 / 12 = 25 %.
GageFigure Figure(double value, std::optional<double> total, const GageReference& ref) {
  GageFigure f;
  f.value = value;
  f.percent_of_total = Percent(value, total);
  f.percent_of_process = Percent(value, Usable(ref.process_sigma));
  f.percent_of_tolerance = Percent(kGageSpread * value, Usable(ref.tolerance));
  return f;
}

// The value alone decides, because Percent has already dropped any share that is not finite.
bool Finite(const GageFigure& f) {
  return std::isfinite(f.value);
}

bool Finite(const GageRnR& r) {
  return Finite(r.ev) && Finite(r.av) && Finite(r.grr) && Finite(r.pv) && Finite(r.tv);
}

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The figures of the long methods from EV, AV and PV. GRR is above 0 here.
GageRnR RnR(double ev, double av, double pv, const GageReference& ref) {
  GageRnR r;
  // hypot avoids squaring large figures into overflow. EV 3, AV 4 and PV 12 give GRR 5 and TV 13.
  // The shares of the total are ratios of standard deviations, here 38.5 % for GRR and 92.3 % for
  // PV, so they do not add up to 100 %.
  const double grr = std::hypot(ev, av);
  const double tv = std::hypot(grr, pv);
  r.ev = Figure(ev, tv, ref);
  r.av = Figure(av, tv, ref);
  r.grr = Figure(grr, tv, ref);
  r.pv = Figure(pv, tv, ref);
  r.tv = Figure(tv, tv, ref);
  // Truncated as the reference does; held within an int for a gage far finer than the parts.
  const double ndc = std::min(std::floor(kNdcFactor * pv / grr), static_cast<double>(INT_MAX));
  // Converting a double beyond the range of int is undefined, so the cap above has to come before
  // this cast. PV 12 and GRR 5 give 1.41 x 12 / 5 = 3.384, hence 3; a PV of 0 is lifted to 1.
  r.ndc = std::max(1, static_cast<int>(ndc));
  return r;
}

// The checks every crossed study shares once its counts are known to be in range: every
// reading there and a number, and not all alike.
std::string CheckReadings(const CrossedReadings& r) {
  // The product is formed in double because three large counts could overflow an int. Once it is
  // known to fit, the index and degrees-of-freedom products of the studies can be formed in int.
  const double expected = static_cast<double>(r.appraisers) * r.parts * r.trials;
  if (expected > INT_MAX) return "TOO MANY READINGS FOR ONE STUDY";
  const auto have = static_cast<double>(r.values.size());
  if (have < expected) {
    return "READINGS ARE MISSING: " + std::to_string(r.values.size()) + " OF " +
           std::to_string(static_cast<long long>(expected)) + " GIVEN";
  }
  if (have > expected) {
    return "MORE READINGS THAN " + std::to_string(r.appraisers) + " APPRAISERS X " +
           std::to_string(r.parts) + " PARTS X " + std::to_string(r.trials) + " TRIALS";
  }
  // Has to precede the search for the extremes, as NaN has no place in an ordering.
  if (!AllFinite(r.values)) return kNotANumber;
  const auto [lo, hi] = std::minmax_element(r.values.begin(), r.values.end());
  if (*lo == *hi) return kNoVariation;
  // An empty text is the sign of success that the callers test for.
  return "";
}

// Needs at least one value, or it divides 0 by 0.
double Mean(std::span<const double> v) {
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// Needs at least one value, since both iterators are dereferenced. The difference of two finite
// readings can still overflow to infinity, which the studies test for at their end.
double Range(std::span<const double> v) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return *hi - *lo;
}

// The readings of appraiser a on part p, its trials one after another.
std::span<const double> Cell(const CrossedReadings& r, int a, int p) {
  // A view into r.values, not a copy, so it must not outlive r. With 3 parts and 2 trials,
  // appraiser 1 on part 2 starts at (1 x 3 + 2) x 2 = 10 and covers entries 10 and 11.
  return std::span<const double>(r.values).subspan(
      static_cast<size_t>((a * r.parts + p) * r.trials), static_cast<size_t>(r.trials));
}

// Averages over the cells of the crossed layout.
struct CrossedMeans {
  std::vector<double> appraiser;          // [a]
  std::vector<double> part;               // [p]
  std::vector<std::vector<double>> cell;  // [a][p]
  double grand = 0;
};

// Relies on a complete layout, which CheckReadings has established: with equally many readings in
// each cell, averages of averages equal the averages of the readings themselves.
CrossedMeans MeansOf(const CrossedReadings& r) {
  CrossedMeans m;
  m.appraiser.assign(static_cast<size_t>(r.appraisers), 0);
  m.part.assign(static_cast<size_t>(r.parts), 0);
  m.cell.assign(static_cast<size_t>(r.appraisers),
                std::vector<double>(static_cast<size_t>(r.parts)));
  for (int a = 0; a < r.appraisers; ++a) {
    for (int p = 0; p < r.parts; ++p) {
      const double cell = Mean(Cell(r, a, p));
      m.cell[a][p] = cell;
      m.appraiser[a] += cell / r.parts;
      m.part[p] += cell / r.appraisers;
    }
  }
  // Appraiser averages of 10 and 12 give 11, the mean of all readings, because each appraiser has
  // the same number of them.
  m.grand = Mean(m.appraiser);
  return m;
}

}  // namespace

// With a single trial the appraisers' disagreement on a part cannot be split into repeatability
// and reproducibility, so the ranges lead straight to one combined GRR. Two appraisers on 5 parts
// with an average range of 0.23821 give 0.23821 / 1.19105 = 0.2. Appraisers who agree on every
// part give a GRR of 0, which is a valid result here because nothing divides by it.
RangeMethodStudy RangeMethod(const CrossedReadings& r, const GageReference& ref) {
  if (r.appraisers < 2 || r.appraisers > 3) {
    return Failed<RangeMethodStudy>("2 OR 3 APPRAISERS ARE NEEDED");
  }
  if (r.parts < kFewestRangeParts || r.parts > kMostRangeParts) {
    return Failed<RangeMethodStudy>("5 TO 10 PARTS ARE NEEDED");
  }
  if (r.trials != 1) {
    return Failed<RangeMethodStudy>("THE RANGE METHOD TAKES ONE TRIAL OF EACH PART");
  }
  if (std::string e = CheckReadings(r); !e.empty()) {
    return Failed<RangeMethodStudy>(e);
  }
  RangeMethodStudy out;
  std::vector<double> readings(static_cast<size_t>(r.appraisers));
  double sum = 0;
  for (int p = 0; p < r.parts; ++p) {
    for (int a = 0; a < r.appraisers; ++a) readings[a] = r.at(a, p, 0);
    out.part_ranges.push_back(Range(readings));
    sum += out.part_ranges.back();
  }
  out.average_range = sum / r.parts;
  out.d2_star = kD2Star[r.appraisers - 2][r.parts - kFewestRangeParts];
  if (!std::isfinite(out.average_range)) return Failed<RangeMethodStudy>(kOutOfRange);
  out.grr = Figure(out.average_range / out.d2_star, std::nullopt, ref);
  return out;
}

// Takes three spreads from the same readings: the ranges within cells give repeatability, the
// range of the appraiser averages gives reproducibility, and the range of the part averages gives
// part variation. The factors K1, K2 and K3 turn each range into a standard deviation.
AverageRangeStudy AverageRangeMethod(const CrossedReadings& r, const GageReference& ref) {
  if (r.appraisers < 2 || r.appraisers > 3) {
    return Failed<AverageRangeStudy>("2 OR 3 APPRAISERS ARE NEEDED");
  }
  if (r.parts < 2 || r.parts > kMostParts) {
    return Failed<AverageRangeStudy>("2 TO 10 PARTS ARE NEEDED");
  }
  if (r.trials < 2 || r.trials > 3) {
    return Failed<AverageRangeStudy>("2 OR 3 TRIALS ARE NEEDED");
  }
  if (std::string e = CheckReadings(r); !e.empty()) {
    return Failed<AverageRangeStudy>(e);
  }
  AverageRangeStudy out;
  const CrossedMeans means = MeansOf(r);
  out.appraiser_averages = means.appraiser;
  out.part_averages = means.part;
  out.ranges.assign(static_cast<size_t>(r.appraisers), {});
  for (int a = 0; a < r.appraisers; ++a) {
    double sum = 0;
    for (int p = 0; p < r.parts; ++p) {
      out.ranges[a].push_back(Range(Cell(r, a, p)));
      sum += out.ranges[a].back();
    }
    out.appraiser_ranges.push_back(sum / r.parts);
  }
  // Equals the average over all cells, as each appraiser has the same number of parts.
  out.average_range = Mean(out.appraiser_ranges);
  out.appraiser_difference = Range(out.appraiser_averages);
  out.part_range = Range(out.part_averages);
  out.k1 = kK1[r.trials - 2];
  out.k2 = kK2[r.appraisers - 2];
  out.k3 = kK3[r.parts - 2];
  // Reported for the caller; no range is compared with it here.
  out.ucl_range = kD4[r.trials - 2] * out.average_range;

  const double ev = out.average_range * out.k1;
  // sqrt(xk^2 - e^2) as sqrt(xk - e) sqrt(xk + e): no square to overflow.
  const double xk = out.appraiser_difference * out.k2;
  // The share of repeatability still left in an appraiser's average of parts x trials readings,
  // which has to come out of the appraiser spread. With xk = 5 and e = 3, AV is sqrt(2) x sqrt(8)
  // = 4; with xk at or below e it is 0.
  const double e = ev / std::sqrt(static_cast<double>(r.parts * r.trials));
  const double av = xk > e ? std::sqrt(xk - e) * std::sqrt(xk + e) : 0;
  const double pv = out.part_range * out.k3;
  // One of the two may be 0, since GRR then equals the other. Both being 0 must be caught before
  // RnR, which divides by GRR.
  if (ev == 0 && av == 0) {
    // Every appraiser read each part alike in every trial: the number of categories would
    // divide by a GRR of 0.
    return Failed<AverageRangeStudy>("THE GAGE SHOWS NO VARIATION: NO NDC CAN BE FORMED");
  }
  out.figures = RnR(ev, av, pv, ref);
  if (!Finite(out.figures) || !std::isfinite(out.ucl_range)) {
    return Failed<AverageRangeStudy>(kOutOfRange);
  }
  return out;
}

namespace {

AnovaRow Row(const char* source, int df, double ss) {
  AnovaRow row;
  row.source = source;
  row.df = df;
  row.ss = ss;
  // AnovaMethod requires at least 2 of each count, which keeps every df at 1 or more.
  row.ms = ss / df;
  return row;
}

// F and its p-value against a denominator mean square; neither where the denominator is 0
// (or so small that F overflows).
void TestAgainst(AnovaRow& row, const AnovaRow& against) {
  // Dividing before the check does no harm: a zero denominator yields infinity or NaN in floating
  // point, and the next line discards it. Both rows need a mean square, so the total row cannot be
  // passed.
  const double f = *row.ms / *against.ms;
  if (!(*against.ms > 0) || !std::isfinite(f)) return;
  row.f = f;
  row.p = FisherUpperP(f, row.df, against.df);
}

AnovaRow TotalRow(int df, double ss) {
  AnovaRow row;
  row.source = "TOTAL";
  row.df = df;
  row.ss = ss;
  return row;
}

// The total row has no mean square and is judged by its sum of squares. F needs no look, because
// TestAgainst stores finite ratios only.
bool Finite(const AnovaRow& row) {
  return std::isfinite(row.ss) && (!row.ms || std::isfinite(*row.ms));
}

}  // namespace

// Splits the total variation into part, appraiser, interaction and repeatability, tests the rows,
// then decides whether the interaction stays in the model. That decision selects the mean square
// that is subtracted when the variance components are formed, and RnR turns their roots into
// figures.
AnovaStudy AnovaMethod(const CrossedReadings& r, const GageReference& ref) {
  if (r.appraisers < 2) {
    return Failed<AnovaStudy>("AT LEAST 2 APPRAISERS ARE NEEDED");
  }
  if (r.parts < 2) {
    return Failed<AnovaStudy>("AT LEAST 2 PARTS ARE NEEDED");
  }
  if (r.trials < 2) {
    return Failed<AnovaStudy>("AT LEAST 2 TRIALS ARE NEEDED");
  }
  if (std::string e = CheckReadings(r); !e.empty()) {
    return Failed<AnovaStudy>(e);
  }
  // CheckReadings accepts readings that differ between parts but repeat exactly within every cell.
  // Repeatability would then be 0 and leave the interaction nothing to be tested against.
  bool trials_vary = false;
  for (int a = 0; a < r.appraisers && !trials_vary; ++a) {
    for (int p = 0; p < r.parts && !trials_vary; ++p) trials_vary = Range(Cell(r, a, p)) > 0;
  }
  const char* const kTrialsAlike = "THE TRIALS DO NOT VARY: NO F RATIO CAN BE FORMED";
  if (!trials_vary) {
    return Failed<AnovaStudy>(kTrialsAlike);
  }

  // Each sum of squares summed directly from its deviations, so that none comes out below 0.
  const CrossedMeans m = MeansOf(r);
  const int o = r.appraisers, n = r.parts, t = r.trials;
  double ss_part = 0, ss_appraiser = 0, ss_interaction = 0, ss_repeat = 0, ss_total = 0;
  for (int p = 0; p < n; ++p) ss_part += (m.part[p] - m.grand) * (m.part[p] - m.grand);
  // Each part average stands for o x t readings, so its squared deviation counts that many times;
  // the appraiser sum is scaled by n x t in the same way.
  ss_part *= o * t;
  for (int a = 0; a < o; ++a) {
    ss_appraiser += (m.appraiser[a] - m.grand) * (m.appraiser[a] - m.grand);
  }
  ss_appraiser *= n * t;
  for (int a = 0; a < o; ++a) {
    for (int p = 0; p < n; ++p) {
      // What is left of a cell once its appraiser and its part are accounted for: a cell of 12
      // with appraiser average 10, part average 11 and grand mean 10 leaves 12 - 10 - 11 + 10 = 1.
      const double d = m.cell[a][p] - m.appraiser[a] - m.part[p] + m.grand;
      ss_interaction += d * d;
      for (double x : Cell(r, a, p)) {
        ss_repeat += (x - m.cell[a][p]) * (x - m.cell[a][p]);
        ss_total += (x - m.grand) * (x - m.grand);
      }
    }
  }
  // The deviation was added once per cell, while the repeatability and total sums already ran over
  // each trial.
  ss_interaction *= t;

  AnovaStudy out;
  // The degrees of freedom of the four rows add up to the total's. For 3 appraisers, 10 parts and
  // 3 trials they are 9 + 2 + 18 + 60 = 89, one less than the 90 readings.
  AnovaRow part = Row("PART", n - 1, ss_part);
  AnovaRow appraiser = Row("APPRAISER", o - 1, ss_appraiser);
  AnovaRow interaction = Row("PART X APPRAISER", (n - 1) * (o - 1), ss_interaction);
  AnovaRow repeat = Row("REPEATABILITY", o * n * (t - 1), ss_repeat);
  const AnovaRow total = TotalRow(o * n * t - 1, ss_total);
  if (!(*repeat.ms > 0)) {  // trials apart by less than the square root of the least double
    return Failed<AnovaStudy>(kTrialsAlike);
  }
  // Parts and appraisers are random: tested against the interaction in the full model.
  TestAgainst(part, interaction);
  TestAgainst(appraiser, interaction);
  TestAgainst(interaction, repeat);
  // The rows are copied here, so the F tests have to be done by now.
  out.table = {part, appraiser, interaction, repeat, total};

  // An interaction without a p-value, its F having overflowed, stays in the model.
  out.interaction_pooled = interaction.p && *interaction.p > kPoolAbove;
  if (out.interaction_pooled) {
    // Sums of squares and degrees of freedom are both added, so the larger row weighs more: 120 on
    // 60 and 27 on 18 pool to 147 / 78 = 1.88, between the separate 2 and 1.5.
    AnovaRow pooled = Row("REPEATABILITY", repeat.df + interaction.df, ss_repeat + ss_interaction);
    // Built anew because the earlier rows already hold F ratios against the interaction, which
    // would survive if no ratio could be formed against the pooled row.
    AnovaRow pooled_part = Row("PART", part.df, ss_part);
    AnovaRow pooled_appraiser = Row("APPRAISER", appraiser.df, ss_appraiser);
    TestAgainst(pooled_part, pooled);
    TestAgainst(pooled_appraiser, pooled);
    out.pooled_table = {pooled_part, pooled_appraiser, pooled, total};
    out.repeatability_variance = *pooled.ms;
    // The mean square of a factor holds the error variance plus its own variance times the
    // readings behind each average. For parts, 50 against a pooled 2 with 3 appraisers and 2
    // trials gives (50 - 2) / 6 = 8. The interaction variance keeps its initial 0 on this path.
    out.appraiser_variance = std::max(0.0, (*appraiser.ms - *pooled.ms) / (n * t));
    out.part_variance = std::max(0.0, (*part.ms - *pooled.ms) / (o * t));
  } else {
    out.repeatability_variance = *repeat.ms;
    // With the interaction kept, parts and appraisers are measured against its mean square, not
    // against repeatability, in line with the F tests above.
    out.interaction_variance = std::max(0.0, (*interaction.ms - *repeat.ms) / t);
    out.appraiser_variance = std::max(0.0, (*appraiser.ms - *interaction.ms) / (n * t));
    out.part_variance = std::max(0.0, (*part.ms - *interaction.ms) / (o * t));
  }
  // Repeatability is above 0 on both paths, which gives RnR the nonzero GRR it divides by.
  out.figures = RnR(std::sqrt(out.repeatability_variance),
                    std::sqrt(out.appraiser_variance + out.interaction_variance),
                    std::sqrt(out.part_variance), ref);
  // When nothing was pooled the second table is empty, and all_of over no rows is true.
  const bool rows_finite = std::all_of(out.table.begin(), out.table.end(),
                                       [](const AnovaRow& row) { return Finite(row); }) &&
                           std::all_of(out.pooled_table.begin(), out.pooled_table.end(),
                                       [](const AnovaRow& row) { return Finite(row); });
  if (!rows_finite || !Finite(out.figures)) {
    return Failed<AnovaStudy>(kOutOfRange);
  }
  return out;
}

// Compares the mean of repeated readings of one part with its reference value, measuring the
// difference in standard errors of that mean.
BiasStudy GageBias(std::span<const double> readings, double reference, const GageReference& ref) {
  if (readings.size() < static_cast<size_t>(kFewestBiasReadings)) {
    return Failed<BiasStudy>("AT LEAST 10 READINGS ARE NEEDED");
  }
  // The count is kept in an int, as are the degrees of freedom derived from it.
  if (readings.size() > static_cast<size_t>(INT_MAX)) {
    return Failed<BiasStudy>("TOO MANY READINGS FOR ONE STUDY");
  }
  if (!AllFinite(readings)) {
    return Failed<BiasStudy>(kNotANumber);
  }
  if (!std::isfinite(reference)) {
    return Failed<BiasStudy>("THE REFERENCE VALUE IS NOT A NUMBER");
  }
  const char* const kAlike = "THE READINGS DO NOT VARY: NO T CAN BE FORMED";
  if (Range(readings) == 0) {
    return Failed<BiasStudy>(kAlike);
  }
  BiasStudy out;
  out.n = static_cast<int>(readings.size());
  out.mean = Mean(readings);
  out.bias = out.mean - reference;
  double ss = 0;
  for (double x : readings) ss += (x - out.mean) * (x - out.mean);
  out.repeatability_sigma = std::sqrt(ss / (out.n - 1));
  out.standard_error = out.repeatability_sigma / std::sqrt(static_cast<double>(out.n));
  if (!(out.standard_error > 0)) {  // readings apart by less than the least double's root
    return Failed<BiasStudy>(kAlike);
  }
  out.t = out.bias / out.standard_error;
  out.df = out.n - 1;
  out.p = StudentTwoSidedP(out.t, out.df);
  // Bias 0.2, sigma 0.5 and 25 readings give a standard error of 0.1 and t = 2 on 24 degrees of
  // freedom. The quantile is about 2.064, so the interval runs from about -0.006 to 0.406; it
  // contains 0, in agreement with a p-value just above 0.05.
  const double half_width = StudentQuantile(kUpper95, out.df) * out.standard_error;
  out.ci_low = out.bias - half_width;
  out.ci_high = out.bias + half_width;
  if (const auto sigma = Usable(ref.process_sigma)) {
    // The bias is a distance, not a standard deviation, so it is not multiplied by 6 as in Figure.
    // Instead the process sigma is widened to a full spread, while the tolerance already is one.
    out.percent_of_process = Percent(std::fabs(out.bias), kGageSpread * *sigma);
  }
  out.percent_of_tolerance = Percent(std::fabs(out.bias), Usable(ref.tolerance));
  const double figures[] = {out.mean, out.bias,   out.repeatability_sigma,
                            out.t,    out.ci_low, out.ci_high};
  if (!AllFinite(figures)) {
    return Failed<BiasStudy>(kOutOfRange);
  }
  return out;
}

// Narrowest at the mean reference, where it is t_band x s / sqrt(n), and wider with distance on
// either side. A study that failed or was never filled gives 0 instead of a division by 0.
double LinearityStudy::BandHalfWidth(double x) const {
  if (n == 0 || !(sxx > 0)) return 0;
  const double d = x - mean_reference;
  return t_band * s * std::sqrt(1.0 / n + d * d / sxx);
}

LinearityStudy GageLinearity(std::span<const LinearityPoint> points, const GageReference& ref) {
  if (points.size() > static_cast<size_t>(INT_MAX)) {
    return Failed<LinearityStudy>("TOO MANY READINGS FOR ONE STUDY");
  }
  // Must come before the grouping: a NaN key would break the ordering that the map depends on.
  for (const LinearityPoint& pt : points) {
    if (!std::isfinite(pt.reference) || !std::isfinite(pt.reading)) {
      return Failed<LinearityStudy>("A READING OR A REFERENCE VALUE IS NOT A NUMBER");
    }
  }
  // Readings grouped by their reference value, ascending.
  std::map<double, std::pair<int, double>> groups;  // count and sum of the biases
  for (const LinearityPoint& pt : points) {
    // A new key starts with count 0 and sum 0. Keys match by exact value, so references that
    // differ in their last digit form separate groups.
    auto& g = groups[pt.reference];
    ++g.first;
    g.second += pt.reading - pt.reference;
  }
  if (groups.size() < 2) {
    return Failed<LinearityStudy>("AT LEAST 2 REFERENCE VALUES ARE NEEDED");
  }
  for (const auto& [reference, g] : groups) {
    // Two groups of two make at least 4 readings, which keeps the n - 2 degrees of freedom at 2 or
    // more.
    if (g.first < 2) {
      return Failed<LinearityStudy>("EACH REFERENCE VALUE NEEDS 2 READINGS OR MORE");
    }
  }
  LinearityStudy out;
  out.n = static_cast<int>(points.size());
  // Both lists are filled in one pass over the map, so equal positions belong to the same
  // reference value.
  for (const auto& [reference, g] : groups) {
    out.references.push_back(reference);
    out.average_bias.push_back(g.second / g.first);
  }
  double sum_x = 0, sum_y = 0, scale = 0;
  for (const LinearityPoint& pt : points) {
    sum_x += pt.reference;
    sum_y += pt.reading - pt.reference;
    // The largest magnitude read, kept to judge further down whether the residuals are mere
    // rounding.
    scale = std::max({scale, std::fabs(pt.reference), std::fabs(pt.reading)});
  }
  out.mean_reference = sum_x / out.n;
  const double mean_bias = sum_y / out.n;
  double sxy = 0, syy = 0;
  for (const LinearityPoint& pt : points) {
    const double dx = pt.reference - out.mean_reference;
    const double dy = pt.reading - pt.reference - mean_bias;
    out.sxx += dx * dx;
    sxy += dx * dy;
    syy += dy * dy;
  }
  if (!(out.sxx > 0)) {  // references apart by less than the least double's root
    return Failed<LinearityStudy>("AT LEAST 2 REFERENCE VALUES ARE NEEDED");
  }
  // Readings with biases 0 and 0.2 at reference 2, and 0.2 and 0.4 at reference 4, have means 3
  // and 0.2, sxx = 4 and sxy = 0.4. The slope is 0.1 and the intercept 0.2 - 0.1 x 3 = -0.1.
  out.slope = sxy / out.sxx;
  out.intercept = mean_bias - out.slope * out.mean_reference;
  double residual = 0;
  for (const LinearityPoint& pt : points) {
    // Fit reads the slope and intercept from the result, so both must be set before this loop.
    const double e = pt.reading - pt.reference - out.Fit(pt.reference);
    residual += e * e;
  }
  // Residuals within a millionth of a millionth of the readings' size are the rounding of
  // the subtractions, not measurement: the biases lie on a line and t would be unbounded.
  const double noise = 1e-12 * scale;
  // The residual is a sum of n squares, so the noise is squared and multiplied by n. Ten readings
  // of up to 100 give a noise of 1e-10 and a limit of 1e-19. Equality counts as failure, which
  // also catches a residual of exactly 0.
  if (residual <= out.n * noise * noise) {
    return Failed<LinearityStudy>("THE BIASES LIE ON A LINE: NO T CAN BE FORMED");
  }
  out.df = out.n - 2;
  out.s = std::sqrt(residual / out.df);
  out.t_slope = out.slope / (out.s / std::sqrt(out.sxx));
  out.p_slope = StudentTwoSidedP(out.t_slope, out.df);
  // The divisor is the standard error of the fitted line at reference 0, the same expression as in
  // BandHalfWidth with x = 0.
  out.t_intercept =
      out.intercept /
      (out.s * std::sqrt(1.0 / out.n + out.mean_reference * out.mean_reference / out.sxx));
  out.p_intercept = StudentTwoSidedP(out.t_intercept, out.df);
  // Identical biases make syy 0 and would divide by it; the cap removes an excess over 1 that
  // comes from rounding.
  out.r_squared = syy > 0 ? std::min(1.0, sxy * sxy / (out.sxx * syy)) : 0;
  out.t_band = StudentQuantile(kUpper95, out.df);
  if (const auto sigma = Usable(ref.process_sigma)) {
    out.linearity = std::fabs(out.slope) * kGageSpread * *sigma;
  }
  out.percent_linearity = 100 * std::fabs(out.slope);
  // Linearity is optional, so a missing one is entered as 0 and does not fail the study.
  const double figures[] = {out.slope,   out.intercept,      out.s,
                            out.t_slope, out.t_intercept,    out.r_squared,
                            out.sxx,     out.mean_reference, out.linearity.value_or(0)};
  if (!AllFinite(figures) || !AllFinite(out.average_bias)) {
    return Failed<LinearityStudy>(kOutOfRange);
  }
  return out;
}

}  // namespace spc
