// CSV files of readings for the gage-study programs' tests, made by rule so that a test says
// only what it needs of them.
#pragma once

#include <functional>
#include <string>

#include "basic/number_text.h"

namespace spc::test {

// A menu option typed and ended with Enter.
inline std::string Option(int n) {
  return " \"" + std::to_string(n) + "\" Enter ";
}

// Part, appraiser, trial and reading of every combination; the reading of appraiser a, part p
// and trial t (all from 0) is value(a, p, t).
inline std::string CrossedCsv(int appraisers, int parts, int trials,
                              const std::function<double(int, int, int)>& value) {
  std::string s = "PART,APPRAISER,TRIAL,READING\n";
  for (int a = 0; a < appraisers; ++a)
    for (int p = 0; p < parts; ++p)
      for (int t = 0; t < trials; ++t)
        s += std::to_string(p + 1) + "," + static_cast<char>('A' + a) + "," +
             std::to_string(t + 1) + "," + NumText(static_cast<float>(value(a, p, t))) + "\n";
  return s;
}

// Readings that vary by part, a little by appraiser and a little by trial, as a gage does.
inline double OrdinaryReading(int a, int p, int t) {
  static const double kParts[] = {.29, -.56, 1.34, .47, -.8, .02, .59, -.31, 2.26, -1.36};
  static const double kNoise[] = {.03, -.02, .05, -.04, .01, 0, -.03, .02, -.01, .04, -.05};
  return kParts[p % 10] + .05 * a + kNoise[(7 * a + 3 * p + t) % 11];
}

inline std::string BiasCsv(int n, const std::function<double(int)>& value) {
  std::string s = "READING\n";
  for (int i = 0; i < n; ++i) s += NumText(static_cast<float>(value(i))) + "\n";
  return s;
}

inline double OrdinaryBiasReading(int i) {
  static const double kNoise[] = {.1, -.2, .3, 0, -.1, .2, -.3, .1, 0, .2, -.1, .1, -.2};
  return 6.02 + kNoise[i % 13];
}

// Each of `references` (2, 4, 6, ...) measured `each` times; the reading of reference r
// (from 0), trial t is value(r, t).
inline std::string SlopeCsv(int references, int each,
                            const std::function<double(int, int)>& value) {
  std::string s = "REFERENCE,READING\n";
  for (int r = 0; r < references; ++r)
    for (int t = 0; t < each; ++t)
      s += std::to_string(2 * (r + 1)) + "," + NumText(static_cast<float>(value(r, t))) + "\n";
  return s;
}

inline double OrdinarySlopeReading(int r, int t) {
  static const double kNoise[] = {.1, -.2, .3, 0, -.1, .2, -.3, .1, 0, .2, -.1};
  const double ref = 2.0 * (r + 1);
  return ref + .7 - .13 * ref + kNoise[(r * 5 + t) % 11];
}

}  // namespace spc::test
