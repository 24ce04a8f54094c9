// Batch reporting over the current volume: the data manager walks the latest study of every
// product and hands each characteristic with at least two valid samples to the report program,
// which prints its chart and starts PK-CAP, which starts the data manager again (code 200).
#pragma once

#include "manager/state/manager_state.h"
#include "platform/pc.h"

namespace spc {

// BatchPrepare: the current characteristic's record, the default sample range and, with at
// least two valid samples, the retrieval and the calculations. True when the characteristic
// gives no report (skip). `advanced`: the characteristic number was just stepped.
bool BatchPrepare(Pc& pc, ManagerState& s, bool advanced);

// The message rows of the product menu after a batch that handed `reports` characteristics to
// the report program: "BATCH REPORTING DONE:" at row 15 and "n REPORTS PRINTED." at row 16.
void ShowBatchDone(Pc& pc, int reports);

// The F1 trap: looks at the waiting key without taking it; F1 is taken, the screen cleared
// and the package menu started afresh. Any other key stays for whatever reads it.
void CheckBatchF1(Pc& pc, ManagerState& s);

}  // namespace spc
