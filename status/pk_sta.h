// PK-STA, the status report of a volume. Started afresh by the data manager, which writes the
// family code into PK-TMP first; it reads SP.DAT for the data root, lets the user choose the
// volume and shows, page by page, every product with its latest study and each
// characteristic's figures over the default sample range. P prints the whole report; F2, or
// paging past the end, starts the package menu.
#pragma once

#include "platform/pc.h"

namespace spc {

void PkStaMain(Pc& pc);

}  // namespace spc
