// What a run of a program cost, for the benchmarks (scripts/bench-batch.sh): with SPC_COST_LOG
// naming a file, each program appends a line when it ends or starts the next one:
//
//   PID NAME CPU_NS PEAK_KB
//
// CPU_NS is the processor time of the process so far; a chain of program starts is one
// process, so the difference from its line before is what this program took, its own start
// included. PEAK_KB is the peak resident memory of this program alone (a start begins anew).
#pragma once

namespace spc {

void NoteRunCost(const char* name);

}  // namespace spc
