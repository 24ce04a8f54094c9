/*
 * Turns a study into figures, and figures into text. ComputeStudy is the gate: a study with values
 * missing gets the reason in `missing` and no figures, and any other goes through MethodOf to its
 * method's compute function. CrossedOf and PointsOf rely on that gate, as they turn a value not
 * entered into 0. Figure, Percent, Column and the shared table are the pieces from which the
 * methods build their pages, reports and transfer texts.
 */
#include "gage/results.h"

#include <cmath>

#include "basic/number_text.h"
#include "gage/method.h"
#include "ui/screen_pieces.h"

namespace spc {

// Missing values come first, since nothing was computed then. After that the studies present are
// asked in a fixed order and the first error found is returned; a study the method didn't compute
// gives a null pointer and is passed over.
std::string StudyResults::Problem() const {
  if (!missing.empty()) return missing;
  for (const std::string* e :
       {range ? &range->error : nullptr, average_range ? &average_range->error : nullptr,
        anova ? &anova->error : nullptr, bias ? &bias->error : nullptr,
        linearity ? &linearity->error : nullptr})
    if (e && !e->empty()) return *e;
  return "";
}

GageReference ReferenceOf(const GageStudy& study) {
  const MethodRules& rules = RulesOf(study.method);
  GageReference ref;
  // A value the method doesn't take is left out even when the study holds one.
  if (rules.tolerance) ref.tolerance = study.tolerance;
  if (rules.process_sigma) ref.process_sigma = study.process_sigma;
  return ref;
}

CrossedReadings CrossedOf(const GageStudy& study) {
  CrossedReadings r;
  r.appraisers = study.appraisers;
  r.parts = study.parts;
  r.trials = study.trials;
  for (const auto& v : study.readings) r.values.push_back(v.value_or(0));
  return r;
}

// Reads the first appraiser's readings alone. Five parts of twelve trials give 60 points, the
// part's reference repeated for each of its trials.
std::vector<LinearityPoint> PointsOf(const GageStudy& study) {
  std::vector<LinearityPoint> points;
  for (int p = 0; p < study.parts; ++p)
    for (int t = 0; t < study.trials; ++t)
      points.push_back({study.references[static_cast<size_t>(p)].value_or(0),
                        study.reading(0, p, t).value_or(0)});
  return points;
}

StudyResults ComputeStudy(const GageStudy& study) {
  StudyResults results;
  const int wanted = study.ValuesWanted();
  const int entered = study.ValuesEntered();
  if (entered < wanted) {
    // With 57 of 60 values entered this reads "3 OF 60 VALUES NOT ENTERED".
    results.missing = NumText(wanted - entered) + " OF " + NumText(wanted) + " VALUES NOT ENTERED";
  } else if (study.method == Method::kBias && !study.reference) {
    results.missing = "THE REFERENCE VALUE IS NOT SET";
  } else {
    MethodOf(study.method).compute(study, results);
  }
  return results;
}

std::string Figure(double value) {
  // The arithmetic promises finite figures; should one not be, it is no figure to show.
  if (!std::isfinite(value) || std::fabs(value) > 1e38) return "N/A";
  return SignificantText(value, 5);
}

std::string Percent(const std::optional<double>& value) {
  return value ? Figure(*value) : "N/A";
}

// Text as long as the column or longer comes back whole, with no space after it. Nothing is cut
// here: the printout and the results screen cut the finished line.
std::string Column(const std::string& text, size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

const StudyMethod& MethodOf(Method method) {
  switch (method) {
    case Method::kRange:
      return RangeMethodParts();
    case Method::kAverageRange:
      return LongMethodParts();
    case Method::kBias:
      return BiasMethodParts();
    case Method::kLinearity:
      // Leaves the switch for the return below it, so the function ends in a return on every path.
      break;
  }
  return SlopeMethodParts();
}

std::vector<std::string> RnRTable(const GageRnR& f) {
  std::vector<std::string> lines;
  // The widths match the rows: 17 here covers the 5 and 12 of the percentage's name and value. The
  // last column starts after 36 characters, which leaves 10 for a figure such as 1.2346E-05.
  lines.push_back(Column("FIGURE", 7) + Column("VALUE", 12) + Column("% OF TV", 17) + "% OF TOL.");
  const auto row = [&](const char* name, const char* percent_name, const GageFigure& g) {
    lines.push_back(Column(name, 7) + Column(Figure(g.value), 12) + Column(percent_name, 5) +
                    Column(Percent(g.percent_of_total), 12) + Percent(g.percent_of_tolerance));
  };
  row("EV", "%EV", f.ev);
  row("AV", "%AV", f.av);
  row("GRR", "%GRR", f.grr);
  row("PV", "%PV", f.pv);
  lines.push_back(Column("TV", 7) + Figure(f.tv.value));
  lines.push_back(Column("NDC", 7) + NumText(f.ndc));
  return lines;
}

std::vector<std::string> ErrorLines(const std::string& error, size_t width) {
  std::vector<std::string> lines{"NO FIGURES:"};
  for (std::string& l : WrapText(error, width)) lines.push_back(std::move(l));
  return lines;
}

}  // namespace spc
