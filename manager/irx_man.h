// IRX-MAN, the data manager: products, characteristics, studies, samples, limits and the
// reporting paths.
#pragma once

#include "platform/pc.h"

namespace spc {

void IrxManMain(Pc& pc);

}  // namespace spc
