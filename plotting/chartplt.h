// CHARTPLT, the plotting program: draws the chart of the shared block as vector graphics
// (PDF and SVG) where the printer's jobs go, and returns to the report program.
#pragma once

#include <string>

#include "platform/pc.h"
#include "platform/trap.h"
#include "store/shared_block.h"

namespace spc {

void ChartPltMain(Pc& pc);

// The chart of the block as a PDF and an SVG, as the report program's screen shows it.
struct ChartFiles {
  std::string pdf;
  std::string svg;
  std::string message;  // of the chart's tests; 20 blanks when none fired
};
ChartFiles PlotChart(Pc& pc, const SharedBlock& block, ErrorTrap& trap);

}  // namespace spc
