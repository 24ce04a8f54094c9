// Placeholder until the study menu is built.
#include "studies/study_menu.h"

namespace spc {

Destination RunStudyMenu(Pc&, ManagerState& s) {
  s.message_code = 1;
  return Destination::kProductMenu;
}

}  // namespace spc
