// The terminal front end: draws the visible text page with the PC's 16 colours and
// CP437 glyphs as Unicode, and turns the terminal's keys into PC key codes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/front_end.h"

namespace spc {

// Takes over the terminal (stdin/stdout must be a terminal). The terminal is given back by
// Release(), by the destructor, and on SIGTERM, SIGHUP, SIGINT and crashes. `inherited` is
// what the program before handed over (FrontEnd::HandOver): the terminal is then taken as it
// is, and the first frame is drawn as the difference from the picture it shows.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(
    const std::optional<std::string>& inherited = std::nullopt);

}  // namespace spc
