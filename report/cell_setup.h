// Histogram and capability set-up (report menu options 3 and 4): the number of cells and how
// they are placed, handed to the capability program in the shared block.
#pragma once

#include <array>
#include <string>

#include "platform/pc.h"
#include "report/report_state.h"

namespace spc {

// ComputeDefaultCells: readings = readings per sample x valid samples; the histogram cells of
// the shared block become the whole part of its square root within 5 to 12.
void ComputeDefaultCells(ReportState& r);

// BuildCellSetupText: each of the six numbers in the standard number-to-text form, followed
// by "/" (" 1/ 0/ 0/ 0/ 0/ 0/" for automatic cells).
std::string BuildCellSetupText(const std::array<float, 6>& positions);

// The cell set-up screen; false when the user left it with F2, true when the outside report
// program is to be started with the set-up in the shared block. The set-up text is built
// either way. Option 5 also offers the plot range (F1).
bool RunCellSetup(Pc& pc, ReportState& r, int option);

}  // namespace spc
