// Stand-ins for the package's programs outside this system: each honours only what the
// system relies on of it, and shows what it was handed so a user can follow a round trip.
#pragma once

#include "platform/pc.h"

namespace spc {

void PkManMain(Pc& pc);
void ZoneMultMain(Pc& pc);
void PkStaMain(Pc& pc);
void ChartPltMain(Pc& pc);

}  // namespace spc
