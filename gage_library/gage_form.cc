// One gage: its id, description and transfer flag as fields, saved with F1 into the record as
// read (the other bytes stay), deleted with F4 (an empty entry that keeps its number), and F3
// on to its transfers. The same fields make a new gage, appended to the library.
#include <array>

#include "basic/number_text.h"
#include "basic/trim.h"
#include "gage_library/library_files.h"
#include "gage_library/library_screens.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr int kFieldColumn = 23;
constexpr int kTransferRow = 10;
constexpr int kNoteRow = 12;

enum Field { kIdField, kDescriptionField, kFlagField, kFieldCount };

const std::array<FieldSpec, kFieldCount> kFields = {{
    {6,
     kFieldColumn,
     static_cast<int>(gage_record::kIdWidth),
     CharClass::kText,
     {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF3, key::kF4},
     DisplayType::kMonochrome},
    {7,
     kFieldColumn,
     static_cast<int>(gage_record::kDescriptionWidth),
     CharClass::kText,
     {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF3, key::kF4},
     DisplayType::kMonochrome},
    {8,
     kFieldColumn,
     1,
     CharClass::kText,
     {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF3, key::kF4},
     DisplayType::kMonochrome},
}};

// The texts of the three fields.
using FieldTexts = std::array<std::string, kFieldCount>;

// A field's text without its padding: trailing blanks and the zero bytes of a short record.
std::string Unpadded(const std::string& stored) {
  return RightTrim(Shown(stored));
}

FieldTexts TextsOf(const GageRecord& g) {
  return {Unpadded(g.id()), Unpadded(g.description()), g.receives_transfers() ? "Y" : "N"};
}

// What the field shows between edits: its text and the pad marks after it.
void ShowField(TextDisplay& d, Field f, const std::string& text) {
  const FieldSpec& spec = kFields[f];
  std::string shown = text.substr(0, static_cast<size_t>(spec.width));
  shown.resize(static_cast<size_t>(spec.width), kPadMark);
  d.PrintAt(spec.row, spec.col, shown);
}

std::string TransferFileLine(const FileShape& t, int gage) {
  const std::string name = TransferFileName(gage);
  if (!t.exists) return "none: there is no " + name;
  if (t.length == 0) return name + ", empty: no transfers";
  if (t.part_bytes() == 0) return name + ", " + Counted(t.whole(), "transfer", "transfers");
  return name + ", " + std::to_string(t.length) +
         " bytes: " + Counted(t.whole(), "transfer", "transfers") + " and " +
         std::to_string(t.part_bytes()) + " bytes over";
}

void DrawGage(Pc& pc, LibraryState& s, const std::string& title, const std::string& number,
              const FileShape& transfers, int gage) {
  TextDisplay& d = pc.display();
  DrawLibraryFrame(pc, s.colours, title, false);
  d.PrintAt(4, 2, "Gage Number .......: " + number);
  d.PrintAt(6, 2, "Gage Id ...........: ");
  d.PrintAt(7, 2, "Description .......: ");
  d.PrintAt(8, 2, "Takes Transfers Y/N: ");
  d.PrintAt(kTransferRow, 2,
            ("Transfer File .....: " + TransferFileLine(transfers, gage)).substr(0, 78));
}

// The row-25 text of a write that did not happen; empty for one that did.
std::string Refusal(WriteOutcome outcome, int gage) {
  const std::string g = "Gage " + std::to_string(gage);
  const std::string library(kGageLibraryName);
  switch (outcome) {
    case WriteOutcome::kWritten:
      return "";
    case WriteOutcome::kNotWhole:
      return library + " does not hold whole records: nothing written.";
    case WriteOutcome::kNoSuchGage:
      return g + " is not in " + library + ": nothing written.";
    case WriteOutcome::kEmptyEntry:
      return g + " is an empty entry: nothing written.";
    case WriteOutcome::kNumberTaken:
      return library + " has changed since the screen was drawn: nothing written.";
    case WriteOutcome::kFull:
      return "The library holds " + std::to_string(kMaxGages) + " gages: nothing written.";
  }
  return "";
}

// Why the typed fields cannot be saved, with the field to go back to; empty when they can.
// A gage id is one gage's only: another gage in use with the same one is refused.
std::string CheckFields(Pc& pc, LibraryState& s, int gage, const FieldTexts& texts, bool id_changed,
                        Field& wrong) {
  if (texts[kFlagField] != "Y" && texts[kFlagField] != "N") {
    wrong = kFlagField;
    return "Takes transfers: type Y or N.";
  }
  // An id the file already had is not the user's to answer for.
  if (!id_changed) return "";
  const std::string id = Trim(texts[kIdField]);
  if (id.empty()) {
    wrong = kIdField;
    return "A gage needs an id.";
  }
  const FileShape shape = MeasureLibrary(pc, s);
  const std::vector<GageRecord> all = ReadGages(pc, s, 1, static_cast<int>(shape.whole()));
  for (size_t i = 0; i < all.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (n == gage || all[i].empty()) continue;
    if (Trim(UpperCase(Shown(all[i].id()))) == id) {
      wrong = kIdField;
      return "Gage " + std::to_string(n) + " has the id " + id + " already.";
    }
  }
  return "";
}

// Reads the fields until F1 (true: save them), Esc, F3 or F4 (false); `key` says which.
bool ReadFields(Pc& pc, LibraryState& s, FieldTexts& texts, Field& f, Key& key) {
  for (;;) {
    key = EditField(pc, kFields[f], texts[f]);
    ShowMessage(pc, s.colours, "");
    if (IsKey(key, key::kEnter) || IsFunctionKey(key, key::kCtrlRight)) {
      f = static_cast<Field>((f + 1) % kFieldCount);
    } else if (IsFunctionKey(key, key::kCtrlLeft)) {
      f = static_cast<Field>((f + kFieldCount - 1) % kFieldCount);
    } else {
      return IsFunctionKey(key, key::kF1);
    }
  }
}

// Whether the typed texts differ from those shown first; a field is compared as EditField
// gives it back, in upper case.
bool Changed(const FieldTexts& shown, const FieldTexts& typed, Field f) {
  return UpperCase(shown[f]) != typed[f];
}

bool AnyChanged(const FieldTexts& shown, const FieldTexts& typed) {
  for (int f = 0; f < kFieldCount; ++f) {
    if (Changed(shown, typed, static_cast<Field>(f))) return true;
  }
  return false;
}

// Leaving a form with typed changes asks first.
bool MayLeave(Pc& pc, LibraryState& s, const FieldTexts& shown, const FieldTexts& typed) {
  return !AnyChanged(shown, typed) ||
         AskOnMessageRow(pc, s.colours, "Leave without saving the changes?");
}

// An empty entry, or a library that is not whole records: shown, not changed.
LibraryScreen ShowOnly(Pc& pc, LibraryState& s, const GageRecord& g, const FileShape& library) {
  TextDisplay& d = pc.display();
  const std::string n = std::to_string(s.gage);
  if (g.empty()) {
    d.PrintAt(6, kFieldColumn, "Empty");
    d.PrintAt(kNoteRow, 2,
              "Gage " + n + " is an empty entry: it takes no changes, and CALXFER no transfers.");
    d.PrintAt(
        kNoteRow + 1, 2,
        "No new gage is given its number, so " + TransferFileName(s.gage) + " stays its own.");
  } else {
    const FieldTexts texts = TextsOf(g);
    for (int f = 0; f < kFieldCount; ++f) d.PrintAt(kFields[f].row, kFieldColumn, texts[f]);
    d.PrintAt(kNoteRow, 2,
              std::string(kGageLibraryName) + " is " + std::to_string(library.length) +
                  " bytes, not whole records of 100: nothing is changed in it.");
    d.PrintAt(kNoteRow + 1, 2, "Put it right in the calibration data base first.");
  }
  d.PrintAt(20, 2, "<F3> Show Its Transfers");
  d.PrintAt(23, 2, "<Esc>  Back to the List");
  ShowPendingMessage(pc, s);
  for (;;) {
    const Key k = GetKey(pc);
    if (IsKey(k, key::kEsc)) return LibraryScreen::kGageList;
    if (IsFunctionKey(k, key::kF3)) {
      s.transfer_page_first = 1;
      return LibraryScreen::kTransferList;
    }
  }
}

}  // namespace

LibraryScreen GageScreen(Pc& pc, LibraryState& s) {
  const int n = s.gage;
  const FileShape library = MeasureLibrary(pc, s);
  const std::vector<GageRecord> read = ReadGages(pc, s, n, 1);
  if (read.empty()) {
    s.message = "Gage " + std::to_string(n) + " is not in " + std::string(kGageLibraryName) + ".";
    return LibraryScreen::kGageList;
  }
  const GageRecord& g = read.front();
  const FileShape transfers = MeasureTransfers(pc, s, n);
  DrawGage(pc, s, "Calibration Data Base - Gage " + std::to_string(n), std::to_string(n), transfers,
           n);
  if (g.empty() || library.part_bytes() != 0) return ShowOnly(pc, s, g, library);

  TextDisplay& d = pc.display();
  d.PrintAt(19, 2, "<F1> Save the Gage");
  d.PrintAt(20, 2, "<F3> Show Its Transfers");
  d.PrintAt(21, 2, "<F4> Delete the Gage");
  d.PrintAt(23, 2, "<Esc>  Back to the List");
  ShowFieldKeysLegend(pc);
  const FieldTexts shown = TextsOf(g);
  FieldTexts texts = shown;
  for (int f = 0; f < kFieldCount; ++f) ShowField(d, static_cast<Field>(f), texts[f]);
  ShowPendingMessage(pc, s);
  Field f = kIdField;
  for (;;) {
    Key k;
    if (ReadFields(pc, s, texts, f, k)) {
      if (!AnyChanged(shown, texts)) {
        s.message = "Gage " + std::to_string(n) + " is as it was: nothing written.";
        return LibraryScreen::kGageList;
      }
      const bool id_changed = Changed(shown, texts, kIdField);
      Field wrong = f;
      const std::string problem = CheckFields(pc, s, n, texts, id_changed, wrong);
      if (!problem.empty()) {
        ShowMessage(pc, s.colours, problem);
        f = wrong;
        continue;
      }
      // Only the fields typed over are replaced: an untouched one keeps its bytes, lower
      // case and odd flag bytes included.
      const bool description_changed = Changed(shown, texts, kDescriptionField);
      const bool flag_changed = Changed(shown, texts, kFlagField);
      const WriteOutcome outcome = RewriteGage(pc, s, n, [&](GageRecord& r) {
        if (id_changed) r.SetId(RightTrim(texts[kIdField]));
        if (description_changed) r.SetDescription(RightTrim(texts[kDescriptionField]));
        if (flag_changed) r.SetReceivesTransfers(texts[kFlagField] == "Y");
      });
      const std::string refusal = Refusal(outcome, n);
      s.message = refusal.empty() ? "Gage " + std::to_string(n) + " saved." : refusal;
      return LibraryScreen::kGageList;
    }
    if (IsKey(k, key::kEsc)) {
      if (MayLeave(pc, s, shown, texts)) return LibraryScreen::kGageList;
      continue;
    }
    if (IsFunctionKey(k, key::kF3)) {
      if (!MayLeave(pc, s, shown, texts)) continue;
      s.transfer_page_first = 1;
      return LibraryScreen::kTransferList;
    }
    if (IsFunctionKey(k, key::kF4)) {
      const std::string id = Unpadded(g.id());
      const std::string kept =
          transfers.exists ? " Its transfers in " + TransferFileName(n) + " are kept." : "";
      if (!AskOnMessageRow(pc, s.colours,
                           "Delete gage " + std::to_string(n) + " (" + id + ")?" + kept))
        continue;
      const WriteOutcome outcome = RewriteGage(pc, s, n, [](GageRecord& r) { r.MarkEmpty(); });
      const std::string refusal = Refusal(outcome, n);
      s.message = refusal.empty() ? "Gage " + std::to_string(n) +
                                        " deleted: an empty entry now, its number kept."
                                  : refusal;
      return LibraryScreen::kGageList;
    }
  }
}

LibraryScreen NewGageScreen(Pc& pc, LibraryState& s) {
  const FileShape library = MeasureLibrary(pc, s);
  const int n = static_cast<int>(library.whole()) + 1;
  const FileShape transfers = MeasureTransfers(pc, s, n);
  DrawGage(pc, s, "Calibration Data Base - New Gage", std::to_string(n) + " (new)", transfers, n);
  TextDisplay& d = pc.display();
  d.PrintAt(19, 2, "<F1> Add the Gage");
  d.PrintAt(23, 2, "<Esc>  Back to the List");
  ShowFieldKeysLegend(pc);
  const FieldTexts shown = {"", "", "N"};
  FieldTexts texts = shown;
  for (int f = 0; f < kFieldCount; ++f) ShowField(d, static_cast<Field>(f), texts[f]);
  Field f = kIdField;
  for (;;) {
    Key k;
    if (ReadFields(pc, s, texts, f, k)) {
      Field wrong = f;
      const std::string problem = CheckFields(pc, s, n, texts, true, wrong);
      if (!problem.empty()) {
        ShowMessage(pc, s.colours, problem);
        f = wrong;
        continue;
      }
      // A transfer file under the new number (left by a library that was shortened, say)
      // becomes the new gage's: that is asked, not done unseen.
      if (transfers.length > 0 &&
          !AskOnMessageRow(pc, s.colours,
                           TransferFileName(n) + " holds " + std::to_string(transfers.length) +
                               " bytes already; gage " + std::to_string(n) +
                               " takes them. Add it?"))
        continue;
      const WriteOutcome outcome =
          AppendGage(pc, s, n,
                     NewGageRecord(RightTrim(texts[kIdField]), RightTrim(texts[kDescriptionField]),
                                   texts[kFlagField] == "Y"));
      const std::string refusal = Refusal(outcome, n);
      s.message = refusal.empty() ? "Gage " + std::to_string(n) + " added." : refusal;
      if (refusal.empty()) s.page_first = PageFirst(n, 10);
      return LibraryScreen::kGageList;
    }
    // F3 and F4 mean nothing for a gage not yet made.
    if (IsKey(k, key::kEsc) && MayLeave(pc, s, shown, texts)) return LibraryScreen::kGageList;
  }
}

}  // namespace spc
