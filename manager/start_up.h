// Start-up of the data manager, up to the hand-off dispatcher.
#pragma once

#include <array>
#include <string>

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "store/system_parameters.h"

namespace spc {

// Fills the chart constants (A2, d2, D2, D4 for subgroup sizes 2 to 6 in rows 1 to 5) on a
// fresh start (hand-off code 0); any other code leaves the table as handed over.
void FillChartConstants(int handoff_code, std::array<std::array<float, 5>, 6>& table);

// Reads the four items of SP.DAT into the shared block (under the trap; fewer than four
// items fail as "Input past end"). Display type "H" forces colour set "M". A damaged file
// that names no data root is refused on the screen and the program ends, touching no file.
void ReadSystemParameters(Pc& pc, ManagerState& s);

// Everything from the armed trap (s.trap) to the hand-off dispatcher: family code, volume
// letter, system parameters on a fresh start, display attributes, chart constants, the data
// directories of the current volume, its label, and on "C" the four display pages erased.
void StartUp(Pc& pc, ManagerState& s);

}  // namespace spc
