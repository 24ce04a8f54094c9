#include "handed/stand_in.h"

#include <string>
#include <utility>

#include "basic/trim.h"
#include "store/shared_block.h"

namespace spc {

void StandInLine(Pc& pc, int row, const std::string& text) {
  pc.display().PrintAt(row, 3, text);
}

void ShowTitle(Pc& pc, const std::string& name, const std::string& role) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(7, 0);
  d.Cls();
  StandInLine(pc, 2, name + " - " + role + " (stand-in)");
}

// Shows the hand-off this program got; returns the decoded block (none when started afresh
// or when the block is damaged, which it reports).
std::optional<SharedBlock> ShowHandoff(Pc& pc) {
  if (!pc.handoff()) {
    StandInLine(pc, 4, "Started afresh: nothing was handed over.");
    return std::nullopt;
  }
  std::string error;
  auto block = DecodeSharedBlock(*pc.handoff(), error);
  if (!block) {
    StandInLine(pc, 4, "The shared block handed over is damaged:");
    StandInLine(pc, 5, error.substr(0, 76));
    return std::nullopt;
  }
  const SharedBlock& b = *block;
  StandInLine(pc, 4, "Shared block handed over:");
  StandInLine(pc, 5, "  hand-off code    " + std::to_string(b.handoff_code));
  StandInLine(pc, 6, "  volume           " + b.volume_letter);
  StandInLine(pc, 7,
              "  product          " + std::to_string(b.product_number) + "  " +
                  Trim(b.product_name) + "  " + Trim(b.product_id));
  StandInLine(pc, 8,
              "  study            " + std::to_string(b.study_number) + " of " +
                  std::to_string(b.study_count));
  StandInLine(pc, 9,
              "  characteristic   " + std::to_string(b.characteristic_number) + " of " +
                  std::to_string(b.characteristic_count) + "  " + Trim(b.characteristic_name));
  StandInLine(pc, 10,
              "  samples          " + std::to_string(b.range_from) + " to " +
                  std::to_string(b.range_to) + ", " + std::to_string(b.retrieved_count) +
                  " retrieved, " + std::to_string(b.non_deleted_count) + " valid");
  StandInLine(pc, 11, "  report type      " + b.report_type_code);
  return block;
}

void WaitThenLeave(Pc& pc, const std::string& what) {
  StandInLine(pc, 14, what);
  StandInLine(pc, 16, "PRESS ANY KEY");
  pc.WaitKey();
}

// Hands the block back to a program of the system with a hand-off code.
[[noreturn]] void HandBlockBack(Pc& pc, SharedBlock block, const std::string& to, int16_t code) {
  block.handoff_code = code;
  pc.StartProgram(to, EncodeSharedBlock(block));
}

[[noreturn]] void StartPackageMenu(Pc& pc) {
  pc.StartProgram("PK-MAN", std::nullopt);
}

// A stand-in started with the shared block that hands it back to `to` with `code`
// (code < 0 keeps the code it got). Without a readable block it goes to the package menu.
void RoundTrip(Pc& pc, const std::string& name, const std::string& role, const std::string& to,
               int code) {
  ShowTitle(pc, name, role);
  auto block = ShowHandoff(pc);
  if (!block) {
    WaitThenLeave(pc, "A key leaves for the package menu.");
    StartPackageMenu(pc);
  }
  int16_t next = code < 0 ? block->handoff_code : static_cast<int16_t>(code);
  WaitThenLeave(pc, "A key hands the block back to " + to + " with hand-off code " +
                        std::to_string(next) + ".");
  HandBlockBack(pc, std::move(*block), to, next);
}

}  // namespace spc
