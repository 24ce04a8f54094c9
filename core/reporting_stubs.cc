// Placeholders of the reporting paths still to come: back to the product menu meanwhile.
#include "core/reporting.h"

namespace spc {

Destination RunNextCharacteristic(Pc&, ManagerState& s) {
  s.shared.handoff_code = handoff::kOrdinary;
  return Destination::kProductMenu;
}
Destination RunBatchReporting(Pc&, ManagerState& s) {
  s.shared.handoff_code = handoff::kOrdinary;
  return Destination::kProductMenu;
}

}  // namespace spc
