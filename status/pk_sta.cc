// PK-STA stand-in: the status report of a volume.
#include "status/pk_sta.h"

#include <string>

#include "handed/stand_in.h"

namespace spc {

void PkStaMain(Pc& pc) {
  ShowTitle(pc, "PK-STA", "status report");
  std::string family;
  try {
    std::string text = pc.files().ReadFile("PK-TMP");
    family = text.substr(0, text.find_first_of("\r\n"));
    StandInLine(pc, 4, "Family code read from PK-TMP: " + family);
  } catch (const DosError&) {
    StandInLine(pc, 4, "PK-TMP could not be read.");
  }
  WaitThenLeave(pc, "A key leaves for the package menu.");
  StartPackageMenu(pc);
}

}  // namespace spc
