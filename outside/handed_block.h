// The shared block a program of the package was started with.
#pragma once

#include "platform/pc.h"
#include "store/shared_block.h"

namespace spc {

// The block handed over. Without one, or with a damaged one, the program says so on its
// screen and, at a key, starts the package menu instead: there is no study to work on.
// `without` follows the program's name on the line shown when no block was handed over.
SharedBlock HandedBlockOrPackageMenu(
    Pc& pc, const std::string& program,
    const std::string& without = ": started without the data of a study.");

}  // namespace spc
