// A gage's transfers: the groups of CALX-n ten to a page, and one group whole, each text as
// CALXFER wrote it. Nothing here writes.
#include <algorithm>
#include <climits>

#include "basic/number_text.h"
#include "gage_library/library_files.h"
#include "gage_library/library_screens.h"
#include "store/coding.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr int kPageLength = 10;
constexpr int kFirstRow = 5;
// The first row after the ten transfers, which fill rows 5 to 14; the blanking in ShowPage ends
// just above it.
constexpr int kStatusRow = 15;
constexpr int kStudyColumn = 9;
constexpr int kStudyWidth = 14;  // "GAGE LINEARITY"
constexpr int kResultFColumn = 24;
constexpr int kResultAColumn = 35;
constexpr int kNumberWidth = 5;

int TransferCount(const FileShape& shape) {
  // Capped before the cast, so that the count of a very long file stays positive as an int.
  return static_cast<int>(std::min<int64_t>(shape.whole(), INT_MAX));
}

// What the transfer file holds, where the transfers would stand or on the status row.
void ShowTransferState(Pc& pc, const LibraryState& s, const FileShape& shape) {
  TextDisplay& d = pc.display();
  const std::string name = TransferFileName(s.gage);
  if (!shape.exists) {
    d.PrintAt(kFirstRow, kStudyColumn,
              ("No transfers: there is no " + name + " in " + s.directory + ".").substr(0, 71));
    return;
  }
  // Asked before the part bytes and the normal line, since a length of 0 has no part bytes and
  // would otherwise be reported as holding 0 transfers.
  if (shape.length == 0) {
    d.PrintAt(kFirstRow, kStudyColumn, "No transfers: " + name + " is empty.");
    return;
  }
  if (shape.part_bytes() != 0) {
    // With no whole group the page is blank, so the reason is given where the first transfer would
    // stand, besides the byte count on the status row.
    if (shape.whole() == 0)
      d.PrintAt(kFirstRow, kStudyColumn, "No whole transfer in " + name + ".");
    // CALXFER refuses to write after a part group; the file is shown as it is.
    const std::string odd = name + " is " + std::to_string(shape.length) +
                            " bytes: " + Counted(shape.whole(), "transfer", "transfers") + ", " +
                            std::to_string(shape.part_bytes()) +
                            " bytes over; CALXFER writes no more.";
    d.PrintAt(kStatusRow, 2, odd.substr(0, 78));
    return;
  }
  d.PrintAt(
      kStatusRow, 2,
      (name + " holds " + Counted(shape.whole(), "transfer", "transfers") + ".").substr(0, 78));
}

// A page from s's first item on, then what the file holds (the page blanks the rows it
// does not fill).
void ShowPage(Pc& pc, LibraryState& s, const FileShape& shape) {
  TextDisplay& d = pc.display();
  // Read from the disk for each page. Fewer than ten come back on the last page, and none when the
  // file is missing or holds no whole group.
  const std::vector<TransferGroup> page =
      ReadTransfers(pc, s, s.gage, s.transfer_page_first, kPageLength);
  int row = kFirstRow;
  for (size_t i = 0; i < page.size(); ++i, ++row) {
    const TransferGroup& t = page[i];
    d.PrintAt(row, 2,
              FitText(PrintNumber(s.transfer_page_first + static_cast<int>(i)), kStudyColumn - 2));
    // Each text is fitted to the full distance to the next column, so a shorter one wipes out what
    // the page before left there: 15 characters cover columns 9 to 23, and Result F starts at 24.
    d.PrintAt(row, kStudyColumn, FitText(Shown(t.study_name), kStudyWidth + 1));
    d.PrintAt(row, kResultFColumn, FitText(Shown(t.result_f), kResultAColumn - kResultFColumn));
    d.PrintAt(row, kResultAColumn, Shown(t.result_a));
  }
  for (; row < kFirstRow + kPageLength; ++row) d.PrintAt(row, 2, std::string(78, ' '));
  // Must follow the blanking, which would otherwise erase the sentence that stands on row 5 when
  // there are no transfers.
  ShowTransferState(pc, s, shape);
}

}  // namespace

LibraryScreen TransferListScreen(Pc& pc, LibraryState& s) {
  TextDisplay& d = pc.display();
  // The count holds for this visit: paging and the check of a typed number use it, and entering
  // the screen again measures the file anew.
  const FileShape shape = MeasureTransfers(pc, s, s.gage);
  const int transfers = TransferCount(shape);
  DrawLibraryFrame(pc, s.colours,
                   "Calibration Data Base - Transfers of Gage " + std::to_string(s.gage), true);
  d.PrintAt(4, 2, "Item #");
  d.PrintAt(4, kStudyColumn, "Study Type");
  d.PrintAt(4, kResultFColumn, "Result F");
  d.PrintAt(4, kResultAColumn, "Result A");
  d.PrintAt(19, 2, "<F1> Continue List");
  d.PrintAt(20, 2, "<F2> Go To Start of List");
  d.PrintAt(19, 49, "<Enter> Show a Transfer");
  d.PrintAt(23, 2, "<Esc>  Back to the Gage");
  // The page start outlives the screen, so it may come from a longer file, such as that of another
  // gage. A start past the end goes back to 1, also when there are no transfers at all.
  if (s.transfer_page_first < 1 || s.transfer_page_first > transfers) s.transfer_page_first = 1;
  ShowPage(pc, s, shape);
  ShowPendingMessage(pc, s);
  for (;;) {
    std::string text;
    const Key k = EditField(pc,
                            FieldSpec{17,
                                      23,
                                      kNumberWidth,
                                      CharClass::kNumeric,
                                      {key::kF1, key::kF2},
                                      DisplayType::kMonochrome},
                            text);
    // Clears the last message whichever key ended the field, including one left by the screen
    // before, so a message stays up for one entry.
    ShowMessage(pc, s.colours, "");
    if (IsKey(k, key::kEsc)) return LibraryScreen::kGage;
    if (IsFunctionKey(k, key::kF1)) {
      // With exactly 10 transfers the next start would be 11, past the end, so F1 shows the first
      // page again; with 11 it shows a page of one.
      s.transfer_page_first = s.transfer_page_first + kPageLength <= transfers
                                  ? s.transfer_page_first + kPageLength
                                  : 1;
      ShowPage(pc, s, shape);
      continue;
    }
    if (IsFunctionKey(k, key::kF2)) {
      s.transfer_page_first = 1;
      ShowPage(pc, s, shape);
      continue;
    }
    const int t = ItemNumberOf(text, transfers);
    if (t == 0) {
      // An empty field is read again in silence; a number that names no transfer is answered with
      // the count the file holds.
      if (!text.empty())
        ShowMessage(pc, s.colours,
                    "No transfer " + text + ": " + TransferFileName(s.gage) + " holds " +
                        Counted(transfers, "transfer", "transfers") + ".");
      continue;
    }
    s.transfer = t;
    return LibraryScreen::kTransfer;
  }
}

LibraryScreen TransferScreen(Pc& pc, LibraryState& s) {
  TextDisplay& d = pc.display();
  // Measured on each entry, and F1 and F2 enter the screen again, so stepping follows a file that
  // has grown or shrunk meanwhile.
  const int transfers = TransferCount(MeasureTransfers(pc, s, s.gage));
  const std::vector<TransferGroup> read = ReadTransfers(pc, s, s.gage, s.transfer, 1);
  // The transfer may be gone since the list was drawn. The list measures the file itself and says
  // what is there.
  if (read.empty()) return LibraryScreen::kTransferList;
  const TransferGroup& t = read.front();
  const int t_number = s.transfer;
  DrawLibraryFrame(pc, s.colours,
                   "Calibration Data Base - Transfer " + std::to_string(t_number) + " of Gage " +
                       std::to_string(s.gage),
                   false);
  // Three records to a transfer, counted from 1: transfer 4 is records 10 to 12, the same ones
  // ReadTransfers fetches for it.
  const int first_record = 3 * t_number - 2;
  d.PrintAt(4, 2,
            "Records " + std::to_string(first_record) + " to " + std::to_string(first_record + 2) +
                " of " + TransferFileName(s.gage) + ", marked " + Shown(t.marks));
  // The table points at the fields of `t`, which lives in `read`, so that vector must stay
  // unchanged while the lines are printed.
  const std::pair<const char*, const std::string*> lines[] = {
      {"Study Type : ", &t.study_name}, {"Result A   : ", &t.result_a},
      {"Result B   : ", &t.result_b},   {"Result C   : ", &t.result_c},
      {"Result D   : ", &t.result_d},   {"Result E   : ", &t.result_e},
      {"Result F   : ", &t.result_f},
  };
  int row = 6;
  for (const auto& [label, text] : lines) d.PrintAt(row++, 2, label + Shown(*text));
  d.PrintAt(19, 2, "<F1> Next Transfer");
  d.PrintAt(20, 2, "<F2> Previous Transfer");
  d.PrintAt(23, 2, "<Esc>  Back to the List");
  for (;;) {
    const Key k = GetKey(pc);
    if (IsKey(k, key::kEsc)) {
      // F1 and F2 may have moved far from the page the user came from, so the list opens at the
      // page of the transfer shown last: 14 gives the page that starts at 11.
      s.transfer_page_first = PageFirst(t_number, kPageLength);
      return LibraryScreen::kTransferList;
    }
    if (IsFunctionKey(k, key::kF1)) {
      // Stepping returns this same screen, so the next transfer is read and drawn from the start.
      // After the last one comes the first.
      s.transfer = t_number < transfers ? t_number + 1 : 1;
      return LibraryScreen::kTransfer;
    }
    if (IsFunctionKey(k, key::kF2)) {
      // Before the first transfer comes the last one, by the count taken on entry.
      s.transfer = t_number > 1 ? t_number - 1 : transfers;
      return LibraryScreen::kTransfer;
    }
  }
}

}  // namespace spc
