// The gage list: the gages of CALGAGES ten to a page, as CALXFER lists them, with the
// transfer flag beside each; a gage number opens the gage, F3 adds one.
#include <algorithm>
#include <climits>

#include "basic/number_text.h"
#include "gage_library/library_files.h"
#include "gage_library/library_screens.h"
#include "store/coding.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

// Ten gages from row 5 fill rows 5 to 14, so the status row at 15 stands directly under them and
// the blanking of unused rows stops short of it.
constexpr int kPageLength = 10;
constexpr int kFirstRow = 5;
constexpr int kStatusRow = 15;
constexpr int kIdColumn = 10;
constexpr int kDescriptionColumn = 34;
constexpr int kFlagColumn = 56;
constexpr int kNumberWidth = 5;

int GageCount(const FileShape& shape) {
  // The count of whole records is 64-bit; it is capped before the cast so that a very long file
  // cannot turn into a negative gage count.
  return static_cast<int>(std::min<int64_t>(shape.whole(), INT_MAX));
}

void ShowGageRow(TextDisplay& d, int row, int n, const GageRecord& g) {
  // The number is padded up to the id's column, so a shorter one covers a longer one.
  d.PrintAt(row, 2, FitText(PrintNumber(n), kIdColumn - 2));
  // An empty entry keeps its number, because the number is the record's position in the file. All
  // three columns are overwritten, since the row may still show a gage of the page before.
  if (g.empty()) {
    d.PrintAt(row, kIdColumn, FitText("Empty", gage_record::kIdWidth));
    d.PrintAt(row, kDescriptionColumn, std::string(gage_record::kDescriptionWidth, ' '));
    d.PrintAt(row, kFlagColumn, " ");
    return;
  }
  d.PrintAt(row, kIdColumn, Shown(g.id()));
  d.PrintAt(row, kDescriptionColumn, Shown(g.description()));
  // Any byte but "Y" takes no transfers, as CALXFER reads the flag.
  d.PrintAt(row, kFlagColumn, g.receives_transfers() ? "Y" : "N");
}

// What the library holds, said where the gages would stand or on the status row.
void ShowLibraryState(Pc& pc, const LibraryState& s, const FileShape& shape) {
  TextDisplay& d = pc.display();
  const std::string name(kGageLibraryName);
  if (!shape.exists) {
    // From column 10, 69 characters end at column 78, so a long directory name is cut there
    // instead of running past the row.
    d.PrintAt(kFirstRow, 10,
              ("There is no gage library " + name + " in " + s.directory + ".").substr(0, 69));
    d.PrintAt(kFirstRow + 1, 10, "<F3> adds the first gage and makes the file.");
    return;
  }
  // An empty file has no part bytes either, so without this case it would fall through to the last
  // line and be reported as "0 gages".
  if (shape.length == 0) {
    d.PrintAt(kFirstRow, 10, "The gage library " + name + " holds no gages yet.");
    d.PrintAt(kFirstRow + 1, 10, "<F3> adds the first gage.");
    return;
  }
  if (shape.part_bytes() != 0) {
    if (shape.whole() == 0) d.PrintAt(kFirstRow, 10, name + " holds no whole gage record.");
    const std::string odd = name + " is " + std::to_string(shape.length) +
                            " bytes: " + Counted(shape.whole(), "gage", "gages") + " and " +
                            std::to_string(shape.part_bytes()) +
                            " bytes over. Shown only, not changed.";
    d.PrintAt(kStatusRow, 2, odd.substr(0, 78));
    return;
  }
  d.PrintAt(kStatusRow, 2,
            (Counted(shape.whole(), "gage", "gages") + " in " + PathOf(s, name)).substr(0, 78));
}

// A page from s's first item on, then what the file holds (the page blanks the rows it
// does not fill).
void ShowPage(Pc& pc, LibraryState& s, const FileShape& shape) {
  TextDisplay& d = pc.display();
  // The library is opened, read and closed again for each page, so a redraw shows the records as
  // they are now, while the count in `shape` dates from entry to the screen.
  const std::vector<GageRecord> page = ReadGages(pc, s, s.page_first, kPageLength);
  int row = kFirstRow;
  for (size_t i = 0; i < page.size(); ++i, ++row)
    ShowGageRow(d, row, s.page_first + static_cast<int>(i), page[i]);
  for (; row < kFirstRow + kPageLength; ++row) d.PrintAt(row, 2, std::string(75, ' '));
  // This comes after the blanking because the sentences for a missing or empty library stand on
  // rows 5 and 6, which the loop above has just cleared.
  ShowLibraryState(pc, s, shape);
}

}  // namespace

LibraryScreen GageListScreen(Pc& pc, LibraryState& s) {
  TextDisplay& d = pc.display();
  // Measured once per visit: paging, the check of a typed number and the refusals under F3 all use
  // this count. Coming back from another screen measures again.
  const FileShape shape = MeasureLibrary(pc, s);
  const int gages = GageCount(shape);
  DrawLibraryFrame(pc, s.colours, kLibraryTitle, true);
  d.PrintAt(4, 2, "Item #");
  d.PrintAt(4, kIdColumn, "Gage Id");
  d.PrintAt(4, kDescriptionColumn, "Description");
  d.PrintAt(4, kFlagColumn, "Takes Transfers");
  d.PrintAt(19, 2, "<F1> Continue List");
  d.PrintAt(20, 2, "<F2> Go To Start of List");
  d.PrintAt(21, 2, "<F3> Add a Gage");
  d.PrintAt(19, 49, "<Enter> Open the Gage Typed");
  d.PrintAt(23, 2, "<Esc>  Exit ");
  // The page is kept in the state between visits, so it can lie past the end of a library that is
  // now shorter or in another directory. With no gages it becomes 1 as well.
  if (s.page_first < 1 || s.page_first > gages) s.page_first = 1;
  ShowPage(pc, s, shape);
  ShowPendingMessage(pc, s);
  for (;;) {
    std::string text;
    const Key k = EditField(pc,
                            FieldSpec{17,
                                      23,
                                      kNumberWidth,
                                      CharClass::kNumeric,
                                      {key::kF1, key::kF2, key::kF3},
                                      DisplayType::kMonochrome},
                            text);
    ShowMessage(pc, s.colours, "");
    if (IsKey(k, key::kEsc)) return LibraryScreen::kDirectory;
    if (IsFunctionKey(k, key::kF1)) {
      // With 23 gages the pages start at 1, 11 and 21; the next start would be 31, past the end,
      // so the list begins again at 1.
      s.page_first = s.page_first + kPageLength <= gages ? s.page_first + kPageLength : 1;
      ShowPage(pc, s, shape);
      continue;
    }
    if (IsFunctionKey(k, key::kF2)) {
      s.page_first = 1;
      ShowPage(pc, s, shape);
      continue;
    }
    if (IsFunctionKey(k, key::kF3)) {
      // AppendGage refuses such a file too; asking here spares the user from filling in a gage
      // that could not be stored.
      if (shape.part_bytes() != 0) {
        ShowMessage(pc, s.colours,
                    std::string(kGageLibraryName) +
                        " does not hold whole records: no gage is added to it.");
        continue;
      }
      if (gages >= kMaxGages) {
        ShowMessage(pc, s.colours,
                    "The library holds " + std::to_string(kMaxGages) +
                        " gages, as many as CALX- file names allow.");
        continue;
      }
      return LibraryScreen::kNewGage;
    }
    const int n = ItemNumberOf(text, gages);
    if (n == 0) {
      // Nothing typed is no mistake: the field is simply read again, without a message.
      if (!text.empty())
        ShowMessage(
            pc, s.colours,
            "No gage " + text + ": the library holds " + Counted(gages, "gage", "gages") + ".");
      continue;
    }
    // The gage screen and the transfer screens take their gage from here, so it is set before the
    // screen changes.
    s.gage = n;
    return LibraryScreen::kGage;
  }
}

}  // namespace spc
