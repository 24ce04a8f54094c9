// Placeholder of the batch walk still to come: back to the product menu meanwhile.
#include "core/reporting.h"

namespace spc {

Destination RunBatchReporting(Pc&, ManagerState& s) {
  s.shared.handoff_code = handoff::kOrdinary;
  return Destination::kProductMenu;
}

}  // namespace spc
