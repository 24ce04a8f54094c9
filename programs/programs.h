// Entry points of the package's programs that live in the subsystem folders.
#pragma once

#include "platform/pc.h"

namespace spc {

void IrxManMain(Pc& pc);   // data manager (core/)
void CalXferMain(Pc& pc);  // gage results transfer (transfer/)

}  // namespace spc
