// The multi charts: the individuals chart of every characteristic of the product's latest
// study on one graphics screen, one panel each with its limits in force and the points beyond
// them marked. A characteristic with fewer than two valid samples says so in its panel.
#pragma once

#include "platform/pc.h"
#include "store/shared_block.h"
#include "zone/zone_data.h"

namespace spc {

// Panels in rows of two (one panel alone fills the screen's width).
struct PanelGrid {
  int columns = 1;
  int rows = 1;
};
PanelGrid GridFor(int characteristics);

// How many valid samples of a characteristic lie beyond its limits in force.
int PointsBeyondLimits(const ChartData& d);

// Draws the panels of `c` on the graphics screen, with the key legend on row 24.
void DrawMultiCharts(Pc& pc, const SharedBlock& b, const StudyCharts& c);

}  // namespace spc
