// CALXFER's error trap: a device-error line that lets the user retry or quit to DOS, two
// failures that mean something at their place, and the system-error message for the rest.
#pragma once

#include <span>

#include "platform/pc.h"
#include "platform/trap.h"

namespace spc {

// What the trap does with a failure; the first rule matching place and code decides.
enum TransferTrapBehaviour : int {
  kTransferDeviceErrorLine = 1,  // bottom-line prompt: F10 retries, Esc quits to DOS
  kTransferGoOn = 2,             // the caller reads the failure as an answer (see the rules)
  kTransferSystemError = 3,      // message, a key, end
};

// The rules of the trap; a failure no rule matches gets the system-error message.
std::span<const TrapRule> TransferTrapRules();

// "DISK ERROR," for 76, "" for 64 (bad file name) and for codes without a class.
const char* DeviceErrorClass(int code);

class TransferTrap : public ErrorTrap {
 public:
  explicit TransferTrap(Pc& pc) : pc_(pc) {}
  TrapAction Handle(int place, int code) override;

 private:
  Pc& pc_;
};

}  // namespace spc
