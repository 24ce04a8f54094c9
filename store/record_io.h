#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "manager/state/manager_state.h"
#include "platform/pc.h"
#include "store/places.h"

namespace spc {

// Reads record `record` of file `number` under the trap into bytes, zero-filled to `length`
// (a record past the end reads as zeros). False when the read failed and the trap went on;
// bytes are then all zeros.
bool TryGetRecord(Pc& pc, ManagerState& s, int number, int64_t record, size_t length, Place place,
                  std::string& bytes);

// The same record, zero bytes when the read failed.
std::string GetRecord(Pc& pc, ManagerState& s, int number, int64_t record, size_t length,
                      Place place);

}  // namespace spc
