/*
 * Lets the user edit the four items of SP.DAT on one form and writes them back. The form works
 * directly on the caller's parameters: each edit is trimmed, redrawn, explained and checked before
 * the cursor may move on. Saving checks all items again, finds the missing folders, asks before
 * making them, and only then replaces SP.DAT, so a refusal or failure on the way leaves the old
 * file in place. The problem functions return an empty string for a good item, and the
 * explanations are drawn only for good ones.
 */
#include "package_menu/system_setup.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "basic/list_input.h"
#include "basic/trim.h"
#include "package_menu/data_root.h"
#include "package_menu/menu_screen.h"
#include "store/file_names.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

// The new text goes to this file first and takes the name SP.DAT only once it is written whole.
constexpr char kNewSystemParametersFile[] = "SP.NEW";
constexpr int kExplanationColumn = 4;
constexpr int kExplanationWidth = 42;
constexpr int kMessageFirstRow = 13;
constexpr int kMessageLastRow = 18;
constexpr ExitKeys kExitKeys{key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2};

// The values index kPlaces and give the order in which the cursor visits the fields, so the enum
// and the table must change together.
enum Field { kRoot, kDisplay, kColours, kHeading, kFieldCount };

struct FieldPlace {
  int label_row;
  const char* label;
  int row;
  int col;
  int width;
};
// Each field also owns the two rows below it for its explanation: the root's field on row 4 uses
// rows 5 and 6, and the next label starts on row 8. Moving a field moves its explanation too.
constexpr std::array<FieldPlace, kFieldCount> kPlaces = {{
    {3, "DATA ROOT, WHERE THE DATA FOLDERS GO:", 4, 2, kDataRootWidth},
    {8, "DISPLAY TYPE (C, H OR M):", 8, 28, 1},
    {12, "COLOUR SET (C OR M):", 12, 28, 1},
    {16, "REPORT HEADING, ON PRINTED REPORTS:", 17, 2, kHeadingWidth},
}};

// Returns a reference into p, so what the editor changes is changed in the parameters at once.
std::string& ItemOf(SystemParameters& p, int field) {
  switch (field) {
    case kRoot:
      return p.data_root;
    case kDisplay:
      return p.display_type;
    case kColours:
      return p.colour_set;
    default:
      return p.report_heading;
  }
}

std::string ProblemOf(const SystemParameters& p, int field) {
  switch (field) {
    case kRoot:
      return DataRootProblem(p.data_root);
    case kDisplay:
      return DisplayTypeProblem(p.display_type);
    case kColours:
      return ColourSetProblem(p.colour_set);
    default:
      return HeadingProblem(p.report_heading);
  }
}

Explanation ExplanationOf(const SystemParameters& p, int field) {
  switch (field) {
    case kRoot:
      return ExplainDataRoot(p.data_root);
    case kDisplay:
      return ExplainDisplayType(p.display_type);
    case kColours:
      return ExplainColourSet(p.colour_set, p.display_type);
    default:
      return ExplainHeading(p.report_heading);
  }
}

// The blanks wipe what a longer text left on the same row; a text already wider than width comes
// back whole.
std::string Padded(const std::string& text, int width) {
  return text +
         std::string(static_cast<size_t>(std::max(width - static_cast<int>(text.size()), 0)), ' ');
}

// Where a DOS name is on the host, as the user finds it; `relative` when it counts from the
// folder PK-MAN was started in.
std::string HostShown(Pc& pc, const std::string& dos_name, bool& relative) {
  // A host path that starts with a slash is absolute; any other counts from the starting folder,
  // and its leading ./ is dropped, so ./IRXDATA shows as IRXDATA.
  std::string host = pc.files().HostPath(dos_name);
  if (host.rfind("./", 0) == 0) host.erase(0, 2);
  relative = host.empty() || host[0] != '/';
  return host;
}

// One visit to the set-up form. Run returns true only when SP.DAT was written; on false the
// parameters may still hold abandoned edits, which the menu drops by reading SP.DAT again.
class SetUpForm {
 public:
  // The look is fixed here from the display type held on entry. Typing another type changes the
  // field and its explanation, not the form being shown.
  SetUpForm(Pc& pc, MenuTrap& trap, SystemParameters& p, bool had_file)
      : pc_(pc), trap_(trap), p_(p), had_file_(had_file), ctx_(MenuLook(pc, p, "")) {}

  bool Run() {
    const bool cut = FitToFields();
    // Taken after the cut, so shortening an item does not by itself count as a change that leaving
    // would ask about.
    const SystemParameters before = p_;
    Draw();
    if (cut) Message("AN ITEM OF SP.DAT WAS LONGER THAN ITS FIELD AND HAS BEEN CUT: CHECK IT.");
    int field = kRoot;
    for (;;) {
      std::string& item = ItemOf(p_, field);
      const FieldPlace& place = kPlaces[static_cast<size_t>(field)];
      const Key k = EditField(
          pc_,
          FieldSpec{place.row, place.col, place.width, CharClass::kText, kExitKeys, ctx_.display},
          item);
      item = Trim(item);
      DrawField(field);
      DrawExplanation(field);
      const uint8_t code = key::ExtendedCode(k);
      // Leaving is tested before the item is checked, so a user can give up while the field still
      // holds something wrong.
      if (code == key::kF2 || k == Key(1, key::kEsc)) {
        if (p_ == before || AskLeave()) return false;
        continue;
      }
      // A wrong item keeps the cursor in its field, with the reason shown, and also stops F1 from
      // saving.
      if (std::string problem = ProblemOf(p_, field); !problem.empty()) {
        Message(problem);
        continue;
      }
      Message("");
      if (code == key::kF1) {
        if (Save(field)) return true;
        continue;
      }
      // Going back adds 3 instead of subtracting 1, because -1 % 4 is -1 in C++: from the data
      // root (0 + 3) % 4 gives 3, the heading. The other exit keys go forward, and the heading
      // wraps to the root.
      field = (field + (code == key::kCtrlLeft ? kFieldCount - 1 : 1)) % kFieldCount;
    }
  }

 private:
  // Cuts items longer than their fields, which the editor cannot hold; true when one was.
  bool FitToFields() {
    // Must run before anything is drawn: DrawField subtracts the item's length from the width as
    // unsigned numbers, and a longer item would ask for an enormous run of pad marks.
    bool cut = false;
    for (int field = 0; field < kFieldCount; ++field) {
      std::string& item = ItemOf(p_, field);
      const auto width = static_cast<size_t>(kPlaces[static_cast<size_t>(field)].width);
      if (item.size() > width) {
        item.resize(width);
        cut = true;
      }
    }
    return cut;
  }

  void Draw() {
    TextDisplay& d = pc_.display();
    d.SetActivePage(0);
    d.SetVisiblePage(0);
    DrawFrame(pc_, ctx_, "SYSTEM SET-UP");
    SetNormalColours(pc_, ctx_);
    for (int field = 0; field < kFieldCount; ++field) {
      const FieldPlace& place = kPlaces[static_cast<size_t>(field)];
      d.PrintAt(place.label_row, 2, place.label);
      DrawField(field);
      DrawExplanation(field);
    }
    d.PrintAt(21, 2, "F1 WRITES THEM TO SP.DAT, WHICH THE DATA");
    d.PrintAt(22, 2, "MANAGER READS WHEN IT STARTS.");
    d.PrintAt(3, kPanelColumn, "SYSTEM PARAMETERS, SP.DAT");
    if (had_file_) {
      d.PrintAt(5, kPanelColumn, "THE FIELDS HOLD WHAT SP.DAT");
      d.PrintAt(6, kPanelColumn, "HOLDS NOW.");
    } else {
      d.PrintAt(5, kPanelColumn, "THERE IS NO SP.DAT YET: THE");
      d.PrintAt(6, kPanelColumn, "FIELDS HOLD A SUGGESTION.");
    }
    ShowLegends();
  }

  void ShowLegends() {
    ShowFieldKeysLegend(pc_);
    pc_.display().PrintAt(22, kPanelColumn, "<F1> SAVE: WRITE SP.DAT");
    pc_.display().PrintAt(24, kPanelColumn, "<F2> EXIT WITHOUT SAVING");
  }

  void DrawField(int field) {
    const FieldPlace& place = kPlaces[static_cast<size_t>(field)];
    const std::string& item = ItemOf(p_, field);
    pc_.display().PrintAt(
        place.row, place.col,
        item + std::string(static_cast<size_t>(place.width) - item.size(), kPadMark));
  }

  void DrawExplanation(int field) {
    const FieldPlace& place = kPlaces[static_cast<size_t>(field)];
    // The explaining functions expect a good item, ExplainDataRoot for one building a folder name
    // from it, so a wrong item gets two blank rows instead.
    const Explanation e = ProblemOf(p_, field).empty() ? ExplanationOf(p_, field) : Explanation{};
    TextDisplay& d = pc_.display();
    d.PrintAt(place.row + 1, kExplanationColumn, Padded(e.first, kExplanationWidth));
    d.PrintAt(place.row + 2, kExplanationColumn, Padded(e.second, kExplanationWidth));
    // The colour set's words depend on the display type.
    if (field == kDisplay) DrawExplanation(kColours);
  }

  // `text` in the message rows, wrapped; an empty text blanks them. Gives the row after it.
  int Message(const std::string& text) {
    BlankPanelRows(pc_, kMessageFirstRow, kMessageLastRow);
    // Six rows of 30 characters are available and further lines are dropped. A text of two lines
    // returns row 15, which callers use to place a question below it.
    int row = kMessageFirstRow;
    for (const std::string& line : WrapText(text, 30)) {
      if (row > kMessageLastRow) break;
      pc_.display().PrintAt(row++, kPanelColumn, line);
    }
    return row;
  }

  bool AskLeave() {
    Message("THE CHANGES ARE NOT SAVED.");
    const bool leave = AskPanelYesNo(pc_, ctx_, 15, "LEAVE ALL THE SAME?");
    Message("");
    return leave;
  }

  // Checks every field, makes the missing folders once the user agrees and writes SP.DAT.
  // False, with the reason shown and `field` on the one to put right, when it wrote nothing.
  bool Save(int& field) {
    // Run has checked only the fields the user passed through; an item that came wrong from SP.DAT
    // may not have been visited. Setting field sends the cursor there when Run goes on.
    for (int f = 0; f < kFieldCount; ++f) {
      if (std::string problem = ProblemOf(p_, f); !problem.empty()) {
        field = f;
        Message(problem);
        return false;
      }
    }
    std::vector<std::string> missing;
    for (const std::string& folder : DataFolders(p_.data_root)) {
      if (IsFolder(pc_, folder)) continue;
      // Something that exists but is no folder blocks the path, and making a folder of that name
      // would fail, so another root is asked for before anything is made.
      if (pc_.files().Exists(folder)) {
        field = kRoot;
        Message(folder + " IS A FILE, NOT A FOLDER: CHOOSE ANOTHER DATA ROOT.");
        return false;
      }
      missing.push_back(folder);
    }
    if (!missing.empty() && !MakeFolders(missing)) return false;
    // Written last, so that SP.DAT does not come to name a data root whose folders could not be
    // made.
    if (!WriteSystemParameters()) return false;
    Done(missing);
    return true;
  }

  bool MakeFolders(const std::vector<std::string>& missing) {
    std::string list;
    for (const std::string& folder : missing) list += (list.empty() ? "" : ", ") + folder;
    std::string text = "THESE FOLDERS ARE MISSING: " + list + ".";
    // Five lines fill rows 13 to 17 and leave row 18 for the question. A longer list would run
    // into it, so only the count and the innermost folder are given, as in 3 FOLDERS ARE MISSING,
    // THE LAST C:\SPC\IRXDATA\A.
    if (WrapText(text, 30).size() > 5) {
      text =
          std::to_string(missing.size()) + " FOLDERS ARE MISSING, THE LAST " + missing.back() + ".";
    }
    // A blank row goes before the question while there is room: after four lines it lands on row
    // 18, and after five the limit keeps it there, directly below the text.
    const int row = std::min(Message(text) + 1, kMessageLastRow);
    if (!AskPanelYesNo(pc_, ctx_, row, "MAKE THEM?")) {
      Message("NOTHING WAS WRITTEN. F1 ASKS AGAIN.");
      return false;
    }
    // The list runs from the outermost folder inwards, so each parent exists before its child is
    // made. After a failure the folders already made stay, and the next F1 lists only the rest.
    for (const std::string& folder : missing) {
      if (!Guarded(trap_, PlaceNumber(Place::kMenuMakeDataFolder),
                   [&] { pc_.files().MakeDir(folder); })) {
        Message(folder + " COULD NOT BE MADE: " + trap_.Words() + ". SP.DAT WAS NOT WRITTEN.");
        return false;
      }
    }
    return true;
  }

  // Writes the new file beside the old one and puts it in its place in one step, so that a
  // full disk leaves the old SP.DAT as it was.
  bool WriteSystemParameters() {
    const std::optional<std::string> text = EncodeSystemParameters(p_);
    if (!text) {
      Message("THESE ITEMS CANNOT BE WRITTEN TO SP.DAT.");
      return false;
    }
    const bool written = Guarded(trap_, PlaceNumber(Place::kMenuWriteSystemParameters),
                                 [&] { pc_.files().WriteFile(kNewSystemParametersFile, *text); });
    // The replacement is tried only after a complete write; otherwise a partly written file could
    // take the place of a good SP.DAT.
    if (written && Guarded(trap_, PlaceNumber(Place::kMenuPlaceSystemParameters), [&] {
          pc_.files().Replace(kNewSystemParametersFile, kSystemParametersFile);
        })) {
      return true;
    }
    // Kept before the clean-up, since a failing Delete would overwrite the failure that the user
    // needs to read about. The result of that Delete is ignored.
    const std::string why = trap_.Words();
    if (pc_.files().Exists(kNewSystemParametersFile)) {
      Guarded(trap_, PlaceNumber(Place::kMenuWriteSystemParameters),
              [&] { pc_.files().Delete(kNewSystemParametersFile); });
    }
    Message("SP.DAT COULD NOT BE WRITTEN: " + why + ".");
    return false;
  }

  // Names the file written and where the data goes, and waits for a key.
  void Done(const std::vector<std::string>& made) {
    // Clears the key legends along with the message rows, as those keys no longer work once the
    // form is done.
    BlankPanelRows(pc_, 12, 24);
    bool relative = false;
    const std::string file = HostShown(pc_, kSystemParametersFile, relative);
    int row = PrintPanelText(pc_, 13,
                             relative ? "SP.DAT WRITTEN, IN THE FOLDER PK-MAN WAS STARTED IN."
                                      : "SP.DAT WRITTEN: " + file + ".");
    const std::string data = FamilyDirName(Volume{p_.data_root, kFamilyCode, "A"});
    const std::string host = HostShown(pc_, data, relative);
    // THERE refers back to the starting folder named in the first text. HostShown sets relative
    // anew on each call, so here it speaks of the data folder and no longer of SP.DAT.
    row = PrintPanelText(pc_, row + 1,
                         std::string(made.empty() ? "" : "FOLDERS MADE. ") + "THE DATA FOLDER " +
                             data + " IS " + host + (relative ? " THERE." : "."));
    WaitPanelKey(pc_, std::min(row + 1, 24));
  }

  Pc& pc_;
  MenuTrap& trap_;
  SystemParameters& p_;
  bool had_file_;
  ScreenContext ctx_;
};

}  // namespace

// Any single capital letter passes; ExplainDisplayType describes those other than C and H as
// monochrome text.
std::string DisplayTypeProblem(const std::string& display_type) {
  if (display_type.size() != 1 || display_type[0] < 'A' || display_type[0] > 'Z')
    return "TYPE THE DISPLAY TYPE, ONE LETTER: C COLOUR, H MONOCHROME GRAPHICS, M MONOCHROME.";
  return "";
}

std::string ColourSetProblem(const std::string& colour_set) {
  if (colour_set.size() != 1 || colour_set[0] < 'A' || colour_set[0] > 'Z')
    return "TYPE THE COLOUR SET, ONE LETTER: C COLOURS, M MONOCHROME.";
  return "";
}

std::string HeadingProblem(const std::string& heading) {
  // The test is the encoding itself: ListItemLine gives no line for a heading that cannot be kept
  // as one item of the list.
  if (ListItemLine(heading)) return "";
  return "SP.DAT CANNOT KEEP THIS HEADING WHOLE: A DOUBLE QUOTE AT ITS START, OR ONE IN A "
         "HEADING WITH A COMMA, WOULD CUT IT. LEAVE THE QUOTE OUT.";
}

Explanation ExplainDataRoot(const std::string& root) {
  if (root.empty())
    return {"EMPTY: THE DATA FOLDER IS IRXDATA IN THE", "FOLDER PK-MAN IS STARTED IN"};
  const std::string folder = FamilyDirName(Volume{root, kFamilyCode, "A"});
  const std::string where = root.back() == ':' ? "AT THE ROOT OF DRIVE " + root : "";
  const std::string line = "THE DATA FOLDER IS " + folder;
  // The words before the name take 19 of the 42 columns, so a root of up to 16 characters plus
  // IRXDATA fits on one line. The drive note in where is not lost below, since a good root ending
  // in a colon is only two characters long.
  if (static_cast<int>(line.size()) <= kExplanationWidth) return {line, where};
  return {"THE DATA FOLDER IS", folder};
}

Explanation ExplainDisplayType(const std::string& display_type) {
  if (display_type == "C")
    return {"C: COLOUR SCREENS, MENUS KEPT READY ON", "FOUR PAGES, CHARTS IN 640 X 200"};
  if (display_type == "H")
    return {"H: MONOCHROME GRAPHICS, CHARTS IN 720 X", "348, A BLINKING CURSOR, NO COLOURS"};
  return {display_type + ": MONOCHROME TEXT, MENUS DRAWN AGAIN",
          "ON EACH VISIT, CHARTS IN 720 X 348"};
}

Explanation ExplainColourSet(const std::string& colour_set, const std::string& display_type) {
  // Tested before the colour set because H overrides it, as MenuLook does when it picks the
  // attributes.
  if (display_type == "H")
    return {"DISPLAY H SHOWS NO COLOURS: IT TAKES THE", "MONOCHROME SET, WHATEVER IS TYPED HERE"};
  if (colour_set == "M") return {"M: LIGHT GREY ON BLACK", ""};
  return {colour_set + ": BRIGHT WHITE ON BLUE; ON DISPLAY C", "FRAMES IN LIGHT GREEN ON BLACK"};
}

Explanation ExplainHeading(const std::string& heading) {
  if (heading.empty()) return {"EMPTY: PRINTED REPORTS HAVE NO HEADING", ""};
  if (heading.find(',') != std::string::npos)
    return {"PRINTED CENTRED ABOVE EACH REPORT; KEPT", "IN QUOTES IN SP.DAT FOR ITS COMMA"};
  return {"PRINTED CENTRED ABOVE EACH REPORT", ""};
}

// Changes p in place even when it returns false, so the caller must not take p as saved without a
// true result.
bool RunSystemSetUp(Pc& pc, MenuTrap& trap, SystemParameters& p, bool had_file) {
  return SetUpForm(pc, trap, p, had_file).Run();
}

}  // namespace spc
