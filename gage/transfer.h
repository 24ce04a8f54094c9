// Handing a study's results to CALXFER in the transfer block, and coming back from it.
#pragma once

#include <string>

#include "gage/gage_program.h"
#include "gage/results.h"
#include "store/transfer_block.h"

namespace spc {

// The calibration data base CALXFER offers first: the root of drive C, where the package's
// programs run.
inline constexpr char kDefaultCalibrationDirectory[] = "C:\\";

// The block of a study whose results have no problem: the default directory, the colour set,
// first-transfer flag "N", the study type, result text A the gage id and characteristic, B to
// E the method's figures, F the study's date; the study's name in the bytes CALXFER does not
// read (fields 2 and 6, four characters each), so that the program reopens it on its return.
TransferBlock TransferBlockOf(const GageStudy& study, const StudyResults& results,
                              const std::string& colour_set);

// The study name a block carries back; empty when none.
std::string StudyNameOf(const TransferBlock& block);

// "TRANSFER RESULTS": the results computed, the study saved (its name asked when it has none)
// and CALXFER started with the block. Returns, with the reason in g.messages, when the
// results have a problem, the save is given up, or CALXFER is not installed.
void TransferResults(GageProgram& g);

// Started again by CALXFER: the study the block names is opened again. A block that cannot be
// read is reported and the program leaves for the package menu.
void ReturnFromTransfer(GageProgram& g);

}  // namespace spc
