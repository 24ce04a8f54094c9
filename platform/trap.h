// The error trap: every fallible platform operation runs under Guarded with its fixed place
// number; the program's trap decides what happens when it fails.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/dos_error.h"

namespace spc {

enum class TrapAction {
  kGoOn,     // carry on after the failed operation
  kRetry,    // run the very same operation again
  kAbandon,  // give up the operation and go back to the program's dispatcher
  kEnd,      // end the program
};

// Thrown by Guarded for kAbandon; the program's main loop catches it at its dispatcher.
struct AbandonOperation {};

class ErrorTrap {
 public:
  virtual ~ErrorTrap() = default;
  // Shows whatever the failure calls for and says how to go on.
  virtual TrapAction Handle(int place, int code) = 0;
};

// One row of a program's rules: the first row that matches the place and code decides.
struct TrapRule {
  static constexpr int kAnyPlace = -1;
  int place;               // a place number or kAnyPlace
  std::vector<int> codes;  // empty: any code
  int behaviour;           // the program's own behaviour number
};

// The behaviour of the first matching rule, or fallback when none matches.
int MatchTrapRule(std::span<const TrapRule> rules, int place, int code, int fallback);

// Runs op under the trap. Returns true when it succeeded, false when it failed and the trap
// said go on. Retries as often as the trap says; throws AbandonOperation or ProgramEnd.
template <class Op>
bool Guarded(ErrorTrap& trap, int place, Op&& op);

}  // namespace spc

#include "platform/pc.h"

namespace spc {

template <class Op>
bool Guarded(ErrorTrap& trap, int place, Op&& op) {
  for (;;) {
    try {
      op();
      return true;
    } catch (const DosError& e) {
      switch (trap.Handle(place, e.code())) {
        case TrapAction::kGoOn:
          return false;
        case TrapAction::kRetry:
          continue;
        case TrapAction::kAbandon:
          throw AbandonOperation{};
        case TrapAction::kEnd:
          throw ProgramEnd{};
      }
    }
  }
}

}  // namespace spc
