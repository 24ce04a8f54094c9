// A gage study as the four study programs keep it: what was set up, the readings, and the
// counts each program's method allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spc {

// The method of each program: GR-QUICK the range (short) method, GR-FULL the average-and-range
// and ANOVA (long) methods, GR-BIAS gage accuracy, GR-SLOPE gage linearity.
enum class Method { kRange, kAverageRange, kBias, kLinearity };

inline constexpr size_t kGageIdWidth = 20;
inline constexpr size_t kDescriptionWidth = 20;
inline constexpr size_t kCharacteristicWidth = 20;
inline constexpr size_t kUnitsWidth = 8;
inline constexpr size_t kDateWidth = 10;

// How many of a thing the method takes; a count whose least is its most is not asked.
struct CountRule {
  int least = 1;
  int most = 1;
  const char* name = "";  // "APPRAISERS", as the set-up screen and the messages name it
  bool fixed() const { return least == most; }
  bool Allows(int n) const { return n >= least && n <= most; }
};

// What sets each program's study apart. A bias study is one appraiser measuring one part
// `trials` times; a linearity study one appraiser measuring each of `parts` reference parts
// `trials` times.
struct MethodRules {
  Method method;
  const char* program;    // "GR-FULL"
  const char* title;      // "GAGE STUDY - LONG METHOD"
  int16_t study_type;     // of the transfer block: 1 to 4
  const char* extension;  // of its study files: "GRF"
  CountRule appraisers, parts, trials;
  int default_appraisers, default_parts, default_trials;
  bool tolerance, process_sigma, reference;  // which of them the set-up asks
};
const MethodRules& RulesOf(Method method);

struct GageStudy {
  Method method = Method::kRange;
  std::string gage_id;
  std::string description;
  std::string characteristic;
  std::string units;
  std::string date;                     // mm-dd-yyyy, the day the readings were taken
  std::optional<double> tolerance;      // upper minus lower limit (USL - LSL), > 0
  std::optional<double> process_sigma;  // > 0
  std::optional<double> reference;      // the part's reference value (bias)
  int appraisers = 1;
  int parts = 1;
  int trials = 1;
  // Reading of appraiser a, part p, trial t (from 0) at ((a * parts) + p) * trials + t;
  // nothing where none was entered.
  std::vector<std::optional<double>> readings;
  // Linearity: the reference value of each part.
  std::vector<std::optional<double>> references;
  std::string name;  // the name of its study file; empty until it is saved or opened
  bool changed = false;

  size_t Index(int a, int p, int t) const {
    return static_cast<size_t>((a * parts + p) * trials + t);
  }
  const std::optional<double>& reading(int a, int p, int t) const {
    return readings[Index(a, p, t)];
  }
  std::optional<double>& reading(int a, int p, int t) { return readings[Index(a, p, t)]; }
  // The values the study needs: its readings, and a linearity study's reference values.
  int ValuesWanted() const;
  int ValuesEntered() const;
};

// A new study of the method, with its default counts and no readings.
GageStudy NewStudy(Method method, std::string date);

// What is wrong with the counts for the method ("PARTS: 5 TO 10"), or "" when the method
// takes them.
std::string CountError(const MethodRules& rules, int appraisers, int parts, int trials);

// New counts: every reading (and reference value) that still has its place keeps it.
void SetCounts(GageStudy& study, int appraisers, int parts, int trials);

// The letter of appraiser a (from 0): A, B, C.
inline char AppraiserLetter(int a) {
  return static_cast<char>('A' + a);
}

// A reading as typed or imported: an optional sign, digits with at most one decimal point
// (at least one digit), and an optional exponent (E, optional sign, digits); blanks around it
// ignored. Nothing for any other text, and for a value no double holds.
std::optional<double> ParseReading(std::string_view text);

// Whether a number can be a reading: 0, or a magnitude from 1E-15 to 1E+15, so that every
// figure of the study (sums of squares included) is a number a single can show.
bool ReadingInRange(double value);

// A value as a field of `width` characters shows it: the shortest text of at most seven
// significant digits that fits.
std::string ValueText(double value, int width);

}  // namespace spc
