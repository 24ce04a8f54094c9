#include "package_menu/package_menu.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "package_menu/data_root.h"
#include "package_menu/menu_screen.h"
#include "package_menu/menu_trap.h"
#include "package_menu/system_setup.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/system_parameters.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr char kStatusHandoffFile[] = "PK-TMP";
constexpr char kSetUpKey = '8';
constexpr char kExitKey = '0';
constexpr int kPanelWidth = 30;
constexpr int kMessageFirstRow = 15;
constexpr int kMessageLastRow = 22;

struct MenuEntry {
  char key;
  const char* line;
  const char* program;  // nullptr for the set-up and the way out
  const char* purpose;
  // The program works on the data set of SP.DAT: without one it would stop at a system
  // error, so the set-up is offered first.
  bool needs_data_set = false;
};

constexpr MenuEntry kEntries[] = {
    {'1', "1. DATA MANAGER (IRX)", "IRX-MAN", "Products, studies, samples and reports", true},
    {'2', "2. GAGE STUDY - SHORT METHOD", "GR-QUICK", "Range method: a quick look at a gage"},
    {'3', "3. GAGE STUDY - LONG METHOD", "GR-FULL", "Repeatability and reproducibility"},
    {'4', "4. GAGE STUDY - GAGE ACCURACY", "GR-BIAS", "A gage's bias against a reference"},
    {'5', "5. GAGE STUDY - GAGE LINEARITY", "GR-SLOPE", "A gage's bias across its range"},
    {'6', "6. CALIBRATION GAGE LIBRARY", "GAGE-LIB", "The gages and their calibrations"},
    {'7', "7. STATUS REPORT", "PK-STA", "Products and studies of a volume", true},
    {kSetUpKey, "8. SYSTEM SET-UP", nullptr, "Data folder, display, colours, heading"},
    {kExitKey, "0. EXIT TO DOS", nullptr, "Back to the command line"},
};

// Whether the data set of SP.DAT can be worked on, and if not, why.
enum class Readiness { kReady, kNoFile, kUnreadable, kShort, kDamaged, kNoRootFolder };

struct SystemCheck {
  Readiness readiness = Readiness::kNoFile;
  SystemParameters params = DefaultSystemParameters();  // what the set-up starts from
  std::string headline;                                 // what is wrong, "" when ready
  std::string why;                                      // and why
  bool ready() const { return readiness == Readiness::kReady; }
  bool had_file() const {
    return readiness == Readiness::kReady || readiness == Readiness::kNoRootFolder;
  }
};

// SP.DAT as the data manager will meet it: the failures it would stop at are found here,
// before it is started, so that the menu can offer the set-up instead.
SystemCheck CheckSystem(Pc& pc, MenuTrap& trap) {
  SystemCheck c;
  if (!pc.files().Exists(kSystemParametersFile)) {
    c.headline = "THE SYSTEM IS NOT SET UP:";
    c.why = "THERE IS NO SP.DAT IN THIS FOLDER.";
    return c;
  }
  std::string text;
  if (!Guarded(trap, PlaceNumber(Place::kMenuReadSystemParameters),
               [&] { text = pc.files().ReadFile(kSystemParametersFile); })) {
    c.readiness = Readiness::kUnreadable;
    c.headline = "SP.DAT CANNOT BE READ:";
    c.why = trap.Words() + ".";
    return c;
  }
  SystemParameters p;
  std::string damage;
  if (!DecodeSystemParameters(text, p, damage)) {
    c.readiness = Readiness::kShort;
    c.headline = "SP.DAT IS DAMAGED:";
    c.why = "IT HOLDS FEWER THAN FOUR ITEMS.";
    return c;
  }
  if (!damage.empty()) {
    c.readiness = Readiness::kDamaged;
    c.params.report_heading = p.report_heading;
    c.headline = "SP.DAT NAMES NO DATA ROOT:";
    c.why = damage;
    return c;
  }
  c.params = p;
  if (!IsFolder(pc, DataRootFolder(p.data_root))) {
    c.readiness = Readiness::kNoRootFolder;
    c.headline = "THE DATA ROOT IS NOT THERE:";
    c.why = "SP.DAT NAMES " + p.data_root + ", NO FOLDER ON THIS DISK.";
    return c;
  }
  c.readiness = Readiness::kReady;
  return c;
}

// The label of volume A, on which the data manager opens, for the frame's top line.
std::string VolumeALabel(Pc& pc, MenuTrap& trap, const SystemCheck& check) {
  const std::string name = VolumeLabelFileName(Volume{check.params.data_root, kFamilyCode, "A"});
  std::string labels;
  if (!check.ready() || !pc.files().Exists(name)) return "";
  Guarded(trap, PlaceNumber(Place::kMenuReadVolumeLabel),
          [&] { labels = pc.files().ReadFile(name); });
  return labels.substr(0, kVolumeLabelRecordLength);
}

std::string DisplayWord(const std::string& display_type) {
  switch (DecodeDisplayType(display_type)) {
    case DisplayType::kColour:
      return "COLOUR";
    case DisplayType::kMonochromeGraphics:
      return "MONO GRAPHICS";
    default:
      return "MONOCHROME";
  }
}

// Rows 3 to 10 of the panel: the items of SP.DAT, or what keeps the data manager from them.
void ShowSystemStatus(Pc& pc, const ScreenContext& ctx, const SystemCheck& check) {
  std::vector<std::string> lines;
  const auto add = [&](const std::string& text) {
    for (const std::string& line : WrapText(text, kPanelWidth)) lines.push_back(line);
  };
  if (check.ready()) {
    const SystemParameters& p = check.params;
    add("DATA ROOT: " + (p.data_root.empty() ? "THIS FOLDER" : p.data_root));
    add("DISPLAY  : " + p.display_type + " " + DisplayWord(p.display_type));
    add("COLOURS  : " + ctx.colour_set + (ctx.colour_set == "M" ? " MONOCHROME" : " COLOUR SET"));
    add(("HEADING  : " + (p.report_heading.empty() ? "NONE" : p.report_heading))
            .substr(0, kPanelWidth));
  } else {
    add(check.headline);
    add(check.why);
    lines.emplace_back();
    add("OPTION 8 SETS IT UP.");
  }
  int row = 3;
  for (const std::string& line : lines) {
    if (row > 10) break;
    pc.display().PrintAt(row++, kPanelColumn, line);
  }
}

void DrawMenu(Pc& pc, const ScreenContext& ctx, const SystemCheck& check) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  DrawFrame(pc, ctx, "SPC PACKAGE MENU");
  SetNormalColours(pc, ctx);
  int row = 3;
  for (const MenuEntry& e : kEntries) {
    if (e.key == kExitKey) ++row;
    d.PrintAt(row, 2, e.line);
    const std::string name = e.program            ? e.program
                             : e.key == kSetUpKey ? kSystemParametersFile
                                                  : "";
    d.PrintAt(row, 47 - static_cast<int>(name.size()), name);
    const bool missing = e.program && !pc.ProgramExists(e.program);
    d.PrintAt(row + 1, 5, missing ? "Not installed (" + name + " not found)" : e.purpose);
    row += 2;
  }
  ShowSystemStatus(pc, ctx, check);
  d.PrintAt(13, kPanelColumn, "ENTER OPTION:");
  d.PrintAt(13, 63, std::string(1, kPadMark));
  d.PrintAt(24, kPanelColumn, "<Esc> EXIT TO DOS");
}

// The message rows of the panel: `first` wrapped, then `then` wrapped from a row of its own.
void ShowMessage(Pc& pc, const std::string& first, const std::string& then = "") {
  BlankPanelRows(pc, kMessageFirstRow, kMessageLastRow);
  int row = kMessageFirstRow;
  for (const std::string* text : {&first, &then}) {
    for (const std::string& line : WrapText(*text, kPanelWidth)) {
      if (row > kMessageLastRow || line.empty()) break;
      pc.display().PrintAt(row++, kPanelColumn, line);
    }
  }
}

void ShowNotFound(Pc& pc, const std::string& program) {
  ShowMessage(pc, "PROGRAM " + program + " NOT FOUND.", "IT IS NOT INSTALLED BESIDE PK-MAN.");
}

// Starts the program of an entry afresh, PK-STA after writing PK-TMP as the data manager
// does for it. Comes back only when it could not, with the reason on the panel.
void StartEntry(Pc& pc, MenuTrap& trap, const MenuEntry& e) {
  const std::string name = e.program;
  if (!pc.ProgramExists(name)) {
    ShowNotFound(pc, name);
    return;
  }
  if (name == "PK-STA" && !Guarded(trap, PlaceNumber(Place::kMenuWriteStatusHandoff), [&] {
        pc.files().WriteFile(kStatusHandoffFile, std::string(kFamilyCode) + "\r\n");
      })) {
    ShowMessage(pc, "PK-TMP COULD NOT BE WRITTEN: " + trap.Words() + ".");
    return;
  }
  ShowMessage(pc, "STARTING " + name + " ...");
  if (!Guarded(trap, PlaceNumber(Place::kMenuStartProgram),
               [&] { pc.StartProgram(name, std::nullopt); })) {
    if (trap.code() == dos::kFileNotFound) {
      ShowNotFound(pc, name);
    } else {
      ShowMessage(pc, name + " COULD NOT BE STARTED: " + trap.Words() + ".");
    }
  }
}

// Says what keeps the program of `e` from its data set and asks whether to set up; true for
// yes.
bool OfferSetUp(Pc& pc, const ScreenContext& ctx, const SystemCheck& check, const MenuEntry& e) {
  const std::string text =
      check.headline + " " + check.why + " " + e.program + " NEEDS THE SET-UP FIRST.";
  ShowMessage(pc, text);
  const int row = kMessageFirstRow + static_cast<int>(WrapText(text, kPanelWidth).size()) + 1;
  const bool yes = AskPanelYesNo(pc, ctx, std::min(row, kMessageLastRow), "SET UP NOW?");
  BlankPanelRows(pc, kMessageFirstRow, kMessageLastRow);
  return yes;
}

const MenuEntry* EntryOf(const Key& k) {
  if (k.size() != 1) return nullptr;
  const char option = k[0] == key::kEsc ? kExitKey : k[0];
  for (const MenuEntry& e : kEntries) {
    if (e.key == option) return &e;
  }
  return nullptr;
}

}  // namespace

void PkManMain(Pc& pc) {
  MenuTrap trap;
  // An option to go on with once the set-up it called for is written.
  const MenuEntry* pending = nullptr;
  for (;;) {
    SystemCheck check = CheckSystem(pc, trap);
    const ScreenContext ctx = MenuLook(pc, check.params, VolumeALabel(pc, trap, check));
    DrawMenu(pc, ctx, check);
    if (pending && check.ready()) StartEntry(pc, trap, *pending);
    pending = nullptr;
    bool redraw = false;
    while (!redraw) {
      pc.display().Locate(13, 63);
      const MenuEntry* e = EntryOf(GetKey(pc));
      if (!e) continue;
      BlankPanelRows(pc, kMessageFirstRow, kMessageLastRow);
      if (e->key == kExitKey) {
        pc.display().Color(7, 0);
        pc.display().Cls();
        pc.EndProgram();
      }
      const bool blocked = e->needs_data_set && !check.ready();
      if (e->key == kSetUpKey || (blocked && OfferSetUp(pc, ctx, check, *e))) {
        if (RunSystemSetUp(pc, trap, check.params, check.had_file()) && e->program) pending = e;
        redraw = true;
        continue;
      }
      if (!blocked) StartEntry(pc, trap, *e);
    }
  }
}

}  // namespace spc
