// The results screen: the method's pages of figures, its chart on the graphics screen, and
// the printout and transfer from there.
#pragma once

#include "gage/gage_program.h"
#include "gage/printout.h"
#include "gage/results.h"

namespace spc {

// What the user asked for on the results screen.
enum class AfterResults { kMenu, kTransfer };

// Shows the results of g.study; a study that cannot be computed leaves a message in
// g.messages and returns at once. PgDn and PgUp turn the pages, F3 shows the chart, P prints,
// F1 transfers the results, F2 goes back to the menu.
AfterResults ShowResults(GageProgram& g);

// Prints the results of g.study (its report and chart as one job), leaving what happened in
// g.messages.
void PrintStudy(GageProgram& g);

// The printout's heading for the study of g.
ReportHeading HeadingOf(const GageProgram& g);

}  // namespace spc
