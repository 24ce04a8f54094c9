// The report program IRX-REPA.
#pragma once

#include "platform/pc.h"

namespace spc {

void IrxRepaMain(Pc& pc);

}  // namespace spc
