// The trap of the programs that only read the data and print (PK-STA, ZONEMULT). A failure at
// a place the program answers itself goes on, its code kept for the program to say. Any
// other shows its class word, DOS code and place on row 25: F10 tries the operation again, F2
// gives it up (AbandonOperation), and the caller decides what that means: a printout stops,
// a reading leaves the program. Row 25 is put back as it stood, text or graphics.
#pragma once

#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

class RetryTrap : public ErrorTrap {
 public:
  RetryTrap(Pc& pc, std::vector<int> answered_places)
      : pc_(pc), answered_(std::move(answered_places)) {}
  TrapAction Handle(int place, int code) override;

  // What F2 does, shown after "<F2> " ("EXIT", "STOP PRINTING").
  void SetGiveUpText(std::string text) { give_up_ = std::move(text); }
  // The DOS code of the last failure, 0 before any.
  int last_code() const { return last_code_; }

 private:
  Pc& pc_;
  std::vector<int> answered_;
  std::string give_up_ = "EXIT";
  int last_code_ = 0;
};

}  // namespace spc
