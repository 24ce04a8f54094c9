// PK-MAN, the package menu: the first screen a user meets.
#pragma once

#include "platform/pc.h"

namespace spc {

void PkManMain(Pc& pc);

}  // namespace spc
