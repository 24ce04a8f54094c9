// ZONEMULT, the zone analysis and multi chart program. Started by the data manager with the
// shared block and hand-off code 400: option 1 draws the zone chart of the characteristic in
// memory, option 2 the individuals charts of every characteristic of the product's latest
// study; P prints either. F2 hands the block back to IRX-MAN with code 400, which opens the
// product menu with characteristic 1 loaded.
#pragma once

#include "platform/pc.h"

namespace spc {

void ZoneMultMain(Pc& pc);

}  // namespace spc
