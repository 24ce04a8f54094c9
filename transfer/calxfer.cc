#include "transfer/calxfer.h"

#include <algorithm>
#include <string_view>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/rounding.h"
#include "basic/trim.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/places.h"
#include "transfer/transfer_trap.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr int kGageFile = 1;  // file numbers by role
constexpr int kTransferFile = 2;
constexpr int kDirectoryWidth = 30;
constexpr int kPageLength = 10;
constexpr int kFirstListRow = 5;

bool IsKey(const Key& k, char c) {
  return k == Key(1, c);
}
bool IsFunctionKey(const Key& k, uint8_t code) {
  return key::ExtendedCode(k) == code;
}

template <class Op>
bool Guard(TransferState& s, Place place, Op&& op) {
  return Guarded(*s.trap, PlaceNumber(place), std::forward<Op>(op));
}

// The gage a typed number names, rounded to a whole number; 0 when it names none.
int GageNumberOf(const std::string& text, int gage_count) {
  const double v = LeadingNumber(text);
  if (!(v > -1 && v < gage_count + 1)) return 0;
  const int n = RoundHalfEven(v);
  return n >= 1 && n <= gage_count ? n : 0;
}

void UseDirectory(TransferState& s, const std::string& directory) {
  s.directory = directory;
  s.separator = !directory.empty() && directory.back() == '\\' ? "" : "\\";
}

std::string PathOf(const TransferState& s, std::string_view name) {
  return s.directory + s.separator + std::string(name);
}

void StartUp(Pc& pc, TransferState& s) {
  pc.ClearKeyboardStatus();
  pc.HideFunctionKeyLabels();
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.SetCursorVisible(true);
  d.SetCursorShape(0, 13);
  s.colours = TransferColoursFor(s.block.colour_set);
  UseDirectory(s, s.block.default_directory);
}

// Clears the screen, says it returns and starts the study program with the block.
[[noreturn]] void Leave(Pc& pc, TransferState& s) {
  TextDisplay& d = pc.display();
  d.Cls();
  d.PrintAt(10, 16, "RETURNING TO CAPABILITY PROGRAM......PLEASE WAIT");
  Guard(s, Place::kTransferStartStudy, [&] {
    pc.StartProgram(StudyProgramName(s.block.study_type), EncodeTransferBlock(s.block));
  });
  pc.EndProgram();
}

// Draws the main screen and waits for Esc, F1 or F2.
void MainScreen(Pc& pc, TransferState& s) {
  DrawTransferFrame(pc, s.colours, kMainScreen, 1);
  pc.display().PrintAt(4, 2, "Default Data Drive and Subdirectory: " + s.directory);
  for (;;) {
    s.last_key = GetKey(pc);
    if (IsKey(s.last_key, key::kEsc) || IsFunctionKey(s.last_key, key::kF1) ||
        IsFunctionKey(s.last_key, key::kF2))
      return;
  }
}

// Reads a directory until one that exists is typed. It exists when creating it fails because
// it is already there; a directory the test did create is removed again.
void ChangeDirectory(Pc& pc, TransferState& s) {
  for (;;) {
    // A longer directory than the field is shown and kept whole; typing cannot lengthen it.
    std::string text = s.block.default_directory;
    s.last_key = EditField(
        pc, FieldSpec{4, 39, kDirectoryWidth, CharClass::kText, {}, DisplayType::kMonochrome},
        text);
    text = RightTrim(text);
    if (text.size() == 2 && text[1] == ':') text += '\\';
    const bool created = Guard(s, Place::kTransferMakeDir, [&] { pc.files().MakeDir(text); });
    if (!created) {
      UseDirectory(s, text);
      return;
    }
    Guard(s, Place::kTransferRemoveDir, [&] { pc.files().RemoveDir(text); });
    pc.display().PrintAt(25, 1, "SUBDIRECTORY SPECIFIED DOES NOT EXIST");
  }
}

// Opens CALGAGES when it exists and counts its gages (0 when it does not exist).
void CountGages(Pc& pc, TransferState& s) {
  s.gage_count = 0;
  const std::string path = PathOf(s, kGageLibraryName);
  if (!Guard(s, Place::kTransferTestGageLibrary, [&] { pc.files().TestOpen(path); })) return;
  Guard(s, Place::kTransferOpenGageLibrary, [&] {
    pc.files().OpenRandom(kGageFile, path, gage_record::kLength);
    s.gage_count = static_cast<int>(RecordCount(pc.files().Lof(kGageFile), gage_record::kLength));
  });
}

GageRecord ReadGage(Pc& pc, TransferState& s, int gage) {
  GageRecord g;
  Guard(s, Place::kTransferReadGage, [&] { g.bytes = pc.files().Get(kGageFile, gage); });
  return g;
}

// Shows up to ten gages after the list position and moves the list position past them.
void ShowGagePage(Pc& pc, TransferState& s) {
  TextDisplay& d = pc.display();
  const int last = std::min(s.list_position + kPageLength, s.gage_count);
  int row = kFirstListRow;
  for (int n = s.list_position + 1; n <= last; ++n, ++row) {
    const GageRecord g = ReadGage(pc, s, n);
    // The number is padded up to the id's column, so a shorter one covers a longer one.
    d.PrintAt(row, 2, FitText(PrintNumber(n), 8));
    d.PrintAt(row, 10, g.empty() ? FitText("Empty", gage_record::kIdWidth) : g.id());
    d.PrintAt(row, 34,
              g.empty() ? std::string(gage_record::kDescriptionWidth, ' ') : g.description());
  }
  s.list_position = last;
  if (s.list_position > kPageLength) {
    for (; row < kFirstListRow + kPageLength; ++row) d.PrintAt(row, 2, std::string(75, ' '));
  }
}

// Lists the gages and reads the number of one that is not empty. False when there is no gage
// library or the user leaves the list with Esc.
bool SelectGage(Pc& pc, TransferState& s) {
  TextDisplay& d = pc.display();
  CountGages(pc, s);
  if (s.gage_count == 0) {
    d.PrintAt(25, 1, "No calibration files in selected Directory. Try again.");
    GetKey(pc);
    return false;
  }
  DrawTransferFrame(pc, s.colours, kGageList, 10);
  d.PrintAt(4, 2, "Item #");
  d.PrintAt(4, 10, "Gage Id");
  d.PrintAt(4, 34, "Description");
  s.list_position = 0;
  ShowGagePage(pc, s);
  for (;;) {
    std::string text;
    s.last_key = EditField(
        pc,
        FieldSpec{17, 23, 3, CharClass::kNumeric, {key::kF1, key::kF2}, DisplayType::kMonochrome},
        text);
    if (IsKey(s.last_key, key::kEsc)) return false;
    if (IsFunctionKey(s.last_key, key::kF1)) {
      if (s.list_position >= s.gage_count) s.list_position = 0;
      ShowGagePage(pc, s);
      continue;
    }
    if (IsFunctionKey(s.last_key, key::kF2)) {
      s.list_position = 0;
      ShowGagePage(pc, s);
      continue;
    }
    const int n = GageNumberOf(text, s.gage_count);
    if (n == 0) continue;
    GageRecord g = ReadGage(pc, s, n);
    if (g.empty()) {
      d.PrintAt(21, 30, "Selected Gage File is Empty, Re-enter.");
      continue;
    }
    s.selected_gage = n;
    s.gage = std::move(g);
    return true;
  }
}

// Appends the block's results to the selected gage's transfer file, enabling the gage first
// on its first transfer when the block allows it. False when the gage takes no transfers.
bool TransferResults(Pc& pc, TransferState& s) {
  DosFiles& files = pc.files();
  const int gage = s.selected_gage;
  int64_t length = 0;
  Guard(s, Place::kTransferOpenTransferFile, [&] {
    files.OpenRandom(kTransferFile, PathOf(s, TransferFileName(gage)), transfer_record::kLength);
    length = files.Lof(kTransferFile);
  });
  // The calibration data base reads the file by groups of three records: a group written
  // after a part group would overwrite a record or leave a gap, and shift every later group.
  // Such a file is left as it is.
  if (length % transfer_record::kGroupLength != 0) {
    files.Close(kTransferFile);
    files.Close(kGageFile);
    const std::string refusal = TransferFileName(gage) + " does not hold whole transfers (" +
                                std::to_string(length) + " bytes). Nothing written.";
    pc.display().PrintAt(25, 1, refusal.substr(0, 80));
    GetKey(pc);
    return false;
  }
  const int64_t records = RecordCount(length, transfer_record::kLength);
  // Two files change on a first transfer, and no order makes that one step. The flag goes
  // first and reaches the disk before the group is written: stopped in between, the gage
  // takes transfers and has none, and the next transfer to it writes its first group. The
  // other way round a group would stand in the file of a gage left refusing transfers, and
  // with a file no longer empty it would never be enabled.
  if (records == 0 && s.block.first_transfer == "N" && !s.gage.receives_transfers()) {
    s.gage.EnableTransfers();
    Guard(s, Place::kTransferRewriteGage, [&] {
      files.Put(kGageFile, gage, s.gage.bytes);
      files.Flush(kGageFile);
    });
  }
  if (!s.gage.receives_transfers()) {
    files.Close(kTransferFile);
    files.Close(kGageFile);
    return false;
  }
  const int64_t group = RoundHalfEven(static_cast<double>(records) / 3) + 1;
  const auto recs = EncodeTransferGroup(s.block);
  // The group goes in one write, whole or not at all: a torn group would shift every later
  // transfer for the calibration data base.
  Guard(s, Place::kTransferWriteTransfer,
        [&] { files.PutRecords(kTransferFile, 3 * group - 2, recs[0] + recs[1] + recs[2]); });
  files.Close(kTransferFile);
  files.Close(kGageFile);
  return true;
}

// The block handed over; without a readable one there is nobody to return to, so the
// program says why and ends.
TransferBlock HandedBlock(Pc& pc) {
  std::string error = "no transfer block was handed over";
  std::optional<TransferBlock> block;
  if (pc.handoff()) block = DecodeTransferBlock(*pc.handoff(), error);
  if (block) return *block;
  TextDisplay& d = pc.display();
  d.Color(7, 0);
  d.Cls();
  d.PrintAt(1, 1, "CALXFER");
  d.PrintAt(10, 5, "CALXFER is started by a gage-study program with its results, but");
  d.PrintAt(11, 5, error.substr(0, 74) + ".");
  d.PrintAt(13, 5, "PRESS ANY KEY");
  GetKey(pc);
  d.Cls();
  pc.EndProgram(1);
}

}  // namespace

void CalXferMain(Pc& pc) {
  TransferState s;
  TransferTrap trap(pc);
  s.trap = &trap;
  s.block = HandedBlock(pc);
  StartUp(pc, s);
  for (;;) {
    MainScreen(pc, s);
    if (IsKey(s.last_key, key::kEsc)) Leave(pc, s);
    if (IsFunctionKey(s.last_key, key::kF2)) ChangeDirectory(pc, s);
    if (SelectGage(pc, s) && TransferResults(pc, s)) Leave(pc, s);
    pc.files().CloseAll();
  }
}

}  // namespace spc
