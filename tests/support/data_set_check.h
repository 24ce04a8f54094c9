// What a crash may never leave in a data set: a half record, a product in use without its
// characteristic and sample files, a study counted without its sample file.
#pragma once

#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "store/shared_block.h"

namespace spc::test {

// The problems of the data set of the volume `names` names (data root, family, volume), one
// line each; empty when it is whole.
std::vector<std::string> DataSetProblems(DosFiles& files, const SharedBlock& names);

}  // namespace spc::test
