// ZONEMULT, the zone analysis and multi chart program.
#pragma once

#include "platform/pc.h"

namespace spc {

void ZoneMultMain(Pc& pc);

}  // namespace spc
