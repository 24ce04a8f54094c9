// The data manager's entry; start-up and menus come next.
#include "platform/pc.h"

namespace spc {

void IrxManMain(Pc& pc) {
  TextDisplay& d = pc.display();
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(1, 1, "IRX-MAN");
  d.PrintAt(12, 20, "PRESS ANY KEY");
  pc.WaitKey();
  pc.StartProgram("PK-MAN", std::nullopt);
}

}  // namespace spc
