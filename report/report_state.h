// The report program's state: the shared block it was handed and will hand on, and what
// stays private to the program. One plain struct, so that tests can run the program many
// times in one process.
#pragma once

#include <array>
#include <string>

#include "platform/keys.h"
#include "platform/trap.h"
#include "stats/chart_rules.h"
#include "stats/control_chart_values.h"
#include "store/shared_block.h"
#include "ui/screen_context.h"

namespace spc {

struct ReportState {
  ReportState() {
    average_codes.fill("  ");
    range_codes.fill("  ");
  }

  SharedBlock shared;
  ErrorTrap* trap = nullptr;
  DisplayAttributes attrs;

  // Start-up
  std::string corrective_display;  // the display flags after the first character
  int cell_width = 8;              // 8 x 8 on display type "C", 9 x 14 otherwise
  int cell_height = 8;
  std::string display_mask;      // 8 characters
  std::string centre_line_mask;  // 9 characters

  // Menu
  int selection = 0;
  bool printout_unavailable = false;
  bool limits_required = false;
  int minimum_valid = 0;  // of the option being checked

  // The last key read by WaitKey or WaitExtendedKey
  Key key;
  int scan_code = 0;  // the second code of an extended key (59 F1, 60 F2, 61 F3, 68 F10), else 0

  // Corrective action codes (ReadCorrectiveCodes): row i belongs to retrieved sample i, two
  // blanks where the sample has no code. They keep their contents until read again.
  std::array<std::string, kMaxSamples + 1> average_codes;
  std::array<std::string, kMaxSamples + 1> range_codes;
  int first_valid = 0;  // FindFirstValid: the row of the first sample flagged "T"

  // Subsystems add the private state they own below, each in its own block.

  // Chart: the control values drawn and the message of its tests (20 blanks for none).
  ControlValues chart_limits;
  std::string chart_message;

  // Signals view: the rule set last chosen there, shown first the next time.
  RuleSet signal_rules = RuleSet::kPackage;
};

}  // namespace spc
