// What the stand-ins for the package's outside programs share: each honours only what the
// system relies on of it, and shows what it was handed so a user can follow a round trip.
#pragma once

#include <optional>
#include <string>

#include "platform/pc.h"
#include "store/shared_block.h"

namespace spc {

// A line of a stand-in's screen, from column 3.
void StandInLine(Pc& pc, int row, const std::string& text);
// Clears page 0 and shows "NAME - role (stand-in)".
void ShowTitle(Pc& pc, const std::string& name, const std::string& role);
// Shows the hand-off this program got; returns the decoded block (none when started afresh
// or when the block is damaged, which it reports).
std::optional<SharedBlock> ShowHandoff(Pc& pc);
// Shows `what` and waits for a key.
void WaitThenLeave(Pc& pc, const std::string& what);
// Hands the block back to a program of the system with a hand-off code.
[[noreturn]] void HandBlockBack(Pc& pc, SharedBlock block, const std::string& to, int16_t code);
[[noreturn]] void StartPackageMenu(Pc& pc);
// A stand-in started with the shared block that hands it back to `to` with `code`
// (code < 0 keeps the code it got). Without a readable block it goes to the package menu.
void RoundTrip(Pc& pc, const std::string& name, const std::string& role, const std::string& to,
               int code);

}  // namespace spc
