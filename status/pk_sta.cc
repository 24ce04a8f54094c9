// PK-STA, the status report of a volume.
#include "status/pk_sta.h"

#include <optional>
#include <string>
#include <vector>

#include "basic/trim.h"
#include "handed/retry_trap.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "status/status_data.h"
#include "status/status_lines.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/system_parameters.h"
#include "store/volume_labels.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr char kHandoffFile[] = "PK-TMP";
constexpr char kToPackageMenu[] = "PRESS ANY KEY FOR THE PACKAGE MENU.";
// The body starts below the headings of row 2. The bar under it falls on row 3 + 21 = 24, which
// leaves row 25 for the key line and messages.
constexpr int kBodyFirstRow = 3;
constexpr int kBodyRows = 21;  // rows 3 to 23
constexpr char kDoubleLine = '\xCD';

// The state of one run, handed to each screen function. `family` and `parameters` must be filled
// before VolumeFor is used, and `ctx` before a frame is drawn. The two places given to the trap
// are those where ReadStartFile deals with a failure itself.
struct StatusProgram {
  Pc& pc;
  RetryTrap trap;
  std::string family;
  SystemParameters parameters;
  ScreenContext ctx;
  explicit StatusProgram(Pc& p)
      : pc(p),
        trap(p, {PlaceNumber(Place::kStatusReadHandoffFile),
                 PlaceNumber(Place::kStatusReadParameters)}) {}
};

// A stored text as it can be shown: bytes outside blank to tilde as "?".
std::string Shown(std::string_view text) {
  std::string out(text);
  // Bytes from 128 up are caught either way: a signed char makes them less than blank, an unsigned
  // one greater than tilde.
  for (char& c : out)
    if (c < ' ' || c > '~') c = '?';
  return out;
}

// Reads a small text file the program needs before any data; false, with the reason said on
// the screen, when it cannot.
bool ReadStartFile(StatusProgram& s, const char* name, Place place, std::string& text) {
  if (Guarded(s.trap, PlaceNumber(place), [&] { text = s.pc.files().ReadFile(name); })) return true;
  const int code = s.trap.last_code();
  // A missing file gets advice on where it comes from, other failures only their DOS code. Any
  // name but PK-TMP gets the SP.DAT advice, so a further start file would need a text of its own.
  if (code == dos::kFileNotFound || code == dos::kPathNotFound) {
    ShowRefusal(s.pc, std::string("PK-STA: ") + name + " IS MISSING.",
                std::string(name) == kHandoffFile
                    ? "THE STATUS REPORT IS STARTED BY THE DATA MANAGER (OPTION 8 OF ITS PRODUCT "
                      "MENU), WHICH WRITES THE FAMILY CODE INTO PK-TMP FIRST."
                    : "SP.DAT, THE SYSTEM PARAMETERS FILE, NAMES THE DATA ROOT. IT IS LOOKED FOR "
                      "IN THE CURRENT DIRECTORY.",
                kToPackageMenu);
  } else {
    ShowRefusal(s.pc, std::string("PK-STA: ") + name + " CANNOT BE READ.",
                "DOS ERROR " + std::to_string(code) + ".", kToPackageMenu);
  }
  return false;
}

// The family code of PK-TMP's first line: one to three letters or digits.
std::optional<std::string> FamilyCodeOf(const std::string& text, std::string& damage) {
  // Without a line end find_first_of gives npos and the whole text is the line. "ab1" followed by
  // a line end and more text yields AB1.
  const std::string line = Trim(text.substr(0, text.find_first_of("\r\n")));
  const std::string code = UpperCase(line);
  bool fits = !code.empty() && code.size() <= 3;
  for (char c : code) fits = fits && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
  if (fits) return code;
  // `damage` is set only when no code is returned. A first line of blanks counts as empty because
  // it was trimmed, and a long line is quoted up to 40 characters.
  damage = text.empty()   ? "THE FILE IS EMPTY."
           : line.empty() ? "ITS FIRST LINE IS EMPTY."
                          : "ITS FIRST LINE IS \"" + Shown(line.substr(0, 40)) +
                                "\", NOT ONE TO THREE LETTERS OR DIGITS.";
  return std::nullopt;
}

// False means that the reason has already been shown, so the caller only has to leave. `s.family`
// changes only when the code fits.
bool ReadFamilyCode(StatusProgram& s) {
  std::string text;
  if (!ReadStartFile(s, kHandoffFile, Place::kStatusReadHandoffFile, text)) return false;
  std::string damage;
  const std::optional<std::string> code = FamilyCodeOf(text, damage);
  if (!code) {
    ShowRefusal(s.pc, "PK-STA: PK-TMP HOLDS NO FAMILY CODE:", damage, kToPackageMenu);
    return false;
  }
  s.family = *code;
  return true;
}

bool ReadParameters(StatusProgram& s) {
  std::string text;
  if (!ReadStartFile(s, kSystemParametersFile, Place::kStatusReadParameters, text)) return false;
  std::string damage;
  if (!ParseSystemParameters(text, s.parameters, damage)) {
    ShowRefusal(s.pc, "PK-STA: SP.DAT IS DAMAGED:",
                "IT HOLDS FEWER THAN ITS FOUR ITEMS (DATA ROOT, DISPLAY TYPE, COLOUR SET, "
                "REPORT HEADING).",
                kToPackageMenu);
    return false;
  }
  // The parser reports in two ways: false for too few items, handled above, and true with a text
  // in `damage` for an unusable data root. Both have to be tested before the parameters are used.
  if (!damage.empty()) {
    ShowRefusal(s.pc, "PK-STA: SP.DAT NAMES NO DATA ROOT:", damage, kToPackageMenu);
    return false;
  }
  return true;
}

// The letter may be empty, as when ShowVolumes only needs the family's directory name.
Volume VolumeFor(const StatusProgram& s, const std::string& letter) {
  return Volume{s.parameters.data_root, s.family, letter};
}

// The volumes with their labels and how many products each library holds.
void ShowVolumes(StatusProgram& s) {
  TextDisplay& d = s.pc.display();
  DrawFrame(s.pc, s.ctx, "STATUS REPORT");
  // No volume is current yet: the frame's volume line stays a plain line.
  SetHighlightAttributes(s.pc, s.ctx);
  d.PrintAt(1, 49, std::string(31, kDoubleLine));
  SetNormalAttributes(s.pc, s.ctx);
  d.PrintAt(3, 3, "VOLUME  LABEL                 PRODUCTS");
  for (int ordinal = 1; ordinal <= kVolumeCount; ++ordinal) {
    const std::string letter(1, static_cast<char>('A' + ordinal - 1));
    // Each volume has a store of its own, and its files are closed before the next volume's turn.
    // "NONE" marks a volume without a library, as distinct from a library that holds 0 products.
    DataStore store(s.pc, s.trap, VolumeFor(s, letter), StatusPlaces());
    const std::string label = Shown(store.ReadVolumeLabel(letter));
    std::string products = "NONE";
    if (store.Exists(LibraryFileName(store.volume()))) {
      store.OpenLibrary();
      products = std::to_string(store.CountProducts());
      store.CloseAll();
    }
    // Volume A goes on row 5. The count is padded to nine columns so that its last digit lines up:
    // "12" gets seven blanks before it, "NONE" five.
    d.PrintAt(4 + ordinal, 5,
              letter + "     " + label + std::string(9 - products.size(), ' ') + products);
  }
  d.PrintAt(3, 49, "FAMILY CODE: " + s.family);
  // Six characters of caption and at most 25 of the path fill columns 49 to 79, so a long path
  // cannot run over the row's end.
  d.PrintAt(4, 49, "DATA: " + FamilyDirName(VolumeFor(s, "")).substr(0, 25));
  d.PrintAt(13, 49, "VOLUME (A-J):");
  d.PrintAt(15, 49, "THE VOLUME TO REPORT ON");
  d.PrintAt(22, 49, "<ENTER> SHOW ITS REPORT");
  d.PrintAt(24, 49, "<F2> EXIT");
}

// The volume the user chooses; nothing when F2 leaves.
std::optional<std::string> ChooseVolume(StatusProgram& s, std::string letter) {
  ShowVolumes(s);
  for (;;) {
    // The field is filled again on each try, so a refused entry gives way to the letter the caller
    // proposed.
    std::string text = letter;
    const Key k =
        EditField(s.pc, FieldSpec{13, 63, 1, CharClass::kText, {key::kF2}, s.ctx.display}, text);
    if (key::ExtendedCode(k) == key::kF2) return std::nullopt;
    if (IsVolumeLetter(text)) return text;
    s.pc.display().PrintAt(16, 49, "A LETTER FROM A TO J.");
  }
}

// What the loop in RunStatusReport does next: offer the volumes again or leave for the package
// menu.
enum class AfterReport { kOtherVolume, kExit };

void DrawBar(StatusProgram& s, int row) {
  SetHighlightAttributes(s.pc, s.ctx);
  s.pc.display().PrintAt(row, 1, std::string(80, kDoubleLine));
}

// Draws the whole screen anew, so it also removes a message left on row 25. `index` must be below
// the number of pages.
void DrawPage(StatusProgram& s, const VolumeStatus& v, const std::vector<ReportPage>& pages,
              size_t index) {
  TextDisplay& d = s.pc.display();
  SetNormalAttributes(s.pc, s.ctx);
  d.Cls();
  DrawBar(s, 1);
  d.PrintAt(1, 3, " " + s.family + " STATUS REPORT ");
  d.PrintAt(1, 25, " VOL: " + v.volume.letter + " " + Trim(Shown(v.label)) + " ");
  d.PrintAt(1, 67, " " + s.pc.Date().substr(0, 10) + " ");
  DrawBar(s, kBodyFirstRow + kBodyRows);
  const std::string page =
      " PAGE " + std::to_string(index + 1) + " OF " + std::to_string(pages.size()) + " ";
  // The page number is set flush right whatever its length: " PAGE 2 OF 12 " has 14 characters,
  // starts in column 65 and ends in column 78.
  d.PrintAt(kBodyFirstRow + kBodyRows, 79 - static_cast<int>(page.size()), page);
  SetNormalAttributes(s.pc, s.ctx);
  d.PrintAt(2, 1, StatusHeadings());
  int row = kBodyFirstRow;
  for (const ReportLine& line : pages[index]) {
    if (line.product) {
      // The highlight runs the row's width, a bar that starts each product.
      SetHighlightAttributes(s.pc, s.ctx);
      std::string bar = line.text;
      bar.resize(80, ' ');
      d.PrintAt(row++, 1, bar);
      SetNormalAttributes(s.pc, s.ctx);
    } else {
      d.PrintAt(row++, 1, line.text);
    }
  }
  const bool last = index + 1 == pages.size();
  // Both captions are 17 characters long, so the keys after them keep their columns on the last
  // page.
  d.PrintAt(25, 1,
            std::string(last ? "<PgDn> END       " : "<PgDn> NEXT PAGE ") +
                " <PgUp> PREVIOUS  <P> PRINT  <F3> OTHER VOLUME  <F2> EXIT");
}

// The whole report as one printer job; what became of it, for row 25.
std::string PrintReport(StatusProgram& s, const VolumeStatus& v) {
  s.pc.display().PrintAt(25, 1, std::string(79, ' '));
  s.pc.display().PrintAt(25, 1, "PRINTING THE STATUS REPORT ...");
  const std::string bytes = StatusPrintout(v, s.parameters.report_heading, s.pc.Date());
  // The give-up text applies to the printing only and is set back below after either outcome.
  // Giving up is caught here, so the user returns to the report; uncaught, it would reach
  // PkStaMain and end the report.
  s.trap.SetGiveUpText("STOP PRINTING");
  std::string outcome;
  try {
    Guarded(s.trap, PlaceNumber(Place::kStatusPrint), [&] { s.pc.printer().Write(bytes); });
    Guarded(s.trap, PlaceNumber(Place::kStatusPrint), [&] { s.pc.printer().EndJob(); });
    outcome = "THE STATUS REPORT IS PRINTED.";
  } catch (const AbandonOperation&) {
    // What was printed before the fault is a job of its own.
    try {
      // This call runs outside the trap and its DOS error is dropped, since the outcome is
      // "PRINTING STOPPED." in any case.
      s.pc.printer().EndJob();
    } catch (const DosError&) {
    }
    outcome = "PRINTING STOPPED.";
  }
  s.trap.SetGiveUpText("EXIT");
  return outcome;
}

// Pages are laid out once and the loop only moves `index` through them. PgUp on the first page
// stays there, while PgDn on the last leaves the report. At least one page is needed, as the first
// is drawn at once.
AfterReport ShowReport(StatusProgram& s, const VolumeStatus& v) {
  const std::vector<ReportPage> pages = LayOutPages(StatusBlocks(v), kBodyRows);
  size_t index = 0;
  std::string note;
  for (;;) {
    DrawPage(s, v, pages, index);
    // The note goes on after DrawPage, which would otherwise overwrite it with the key line. It is
    // cleared at once, so the next redraw brings the keys back.
    if (!note.empty()) {
      s.pc.display().PrintAt(25, 1, std::string(79, ' '));
      s.pc.display().PrintAt(25, 1, note + " ANY KEY GOES ON.");
      note.clear();
    }
    const Key k = GetKey(s.pc);
    const uint8_t code = key::ExtendedCode(k);
    if (code == key::kF2 || k == "\x1b") return AfterReport::kExit;
    if (code == key::kF3) return AfterReport::kOtherVolume;
    if (code == key::kPgDn || k == "\r" || k == " ") {
      if (index + 1 == pages.size()) return AfterReport::kExit;
      ++index;
    } else if (code == key::kPgUp) {
      if (index > 0) --index;
    } else if (k == "P") {
      note = PrintReport(s, v);
    }
  }
}

void RunStatusReport(StatusProgram& s) {
  TextDisplay& d = s.pc.display();
  // Drawing and showing are both set to page 0 before the start files are read, because a refusal
  // may be the first thing on the screen.
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  if (!ReadFamilyCode(s) || !ReadParameters(s)) return;
  const DisplayType display = DecodeDisplayType(s.parameters.display_type);
  // The context needs the family code and the parameters, so it is built after both files are read
  // and before ChooseVolume draws the first frame.
  s.ctx = ScreenContext{display,  s.parameters.colour_set,
                        s.family, SetDisplayAttributes(s.pc, display, s.parameters.colour_set),
                        "",       ""};
  std::string letter = "A";
  for (;;) {
    const std::optional<std::string> chosen = ChooseVolume(s, letter);
    if (!chosen) return;
    letter = *chosen;
    // The refusal of a wrong letter may still stand here. It has 21 characters and the new message
    // 20, so without the blanks its full stop would remain.
    d.PrintAt(16, 49, std::string(30, ' '));
    d.PrintAt(16, 49, "READING VOLUME " + letter + " ...");
    DataStore store(s.pc, s.trap, VolumeFor(s, letter), StatusPlaces());
    // Everything the report shows is gathered into `v` first; paging and printing then work from
    // it without going back to the store.
    const VolumeStatus v = GatherVolumeStatus(store);
    if (ShowReport(s, v) == AfterReport::kExit) return;
  }
}

}  // namespace

void PkStaMain(Pc& pc) {
  StatusProgram s(pc);
  try {
    RunStatusReport(s);
  } catch (const AbandonOperation&) {
    // F2 at a failed reading: the report is given up for the package menu.
  }
  // A report given up in the middle of a reading can leave files open, so they are closed here on
  // every path before the next program starts. The colour is set before Cls so that the screen is
  // cleared in it.
  pc.files().CloseAll();
  pc.display().Color(7, 0);
  pc.display().Cls();
  try {
    // The loop has no exit of its own: a start that comes back is tried again until giving up
    // throws AbandonOperation, which ends the program.
    for (;;) {
      Guarded(s.trap, PlaceNumber(Place::kStatusStartPackageMenu),
              [&] { pc.StartProgram("PK-MAN", std::nullopt); });
    }
  } catch (const AbandonOperation&) {
    pc.EndProgram();
  }
}

}  // namespace spc
