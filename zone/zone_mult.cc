// ZONEMULT stand-in: zone analysis and multi charts.
#include "zone/zone_mult.h"

#include "handed/stand_in.h"
#include "store/shared_block.h"

namespace spc {

void ZoneMultMain(Pc& pc) {
  RoundTrip(pc, "ZONEMULT", "zone analysis / multi charts", "IRX-MAN", handoff::kZone);
}

}  // namespace spc
