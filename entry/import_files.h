// The CSV file of an import, read a block at a time through the PC's file layer, so that a
// file of any size is checked in bounded memory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "store/data_store.h"
#include "store/places.h"

namespace spc {

// Bytes of the CSV read at a time.
inline constexpr size_t kImportBlock = 64 * 1024;

// Gives the file `name` to `take` a block at a time in the order of the file, each read under
// the store's trap at `place`, until the file ends or take says stop (returns false). False
// when a failure the trap let go on stopped the reading.
bool ReadInBlocks(DataStore& store, const std::string& name, Place place,
                  const std::function<bool(std::string_view)>& take);

}  // namespace spc
