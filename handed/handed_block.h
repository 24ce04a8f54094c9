// The shared block a program of the package was started with.
#pragma once

#include "platform/pc.h"
#include "platform/trap.h"
#include "store/places.h"
#include "store/shared_block.h"

namespace spc {

// The block handed over. Without one, or with a damaged one, the program says so on its
// screen and, at a key, starts the package menu instead: there is no study to work on.
// `without` follows the program's name on the line shown when no block was handed over.
SharedBlock HandedBlockOrPackageMenu(
    Pc& pc, const std::string& program,
    const std::string& without = ": started without the data of a study.");

// The label of the block's volume from the family's label file, read under `trap` at
// `place`; 20 blanks when the letter is no volume's or the file is not there.
std::string HandedVolumeLabel(Pc& pc, ErrorTrap& trap, const SharedBlock& b, Place place);

}  // namespace spc
