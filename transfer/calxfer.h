// CALXFER, the gage results transfer program: takes a gage-study program's results, lets the
// user choose the calibration data base's directory and a gage, appends the results to the
// gage's transfer file and starts the study program again.
#pragma once

#include <string>

#include "platform/keys.h"
#include "platform/pc.h"
#include "platform/trap.h"
#include "store/gage_files.h"
#include "store/transfer_block.h"
#include "transfer/transfer_frame.h"

namespace spc {

// Everything CALXFER keeps while it runs.
struct TransferState {
  TransferBlock block;  // as handed over; handed back unchanged
  TransferColours colours;
  ErrorTrap* trap = nullptr;
  std::string directory;  // where CALGAGES and the CALX-n files are
  std::string separator;  // "" when the directory ends in a backslash, else "\"
  int gage_count = 0;
  int list_position = 0;  // number of the last gage shown in the list
  int selected_gage = 0;
  GageRecord gage;  // the selected gage's record as read
  Key last_key;
};

void CalXferMain(Pc& pc);

}  // namespace spc
