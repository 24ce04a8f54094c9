// The results printout: one printer job of the report (heading, set-up, readings, the
// method's results) and, for a method with a chart, the chart as a picture page of its own.
#pragma once

#include <string>

#include "gage/results.h"
#include "gage/study.h"
#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

// Who and what the report names beside the study.
struct ReportHeading {
  std::string heading;  // SP.DAT's report heading, centred on top; may be empty
  std::string program;  // "GR-FULL"
  std::string date;     // the day it is printed
  std::string source;   // where the readings came from: the study file or the CSV file
};

// The report as the printer's bytes: CR LF lines of at most 80 characters and a form feed.
std::string ResultsReport(const GageStudy& study, const StudyResults& results,
                          const ReportHeading& heading);

// Draws the method's chart on the graphics screen in `mode` with the chart's heading; false
// (and nothing drawn) for a method without a chart or a study whose figures have an error.
bool DrawStudyChart(Graphics& graphics, ScreenMode mode, const GageStudy& study,
                    const StudyResults& results);

// Prints the report and the chart (drawn in the 720 x 348 mode, the screen left in the mode
// it was in) as one job. A printer fault goes to the trap; giving up there throws
// AbandonOperation, with what was printed so far a job of its own.
void PrintResults(Pc& pc, ErrorTrap& trap, const GageStudy& study, const StudyResults& results,
                  const ReportHeading& heading);

}  // namespace spc
