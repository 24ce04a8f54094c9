// The gage results transfer program's entry.
#include "platform/pc.h"

namespace spc {

void CalXferMain(Pc& pc) {
  TextDisplay& d = pc.display();
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(1, 1, "CALXFER");
  pc.WaitKey();
  pc.EndProgram();
}

}  // namespace spc
