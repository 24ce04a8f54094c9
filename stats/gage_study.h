// Measurement system analysis on plain values: repeatability and reproducibility of a gage
// by the range method, the average-and-range method and ANOVA, and a gage's bias and
// linearity. Sums in double. A study whose figures cannot be formed (too few readings, a
// count outside the method's tables, no variation where a figure divides by it) comes back
// with `error` set to a message for the screen and its figures unset; figures are never
// NaN or infinite. docs/gage-studies.md gives the formulas, the constant tables and their
// sources.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace spc {

// The spread that percentages of process variation and tolerance are taken against: six
// standard deviations (99.73 % of a normal process).
inline constexpr double kGageSpread = 6.0;

// The readings of a crossed study: every appraiser measures every part `trials` times.
struct CrossedReadings {
  int appraisers = 0;
  int parts = 0;
  int trials = 0;
  // Reading of appraiser a (0-based), part p, trial t at ((a * parts) + p) * trials + t.
  std::vector<double> values;

  double at(int a, int p, int t) const {
    return values[static_cast<size_t>((a * parts + p) * trials + t)];
  }
};

// What the percentages are taken against: the process standard deviation and the tolerance
// (upper minus lower tolerance limit), each when given (> 0).
struct GageReference {
  std::optional<double> process_sigma;
  std::optional<double> tolerance;
};

// A figure and its share of total variation, of the process spread and of the tolerance,
// each in percent where it can be formed.
struct GageFigure {
  double value = 0;                            // a standard deviation
  std::optional<double> percent_of_total;      // 100 x value / TV
  std::optional<double> percent_of_process;    // 100 x value / process sigma
  std::optional<double> percent_of_tolerance;  // 100 x 6 x value / tolerance
};

// The short (range) method: one trial each, 2-3 appraisers, 5-10 parts. For each part the
// range of the appraisers' readings; GRR = average range / d2* (d2* for m = appraisers,
// g = parts).
struct RangeMethodStudy {
  std::string error;
  std::vector<double> part_ranges;  // range of part p at [p]
  double average_range = 0;
  double d2_star = 0;
  GageFigure grr;  // no percent of total: the method has no part variation
};
RangeMethodStudy RangeMethod(const CrossedReadings& r, const GageReference& ref);

// Repeatability, reproducibility, gage R&R, part and total variation of the long method,
// with the number of distinct categories: ndc = 1.41 x PV / GRR, truncated, at least 1.
struct GageRnR {
  GageFigure ev;   // equipment variation (repeatability)
  GageFigure av;   // appraiser variation (reproducibility)
  GageFigure grr;  // sqrt(EV^2 + AV^2)
  GageFigure pv;   // part variation
  GageFigure tv;   // total variation sqrt(GRR^2 + PV^2)
  int ndc = 1;
};

// The average-and-range method: 2-3 appraisers, 2-10 parts, 2-3 trials. EV = R-double-bar x
// K1 (K1 for the trials); AV = sqrt((X-diff x K2)^2 - EV^2 / (parts x trials)), 0 when the
// root would be negative (K2 for the appraisers); PV = part-average range x K3 (K3 for the
// parts).
struct AverageRangeStudy {
  std::string error;
  std::vector<double> appraiser_averages;   // of appraiser a at [a]
  std::vector<double> appraiser_ranges;     // average range of appraiser a at [a]
  std::vector<std::vector<double>> ranges;  // range of the trials: [a][p]
  std::vector<double> part_averages;        // over appraisers and trials, of part p at [p]
  double average_range = 0;                 // R-double-bar
  double appraiser_difference = 0;          // X-diff: largest minus smallest average
  double part_range = 0;                    // Rp: range of the part averages
  double k1 = 0, k2 = 0, k3 = 0;
  double ucl_range = 0;  // D4 x R-double-bar, the range chart's limit
  GageRnR figures;
};
AverageRangeStudy AverageRangeMethod(const CrossedReadings& r, const GageReference& ref);

// One row of the ANOVA table.
struct AnovaRow {
  std::string source;  // "PART", "APPRAISER", "PART X APPRAISER", "REPEATABILITY", "TOTAL"
  int df = 0;
  double ss = 0;
  std::optional<double> ms;  // not for the total
  std::optional<double> f;   // part, appraiser and interaction
  std::optional<double> p;
};

// The two-way ANOVA with interaction, appraisers and parts crossed, trials >= 2. Variance
// components from the expected mean squares, a negative one set to 0. When the interaction's
// p-value is above 0.05 it is pooled into repeatability and the table gives the reduced
// model (rows without the interaction).
struct AnovaStudy {
  std::string error;
  std::vector<AnovaRow> table;         // the full model's rows in the order above
  std::vector<AnovaRow> pooled_table;  // the reduced model's, when pooled
  bool interaction_pooled = false;
  double repeatability_variance = 0;
  double appraiser_variance = 0;
  double interaction_variance = 0;
  double part_variance = 0;
  GageRnR figures;  // EV = sqrt(repeatability); AV = sqrt(appraiser + interaction)
};
AnovaStudy AnovaMethod(const CrossedReadings& r, const GageReference& ref);

// Gage accuracy: one part of known reference value measured n >= 10 times. Bias = mean -
// reference; t = bias / (s / sqrt(n)) with n - 1 degrees of freedom, two-sided p-value and
// the 95 % confidence interval of the bias; percentages of |bias| against 6 x process sigma
// and the tolerance.
struct BiasStudy {
  std::string error;
  int n = 0;
  double mean = 0;
  double bias = 0;
  double repeatability_sigma = 0;  // sample standard deviation of the readings
  double standard_error = 0;
  double t = 0;
  int df = 0;
  double p = 0;
  double ci_low = 0;
  double ci_high = 0;
  std::optional<double> percent_of_process;
  std::optional<double> percent_of_tolerance;
};
BiasStudy GageBias(std::span<const double> readings, double reference, const GageReference& ref);

// Gage linearity: g >= 2 reference values, each measured m >= 2 times. The least-squares line
// of bias (reading - reference) against reference value; t statistics and two-sided p-values
// of slope and intercept with n - 2 degrees of freedom; R-squared; linearity = |slope| x
// process variation (6 x process sigma) and % linearity = 100 x |slope|.
struct LinearityPoint {
  double reference = 0;
  double reading = 0;
};
struct LinearityStudy {
  std::string error;
  int n = 0;
  double slope = 0;
  double intercept = 0;
  double s = 0;  // standard deviation of the residuals
  double t_slope = 0, p_slope = 0;
  double t_intercept = 0, p_intercept = 0;
  int df = 0;
  double r_squared = 0;
  std::optional<double> linearity;
  double percent_linearity = 0;
  std::vector<double> references;    // the distinct reference values, ascending
  std::vector<double> average_bias;  // of each reference value
  // The 95 % confidence band of the fitted line at reference x: fit +- half_width.
  double Fit(double x) const { return intercept + slope * x; }
  double BandHalfWidth(double x) const;
  double mean_reference = 0, sxx = 0, t_band = 0;  // what BandHalfWidth needs
};
LinearityStudy GageLinearity(std::span<const LinearityPoint> points, const GageReference& ref);

// Distributions the tests need: Student's t and Fisher's F, upper tails and the t quantile.
// Degrees of freedom below 1 (or a NaN argument) give NaN; a quantile at probability 0 or 1
// is -infinity or +infinity.
double StudentTwoSidedP(double t, int df);
double StudentQuantile(double probability, int df);  // e.g. 0.975 for a 95 % interval
double FisherUpperP(double f, int df1, int df2);
// I_x(a, b), the beta distribution's share at or below x (a, b > 0), which both rest on.
double RegularizedIncompleteBeta(double x, double a, double b);

}  // namespace spc
