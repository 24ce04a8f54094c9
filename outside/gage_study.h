// Stand-ins for the gage-study programs that hand their results to CALXFER.
#pragma once

#include "platform/pc.h"

namespace spc {

void GrQuickMain(Pc& pc);
void GrFullMain(Pc& pc);
void GrBiasMain(Pc& pc);
void GrSlopeMain(Pc& pc);

}  // namespace spc
