// The state of a running gage-study program and the look its screens share: the frame with
// the program's name and method, the study's lines in the status header, and the messages of
// the instruction area.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gage/gage_trap.h"
#include "gage/study.h"
#include "platform/pc.h"
#include "ui/screen_context.h"

namespace spc {

struct GageProgram {
  // Unattended, the trap gives every failed operation up at once (see GageTrap).
  GageProgram(Pc& pc, Method method, bool unattended = false);
  Pc& pc;
  const MethodRules& rules;
  ScreenContext ctx;
  std::string report_heading;  // the fourth item of SP.DAT, over every printout
  GageTrap trap;
  GageStudy study;
  // Shown in the instruction area (rows 15 to 18) when the menu is drawn next.
  std::vector<std::string> messages;
};

// The display type, colour set and report heading of SP.DAT in the working directory; the
// colour display, its colour set and no heading when there is no SP.DAT or it says less.
void ReadScreenSettings(GageProgram& g);

// The frame with the program's name at the top left, `title`, the date and the method's name
// at the top right, and the study's lines in the status header.
void DrawGageFrame(GageProgram& g, std::string_view title);
// Rows 3 to 10 of the status header: gage, description, characteristic, units, counts,
// values entered, study file and date.
void ShowStudyHeader(GageProgram& g);

// Up to four lines at rows 15 to 18 of the instruction area, rows 15 to 18 blanked first.
void ShowMessages(Pc& pc, const std::vector<std::string>& lines);
// A message of any length: wrapped into rows 15 to 18, the fourth row cut.
void ShowMessage(Pc& pc, std::string_view text);

// The counts as the status header and printouts name them: "APPRAISERS 3  PARTS 10  TRIALS 3",
// or with "APPR." where that is wider than `width`.
std::string CountsText(const GageStudy& study, size_t width = 80);

}  // namespace spc
