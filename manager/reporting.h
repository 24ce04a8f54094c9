// The reporting paths of the data manager: the next characteristic's report (hand-off code
// 22) and batch reporting over a volume (hand-off code 200).
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// RunNextCharacteristic: retrieves the next characteristic and starts the report program.
Destination RunNextCharacteristic(Pc& pc, ManagerState& s);
// RunBatchReporting: walks the products, studies and characteristics of the current volume.
Destination RunBatchReporting(Pc& pc, ManagerState& s);

}  // namespace spc
