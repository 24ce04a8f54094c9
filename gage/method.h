// What each program's method does with its study, one table of functions per method: its
// arithmetic, its result pages, its part of the printout, its transfer texts and its chart.
// The methods live in range_method.cc, long_method.cc, bias_method.cc and slope_method.cc.
#pragma once

#include <string>
#include <vector>

#include "gage/chart_canvas.h"
#include "gage/results.h"
#include "gage/study.h"

namespace spc {

struct StudyMethod {
  // Fills the method's studies of `results` from the study's values, all of them entered.
  void (*compute)(const GageStudy&, StudyResults&);
  // The pages of the results screen.
  std::vector<ResultPage> (*pages)(const GageStudy&, const StudyResults&);
  // The results part of the printout, lines of at most 80 characters.
  std::vector<std::string> (*report)(const GageStudy&, const StudyResults&);
  // Result texts B to E, each of at most 45 characters.
  ResultTexts (*texts)(const GageStudy&, const StudyResults&);
  // Draws the method's chart; null where the method has none.
  void (*chart)(Canvas&, const GageStudy&, const StudyResults&);
};

const StudyMethod& MethodOf(Method method);

// The methods, each in its own file.
const StudyMethod& RangeMethodParts();
const StudyMethod& LongMethodParts();
const StudyMethod& BiasMethodParts();
const StudyMethod& SlopeMethodParts();

// The lines of a figure table with % of TV and % of tolerance (EV, AV, GRR, PV, TV, NDC),
// shared by the average-and-range and the ANOVA pages.
std::vector<std::string> RnRTable(const GageRnR& figures);

// The text of an error of the arithmetic, wrapped for a page: "NO FIGURES:" and the reason.
std::vector<std::string> ErrorLines(const std::string& error, size_t width);

}  // namespace spc
