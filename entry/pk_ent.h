// PK-ENT, the sample data entry program of the package: started by the data manager with the
// shared block, it lists the samples of the current study, lets the user add and edit samples
// (date, time, comment, each characteristic's flag, readings and two corrective action codes)
// and imports samples from a CSV file (docs/sample-csv.md). It hands the block back to the
// data manager with hand-off code 2, or 1 when no characteristic was current.
#pragma once

#include "platform/pc.h"

namespace spc {

void PkEntMain(Pc& pc);

}  // namespace spc
