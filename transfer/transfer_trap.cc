/*
 * Decides how the program goes on after a failure, given its place and error code. The pair is
 * looked up in a rule table, and the behaviour found becomes an action for the caller: go on,
 * retry or end. Device failures wait at a prompt on row 25, while a failure without a rule shows a
 * message and ends.
 */
#include "transfer/transfer_trap.h"

#include <string>

#include "basic/number_text.h"
#include "store/places.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

const std::vector<TrapRule>& Rules() {
  // The first match wins, so a code added to the any-place rule would hide a later rule for a
  // single place. The table is static, which keeps the span handed out by TransferTrapRules valid.
  static const std::vector<TrapRule> kRules = {
      {TrapRule::kAnyPlace,
       {dos::kDeviceTimeout, dos::kDeviceFault, dos::kOutOfPaper, dos::kDeviceIo, dos::kBadFileName,
        dos::kDeviceUnavailable, dos::kCommBufferOverflow, dos::kPermissionDenied,
        dos::kDiskNotReady, dos::kDiskMediaError, dos::kPathNotFound},
       kTransferDeviceErrorLine},
      // The directory already exists: that is what the existence test looks for.
      {PlaceNumber(Place::kTransferMakeDir), {dos::kPathFileAccess}, kTransferGoOn},
      // No gage library in the directory: no gages to list.
      {PlaceNumber(Place::kTransferTestGageLibrary), {dos::kFileNotFound}, kTransferGoOn},
  };
  return kRules;
}

constexpr int kBottomRow = 25;
// The longest prompt, for a communication error, has 20 + 34 = 54 characters, so this width covers
// it.
constexpr int kBlankedColumns = 79;

// Blanks the bottom row, each cell in the colours it had in `before`, and gives the current
// colours back.
void BlankBottomRow(TextDisplay& d, const Page& before) {
  const int fg = d.foreground();
  const int bg = d.background();
  for (int col = 1; col <= kBlankedColumns; ++col) {
    const uint8_t attr = before.at(kBottomRow, col).attr;
    // The low four bits are the foreground, the rest the background: 0x9F gives 15 on 9.
    d.Color(attr & 15, attr >> 4);
    d.PrintAt(kBottomRow, col, " ");
  }
  d.Color(fg, bg);
}

}  // namespace

std::span<const TrapRule> TransferTrapRules() {
  return Rules();
}

const char* DeviceErrorClass(int code) {
  switch (code) {
    case dos::kCommBufferOverflow:
      return "COMMUNICATION ERROR,";
    case dos::kDeviceTimeout:
    case dos::kDeviceFault:
    case dos::kDeviceIo:
    case dos::kDeviceUnavailable:
      return "DEVICE ERROR,";
    case dos::kPermissionDenied:
    case dos::kDiskNotReady:
    case dos::kDiskMediaError:
    case dos::kPathNotFound:
      return "DISK ERROR,";
    case dos::kOutOfPaper:
      return "OUT OF PAPER,";
    // A bad file name gets the device prompt but no class word, so its line starts with a blank.
    default:
      return "";
  }
}

TrapAction TransferTrap::Handle(int place, int code) {
  TextDisplay& d = pc_.display();
  switch (MatchTrapRule(TransferTrapRules(), place, code, kTransferSystemError)) {
    case kTransferGoOn:
      return TrapAction::kGoOn;
    case kTransferDeviceErrorLine: {
      // Copied before the prompt overwrites the row, since blanking needs the old attributes.
      const Page before = d.active();
      d.PrintAt(kBottomRow, 1,
                std::string(DeviceErrorClass(code)) + " <F10> CONTINUE, <esc> QUIT TO DOS");
      for (;;) {
        Key k = GetKey(pc_);
        if (k == Key(1, key::kEsc)) {
          // Files are closed only on the way out; a retry leaves them open.
          pc_.files().CloseAll();
          d.Cls();
          return TrapAction::kEnd;
        }
        if (key::ExtendedCode(k) == key::kF10) {
          BlankBottomRow(d, before);
          return TrapAction::kRetry;
        }
      }
    }
    default:
      d.PrintAt(kBottomRow, 1,
                "SYSTEM ERROR # " + PrintNumber(code) + " AT LINE # " + PrintNumber(place) +
                    ".  PRESS ANY KEY TO EXIT.");
      GetKey(pc_);
      return TrapAction::kEnd;
  }
}

}  // namespace spc
