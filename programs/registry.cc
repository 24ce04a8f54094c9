/*
 * Maps program names to their entry functions in one fixed table, which both the lookup and the
 * name list walk in order, so a program added there appears in both.
 */
#include "programs/registry.h"

#include <array>

#include "outside/gage_study.h"
#include "outside/pk_base.h"
#include "outside/pk_cap.h"
#include "outside/pk_ent.h"
#include "outside/stand_in.h"
#include "programs/programs.h"
#include "report/report_program.h"

namespace spc {
namespace {

struct Entry {
  std::string_view name;
  ProgramMain main;
};

// The array size is deduced from the entries, so adding one needs no count changed.
constexpr std::array kPrograms = {
    Entry{"IRX-MAN", IrxManMain},    Entry{"IRX-REPA", IrxRepaMain}, Entry{"CALXFER", CalXferMain},
    Entry{"PK-MAN", PkManMain},      Entry{"PK-ENT", PkEntMain},     Entry{"PK-BASE", PkBaseMain},
    Entry{"ZONEMULT", ZoneMultMain}, Entry{"PK-STA", PkStaMain},     Entry{"PK-CAP", PkCapMain},
    Entry{"CHARTPLT", ChartPltMain}, Entry{"GR-QUICK", GrQuickMain}, Entry{"GR-FULL", GrFullMain},
    Entry{"GR-BIAS", GrBiasMain},    Entry{"GR-SLOPE", GrSlopeMain},
};

}  // namespace

ProgramMain FindProgram(std::string_view name) {
  for (const Entry& e : kPrograms) {
    // The match is exact, including case: "pk-cap" finds nothing.
    if (e.name == name) return e.main;
  }
  return nullptr;
}

std::vector<std::string_view> ProgramNames() {
  std::vector<std::string_view> names;
  for (const Entry& e : kPrograms) names.push_back(e.name);
  return names;
}

}  // namespace spc
