/*
 * Holds the counts each method allows and keeps the readings of a study in step with them.
 * NewStudy sizes the readings from the method's defaults, and SetCounts lays them out anew when
 * the counts change. CountError is the check to run before SetCounts, which does not test what it
 * is given. The remaining functions turn typed text into numbers and numbers into text that fits a
 * field.
 */
#include "gage/study.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "basic/number_text.h"
#include "basic/trim.h"
#include "store/transfer_block.h"

namespace spc {
namespace {

constexpr CountRule kOne{1, 1, ""};

// RulesOf uses the Method value as the index, so the rows must stay in the order of the enum.
constexpr MethodRules kRules[] = {
    {Method::kRange, "GR-QUICK", "GAGE STUDY - SHORT METHOD", study::kShortMethod, "GRQ",
     CountRule{2, 3, "APPRAISERS"}, CountRule{5, 10, "PARTS"}, CountRule{1, 1, "TRIALS"}, 2, 5, 1,
     true, true, false},
    {Method::kAverageRange, "GR-FULL", "GAGE STUDY - LONG METHOD", study::kLongMethod, "GRF",
     CountRule{2, 3, "APPRAISERS"}, CountRule{2, 10, "PARTS"}, CountRule{2, 3, "TRIALS"}, 3, 10, 3,
     true, false, false},
    {Method::kBias, "GR-BIAS", "GAGE STUDY - GAGE ACCURACY", study::kGageAccuracy, "GRB", kOne,
     kOne, CountRule{10, 100, "READINGS"}, 1, 1, 10, true, true, true},
    {Method::kLinearity, "GR-SLOPE", "GAGE STUDY - GAGE LINEARITY", study::kGageLinearity, "GRS",
     kOne, CountRule{2, 10, "REFERENCES"}, CountRule{2, 25, "READINGS EACH"}, 1, 5, 12, true, true,
     false},
};

}  // namespace

const MethodRules& RulesOf(Method method) {
  return kRules[static_cast<int>(method)];
}

// A linearity study of 5 parts with 12 trials wants 60 readings and 5 reference values, 65 in all.
int GageStudy::ValuesWanted() const {
  const int refs = method == Method::kLinearity ? parts : 0;
  return appraisers * parts * trials + refs;
}

int GageStudy::ValuesEntered() const {
  int n = 0;
  for (const auto& r : readings) n += r.has_value();
  if (method == Method::kLinearity)
    for (const auto& r : references) n += r.has_value();
  return n;
}

GageStudy NewStudy(Method method, std::string date) {
  const MethodRules& rules = RulesOf(method);
  GageStudy s;
  s.method = method;
  s.date = std::move(date);
  s.appraisers = rules.default_appraisers;
  s.parts = rules.default_parts;
  s.trials = rules.default_trials;
  s.readings.assign(static_cast<size_t>(s.appraisers * s.parts * s.trials), std::nullopt);
  if (method == Method::kLinearity) s.references.assign(static_cast<size_t>(s.parts), std::nullopt);
  return s;
}

// Reports only the first count that fails. For GR-QUICK, 4 parts give "PARTS: 5 TO 10" and 2
// trials "TRIALS: 1 ONLY".
std::string CountError(const MethodRules& rules, int appraisers, int parts, int trials) {
  for (auto [rule, n] : {std::pair{rules.appraisers, appraisers}, std::pair{rules.parts, parts},
                         std::pair{rules.trials, trials}}) {
    if (rule.Allows(n)) continue;
    if (rule.fixed()) return std::string(rule.name) + ": " + NumText(rule.least) + " ONLY";
    return std::string(rule.name) + ": " + NumText(rule.least) + " TO " + NumText(rule.most);
  }
  return "";
}

// Readings are copied one by one because their index depends on the parts and trials. With one
// appraiser, going from 3 trials to 2 moves the first reading of part 1 from index 3 to 2.
void SetCounts(GageStudy& study, int appraisers, int parts, int trials) {
  GageStudy resized = study;
  resized.appraisers = appraisers;
  resized.parts = parts;
  resized.trials = trials;
  resized.readings.assign(static_cast<size_t>(appraisers * parts * trials), std::nullopt);
  for (int a = 0; a < std::min(appraisers, study.appraisers); ++a)
    for (int p = 0; p < std::min(parts, study.parts); ++p)
      for (int t = 0; t < std::min(trials, study.trials); ++t)
        resized.reading(a, p, t) = study.reading(a, p, t);
  if (study.method == Method::kLinearity) resized.references.resize(static_cast<size_t>(parts));
  study = std::move(resized);
}

// The form is checked by hand first, as strtod alone would also take "INF", "NAN" and hexadecimal,
// and would stop quietly at trailing text.
std::optional<double> ParseReading(std::string_view text) {
  const std::string t = Trim(text);
  size_t i = 0;
  const auto digits = [&] {
    size_t n = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++n;
    return n;
  };
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  // Digits on both sides of the point count together, so "5." and ".5" pass while "." and "-" do
  // not.
  size_t mantissa = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  // strtod does not clear errno, so an old ERANGE would otherwise refuse a good value.
  errno = 0;
  const double v = std::strtod(t.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

// NaN fails every comparison here and infinity is above the limit, so both give false.
bool ReadingInRange(double value) {
  const double m = std::fabs(value);
  return m == 0 || (m >= 1e-15 && m <= 1e15);
}

std::string ValueText(double value, int width) {
  std::string text;
  for (int digits = 7; digits >= 1; --digits) {
    text = SignificantText(value, digits);
    if (static_cast<int>(text.size()) <= width) return text;
  }
  // Even one digit was too wide: the text is returned uncut and may be longer than width.
  return text;
}

}  // namespace spc
