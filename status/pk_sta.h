// PK-STA, the status report of a volume.
#pragma once

#include "platform/pc.h"

namespace spc {

void PkStaMain(Pc& pc);

}  // namespace spc
