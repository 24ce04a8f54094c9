/*
 * Reads one record under the trap and brings it to the length asked for; GetRecord goes through
 * TryGetRecord and drops its result.
 */
#include "store/record_io.h"

#include "platform/trap.h"

namespace spc {

bool TryGetRecord(Pc& pc, ManagerState& s, int number, int64_t record, size_t length, Place place,
                  std::string& bytes) {
  bytes.clear();
  const bool read =
      Guarded(*s.trap, PlaceNumber(place), [&] { bytes = pc.files().Get(number, record); });
  if (!read) bytes.clear();
  // Cuts a longer record as well as filling a short one.
  bytes.resize(length, '\0');
  return read;
}

std::string GetRecord(Pc& pc, ManagerState& s, int number, int64_t record, size_t length,
                      Place place) {
  std::string bytes;
  TryGetRecord(pc, s, number, record, length, place, bytes);
  return bytes;
}

}  // namespace spc
