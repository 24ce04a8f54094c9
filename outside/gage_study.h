// Stand-ins for the gage-study programs that hand their results to CALXFER. Each starts
// CALXFER with a transfer block made from a results file (docs/gage-study-input.md) or typed on
// its own screen, and, started again by CALXFER, shows that it was returned to.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc.h"
#include "transfer/transfer_block.h"

namespace spc {

void GrQuickMain(Pc& pc);
void GrFullMain(Pc& pc);
void GrBiasMain(Pc& pc);
void GrSlopeMain(Pc& pc);

// Reads a results file: one value of the transfer block per line, in the block's order. An
// empty study type line means own_study_type. False, with the reason in error, for more than
// twelve lines or a study type that is not a whole number from -32768 to 32767.
bool ParseGageStudyInput(std::string_view text, int16_t own_study_type, TransferBlock& block,
                         std::string& error);

}  // namespace spc
