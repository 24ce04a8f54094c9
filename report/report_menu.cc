/*
 * Sets up the report program's display and masks, then loops over the selection screen, running
 * reports 1, 2 and 7 in place and handing 3 to 6 to other programs. ReadSelection turns a key
 * press into one signed number, CheckValidSamples can turn the choice away, and RunReportMenu
 * dispatches it. StartReportProgram has to run first, because the screens read the cell size,
 * masks and attributes it leaves in ReportState. A report that returns leads back to a freshly
 * drawn menu.
 */
#include "report/report_menu.h"

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/rounding.h"
#include "report/batch_print.h"
#include "report/cell_setup.h"
#include "report/control_chart.h"
#include "report/data_table.h"
#include "report/report_screen.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen.h"

namespace spc {
namespace {

constexpr ExitKeys kExitKeys{key::kF1, key::kF2, key::kF10};

void ShowReportMenu(Pc& pc, ReportState& r) {
  TextDisplay& d = pc.display();
  DrawReportFrame(pc, r, "REPORT SELECTION");
  d.PrintAt(13, 49, "<F1> NEXT CHARACTERISTIC");
  d.PrintAt(14, 49, "<F2> EXIT   <F10> QUICK EXIT");
  d.PrintAt(15, 49, "ENTER SELECTION:");
  d.PrintAt(19, 49, "<P> To Print Reports");
  if (r.printout_unavailable) {
    d.PrintAt(22, 49, "*** Enhanced Printout not    ");
    d.PrintAt(23, 49, "    available.               ");
    r.printout_unavailable = false;
  }
  d.PrintAt(5, 2, "1. DATA TABLE");
  d.PrintAt(6, 2, "2. MOVING RANGE CHART");
  d.PrintAt(8, 2, "3. HISTOGRAM");
  d.PrintAt(9, 2, "4. CAPABILITY");
  d.PrintAt(10, 2, "5. NORMAL PROBABILITY CHART");
  d.PrintAt(11, 2, "6. PLOTTING, PLOTTER/PRINTER");
  d.PrintAt(12, 2, "7. BATCH REPORTING");
}

// Reads the selection: 1-7, or the second code of F1, F2 or F10 as a negative number.
int ReadSelection(Pc& pc, ReportState& r) {
  for (;;) {
    // Declared inside the loop so that a rejected entry does not carry over into the next try.
    std::string text;
    Key last;
    last = EditField(pc, FieldSpec{15, 68, 1, CharClass::kNumeric, kExitKeys, r.shared.display()},
                     text);
    if (key::IsExtended(last)) {
      const uint8_t scan = key::ExtendedCode(last);
      // The code is promoted to int before the minus, so F1 (59) comes back as -59 and cannot be
      // mistaken for a choice from 1 to 7.
      if (scan == key::kF1 || scan == key::kF2 || scan == key::kF10) return -scan;
      continue;
    }
    if (text.empty()) continue;
    const int chosen = RoundHalfEven(LeadingNumber(text));
    if (chosen >= 1 && chosen <= 7) return chosen;
  }
}

// Options 3 to 6 are reports of the outside programs.
[[noreturn]] void StartOutsideReport(Pc& pc, ReportState& r, int option) {
  TextDisplay& d = pc.display();
  d.Cls();
  ShowPleaseWait(pc);
  d.PrintAt(12, 20, "        LOADING REPORTING ROUTINE");
  // This call does not return, so option 6 never reaches the lines below and hands on
  // report_type_code as it stands.
  if (option == 6)
    StartWithSharedBlock(pc, r, "CHARTPLT", PlaceNumber(Place::kReportStartPlotting));
  r.shared.report_type_code = option == 3 ? "HIS" : option == 4 ? "CAP" : "NORM";
  StartWithSharedBlock(pc, r, "PK-CAP", PlaceNumber(Place::kReportStartCapability));
}

}  // namespace

// The 8 blanks guarantee enough length for the cut, so the result is 8 characters for any digits.
// With 3 and 2 it is "###.##" and two blanks; with 6 and 3 the cut leaves "######.#". Negative
// digits count as 0.
std::string DisplayMask(int digits_left, int digits_right) {
  std::string mask = std::string(static_cast<size_t>(std::max(digits_left, 0)), '#') + "." +
                     std::string(static_cast<size_t>(std::max(digits_right, 0)), '#') +
                     std::string(8, ' ');
  return mask.substr(0, 8);
}

// One decimal more than DisplayMask: digits 3 and 2 give "###.###" and two blanks.
std::string CentreLineMask(int digits_left, int digits_right) {
  std::string mask = std::string(static_cast<size_t>(std::max(digits_left, 0)), '#') + "." +
                     std::string(static_cast<size_t>(std::max(digits_right + 1, 0)), '#') +
                     std::string(9, ' ');
  return mask.substr(0, 9);
}

void TakeDisplayFlagsAndMasks(ReportState& r) {
  SharedBlock& b = r.shared;
  // Taken before the next line cuts the flags to one character. A second call on the same block
  // would find nothing after that character and empty corrective_display.
  r.corrective_display = b.display_flags.size() > 1 ? b.display_flags.substr(1) : "";
  b.display_flags = b.display_flags.substr(0, 1);
  r.display_mask = DisplayMask(b.digits_left, b.digits_right);
  r.centre_line_mask = CentreLineMask(b.digits_left, b.digits_right);
}

// Runs before IrxRepaMain sets r.trap, so nothing in here may start a program through the guarded
// functions, which dereference it.
void StartReportProgram(Pc& pc, ReportState& r) {
  TextDisplay& d = pc.display();
  SharedBlock& b = r.shared;
  if (b.display() == DisplayType::kColour) {
    r.cell_width = 8;
    r.cell_height = 8;
    SelectTextMode(pc);
  } else {
    r.cell_width = 9;
    r.cell_height = 14;
    pc.graphics().SetMode(ScreenMode::kGraphics720);
  }
  d.SetCursorVisible(false);
  TakeDisplayFlagsAndMasks(r);
  r.attrs = SetDisplayAttributes(pc, b.display(), b.colour_set);
  if (b.display() == DisplayType::kMonochromeGraphics)
    pc.graphics().SetMode(ScreenMode::kGraphics720);
  r.printout_unavailable = false;
}

bool CheckValidSamples(Pc& pc, ReportState& r, int option) {
  r.minimum_valid = option == 1 ? 1 : 2;
  if (r.shared.non_deleted_count >= r.minimum_valid && !r.limits_required) return true;
  TextDisplay& d = pc.display();
  for (int i = 0; i < 3; ++i) pc.Bell();
  if (r.shared.display() != DisplayType::kMonochromeGraphics) {
    // Adding 16 to a text colour makes it blink: 23 is colour 7 blinking, 29 is colour 13
    // blinking.
    if (r.shared.colour_set == "M") {
      d.Color(23, 0);
    } else {
      d.Color(29, r.attrs.normal_bg);
    }
  }
  // Missing limits take precedence when both checks fail. The flag is cleared once reported, so it
  // blocks a single selection unless it is set again.
  if (r.limits_required) {
    d.PrintAt(21, 49, "LIMITS FOR INDIVIDUALS");
    d.PrintAt(22, 49, "MUST BE SPECIFIED");
    r.limits_required = false;
  } else {
    d.PrintAt(21, 49,
              PrintUsing("# NON-DELETED SAMPLES", {static_cast<int>(r.shared.non_deleted_count)}));
    d.PrintAt(22, 49, "MINIMUM NUMBER REQUIRED IS " + PrintNumber(r.minimum_valid));
  }
  // Back to normal before the prompt, so that only the two message lines blink.
  SetReportNormalAttributes(pc, r);
  d.PrintAt(23, 49, "PRESS <F1> AND RE-ENTER");
  do {
    WaitExtendedKey(pc, r);
  } while (r.scan_code != key::kF1 && r.scan_code != key::kF2);
  return false;
}

void RunReportMenu(Pc& pc, ReportState& r) {
  SharedBlock& b = r.shared;
  for (;;) {
    ShowReportMenu(pc, r);
    const int selection = ReadSelection(pc, r);
    r.selection = selection > 0 ? selection : 0;
    // Negating restores the key codes as positive cases; choices 1 to 7 become -1 to -7 and fall
    // to the default.
    switch (-selection) {
      case key::kF1:
        // On the last characteristic, say 3 of 3, F1 only redraws the menu.
        if (b.characteristic_count > b.characteristic_number) {
          b.handoff_code = handoff::kNextCharacteristic;
          LeaveToDataManager(pc, r);
        }
        continue;
      case key::kF2:
        b.handoff_code = handoff::kSamplesMenu;
        LeaveToDataManager(pc, r);
      case key::kF10:
        b.handoff_code = handoff::kSamplesMenu;
        StartPackageMenu(pc, r);
      default:
        break;
    }
    // Option 6 goes on without the sample check.
    if (selection == 6) {
      b.plot_parameter1 = 2;
      b.plot_parameter2 = 2;
    } else if (!CheckValidSamples(pc, r, selection)) {
      continue;
    }
    switch (selection) {
      case 7:
        RunMenuBatch(pc, r);
        continue;
      case 3:
      case 4:
        // False means no report is to be started, so the menu comes back; true goes on to
        // StartOutsideReport, as option 5 does directly.
        if (!RunCellSetup(pc, r, selection)) continue;
        break;
      case 1:
        ShowDataTable(pc, r);
        continue;
      case 2:
        b.report_type_code = "XBR";
        RunControlChartReport(pc, r);
        LeaveChartMode(pc, r);
        continue;
      default:
        break;
    }
    StartOutsideReport(pc, r, selection);
  }
}

}  // namespace spc
