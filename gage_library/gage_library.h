// GAGE-LIB, the calibration gage library: lists the gages of a calibration data base's
// CALGAGES, adds, changes and deletes gages, and shows the transfers CALXFER wrote to each
// gage's CALX-n. Started from the package menu; leaves for it again.
#pragma once

#include "platform/pc.h"

namespace spc {

void GageLibMain(Pc& pc);

}  // namespace spc
