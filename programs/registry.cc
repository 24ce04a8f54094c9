/*
 * Builds a table of program names and entry points from programs/program_list.h and looks programs
 * up in it.
 */
#include "programs/registry.h"

#include <array>

#include "capability/pk_cap.h"
#include "entry/pk_ent.h"
#include "gage/gage_study.h"
#include "gage_library/gage_library.h"
#include "manager/irx_man.h"
#include "package_menu/package_menu.h"
#include "plotting/chartplt.h"
#include "report/report_program.h"
#include "status/pk_sta.h"
#include "transfer/calxfer.h"
#include "translation/pk_base.h"
#include "zone/zone_mult.h"

namespace spc {
namespace {

struct Entry {
  std::string_view name;
  ProgramMain main;
};

// SPC_PROGRAM keeps just the name and entry of each list line, and std::array deduces its size
// from them.
constexpr std::array kPrograms = {
#define SPC_PROGRAM(name, entry, summary, options) Entry{name, entry},
#include "programs/program_list.h"
#undef SPC_PROGRAM
};

}  // namespace

// The match is exact, including case; an unknown name gives nullptr.
ProgramMain FindProgram(std::string_view name) {
  for (const Entry& e : kPrograms) {
    if (e.name == name) return e.main;
  }
  return nullptr;
}

std::vector<std::string_view> ProgramNames() {
  std::vector<std::string_view> names;
  // Names come in list order, as views of string literals.
  for (const Entry& e : kPrograms) names.push_back(e.name);
  return names;
}

}  // namespace spc
