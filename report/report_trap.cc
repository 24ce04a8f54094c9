/*
 * Decides what happens after a failed operation in the report program. A table of rules maps place
 * and error code to a behaviour, and Handle turns that into going on, retrying, abandoning or
 * ending, after a prompt on the bottom row where the user has a say. A pair that no rule covers
 * counts as a system error.
 */
#include "report/report_trap.h"

#include <string>
#include <vector>

#include "basic/number_text.h"
#include "store/places.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int kPromptRow = 25;

// A function-local static, built on first use and kept until the program ends, so the span handed
// out by ReportTrapRules stays valid.
const std::vector<TrapRule>& Rules() {
  static const std::vector<TrapRule> rules = {
      // A study without a corrective action file, or a sample file that cannot be matched,
      // simply has no codes.
      {PlaceNumber(Place::kReportReadCorrectiveCodes),
       {dos::kFileNotFound, dos::kPathNotFound},
       kReportGoOn},
      {PlaceNumber(Place::kReportReadSampleFlags),
       {dos::kFileNotFound, dos::kPathNotFound},
       kReportGoOn},
      {TrapRule::kAnyPlace,
       {dos::kDeviceTimeout, dos::kDeviceFault, dos::kOutOfPaper, dos::kDeviceIo,
        dos::kDeviceUnavailable, dos::kCommBufferOverflow, dos::kPermissionDenied,
        dos::kDiskNotReady, dos::kDiskMediaError},
       kReportDeviceError},
      {PlaceNumber(Place::kReportTestPlotDriver), {dos::kFileNotFound}, kReportPlotDriverGone},
  };
  return rules;
}

}  // namespace

std::span<const TrapRule> ReportTrapRules() {
  return Rules();
}

TrapAction ReportTrap::Handle(int place, int code) {
  switch (MatchTrapRule(ReportTrapRules(), place, code, kReportSystemError)) {
    case kReportGoOn:
      return TrapAction::kGoOn;
    case kReportDeviceError:
      return DeviceErrorPrompt(code);
    // No prompt here: the note on the menu tells the user.
    case kReportPlotDriverGone:
      return TrapAction::kAbandon;
    default:
      return SystemErrorMessage(place, code);
  }
}

TrapAction ReportTrap::DeviceErrorPrompt(int code) {
  TextDisplay& d = pc_.display();
  d.Locate(kPromptRow, 1);
  ShowDeviceErrorClass(pc_, code);
  d.Print(" CORRECT AND PRESS <F10>  or <F2> MENU");
  for (;;) {
    const Key k = pc_.WaitKey();
    const uint8_t scan = key::ExtendedCode(k);
    // Ordinary keys have extended code 0 and are ignored like other function keys.
    if (scan != key::kF10 && scan != key::kF2) continue;
    // The prompt is wiped for both answers, so neither a retry nor the menu starts with it on the
    // row.
    d.PrintAt(kPromptRow, 1, std::string(79, ' '));
    return scan == key::kF10 ? TrapAction::kRetry : TrapAction::kAbandon;
  }
}

TrapAction ReportTrap::SystemErrorMessage(int place, int code) {
  pc_.display().PrintAt(kPromptRow, 1,
                        "SYSTEM ERROR # " + PrintNumber(code) + " AT LINE # " + PrintNumber(place) +
                            ".  PRESS ANY KEY TO EXIT.");
  pc_.WaitKey();
  return TrapAction::kEnd;
}

void TestPlotDriver(Pc& pc, ReportState& r) {
  // Set before the test because abandoning skips the clearing line below. A device error given up
  // with F2 takes the same way out, so it leaves the flag set too.
  r.printout_unavailable = true;
  Guarded(*r.trap, PlaceNumber(Place::kReportTestPlotDriver),
          [&] { pc.files().TestOpen("PLOTDRV.EXE"); });
  r.printout_unavailable = false;
}

}  // namespace spc
