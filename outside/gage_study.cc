#include "outside/gage_study.h"

namespace spc {
namespace {
void Placeholder(Pc& pc, const char* name) {
  TextDisplay& d = pc.display();
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(2, 3, std::string(name) + " - gage study (stand-in)");
  d.PrintAt(16, 3, "PRESS ANY KEY");
  pc.WaitKey();
  pc.StartProgram("PK-MAN", std::nullopt);
}
}  // namespace

void GrQuickMain(Pc& pc) { Placeholder(pc, "GR-QUICK"); }
void GrFullMain(Pc& pc) { Placeholder(pc, "GR-FULL"); }
void GrBiasMain(Pc& pc) { Placeholder(pc, "GR-BIAS"); }
void GrSlopeMain(Pc& pc) { Placeholder(pc, "GR-SLOPE"); }

}  // namespace spc
