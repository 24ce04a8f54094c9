// Stand-ins for the gage-study programs that hand their results to CALXFER. Each starts
// CALXFER with a transfer block made from a results file (docs/gage-study-input.md) or typed on
// its own screen, and, started again by CALXFER, shows that it was returned to.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"
#include "store/transfer_block.h"

namespace spc {

void GrQuickMain(Pc& pc);
void GrFullMain(Pc& pc);
void GrBiasMain(Pc& pc);
void GrSlopeMain(Pc& pc);

// Reads a results file: one value of the transfer block per line, in the block's order, in
// UTF-8 taken as code page 437 (lines 2 and 6, bytes no program reads, as they stand). An
// empty study type line means own_study_type; empty lines after the twelfth are passed over.
// False, with the reason and the line's number in error, for more than twelve lines, a line
// that is not UTF-8 or holds a character code page 437 lacks, a value longer than its field,
// or a study type that is not a whole number from -32768 to 32767.
bool ParseGageStudyInput(std::string_view text, int16_t own_study_type, TransferBlock& block,
                         std::string& error);

}  // namespace spc
