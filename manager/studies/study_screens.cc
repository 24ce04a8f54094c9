#include "manager/studies/study_screens.h"

#include <algorithm>
#include <string>

#include "basic/leading_number.h"
#include "basic/rounding.h"
#include "manager/products/study_page.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "store/file_names.h"
#include "store/purge_files.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/list_window.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

// Study numbers are 16-bit: one more study would wrap the count and hide every study.
void ShowStudiesFull(Pc& pc) {
  ShowPanelNotice(pc, "32767 STUDIES: NO MORE FIT.", "STUDY NOT SAVED.");
}

constexpr int kStudyMenuPage = 1;  // the display page of menu level 2
constexpr int kStudyFields = 3;
constexpr int kStudyFieldColumn = 30;
constexpr int kEntryWidth = static_cast<int>(kStudyFieldWidth);

const std::string& ProductLabel(const ManagerState& s, int field) {
  switch (field) {
    case 1:
      return s.shared.product_user_field1;
    case 2:
      return s.shared.product_user_field2;
    default:
      return s.shared.product_user_field3;
  }
}

void CopyScreenFieldsToStudy(ManagerState& s) {
  s.shared.study_user_field1 = s.study_screen_fields[0];
  s.shared.study_user_field2 = s.study_screen_fields[1];
  s.shared.study_user_field3 = s.study_screen_fields[2];
}

void CopyStudyToScreenFields(ManagerState& s) {
  s.study_screen_fields = {s.shared.study_user_field1, s.shared.study_user_field2,
                           s.shared.study_user_field3};
}

// A screen copy as the entry screen shows it: cut to the width, pad marks after the text.
std::string PaddedField(const std::string& text) {
  std::string shown = text.substr(0, kStudyFieldWidth);
  shown.resize(kStudyFieldWidth, kPadMark);
  return shown;
}

// The study lines of every drawn menu page, after the study in memory changed.
void RefreshStudyLines(Pc& pc, ManagerState& s) {
  RefreshMenuHeaders(pc, ScreenOf(s), HeaderOf(s), s.page_drawn, s.last_refreshed_page);
}

void DrawEntryScreen(Pc& pc, const ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "ENTER/EDIT STUDY INFORMATION");
  SetNormalColours(pc, ctx);
  for (int f = 1; f <= kStudyFields; ++f) {
    d.PrintAt(3 + f, 2, "User Field " + std::to_string(f) + ": " + ProductLabel(s, f) + ":");
    d.PrintAt(3 + f, kStudyFieldColumn, PaddedField(s.study_screen_fields[f - 1]));
  }
  ShowExitLegend(pc);
  ShowFieldKeysLegend(pc);
  ShowProductHeader(pc, ctx, HeaderOf(s));
  d.PrintAt(22, 49, "<F1> SAVE Study Information");
  d.PrintAt(23, 49, "<F3> SAVE as a NEW STUDY");
  if (s.shared.study_number == 0) {
    d.PrintAt(6, 49, "Set Up New Study");
  } else {
    ShowStudyHeaderIfAny(pc, ctx, HeaderOf(s));
  }
}

void DrawListScreen(Pc& pc, const ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "STUDY SELECTION");
  SetNormalColours(pc, ctx);
  d.PrintAt(3, 5, "ITEM");
  d.PrintAt(3, 12, "DATE STARTED");
  d.PrintAt(3, 30, s.shared.product_user_field1);
  // The legend blanks rows 14 to 23 of the panel, so the panel texts come after it.
  ShowListLegend(pc);
  d.PrintAt(15, 49, "TO SELECT A STUDY FILE,");
  d.PrintAt(16, 49, "ENTER STUDY ITEM NO.");
  d.PrintAt(18, 49, "<L> SELECT LAST STUDY");
  ShowProductHeader(pc, ctx, HeaderOf(s));
}

void DrawDeleteScreen(Pc& pc, const ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawStudyFrame(pc, ctx, "DELETE STUDY CONFIRMATION", HeaderOf(s));
  d.PrintAt(4, 2, "All Data for This Study Will be Deleted.");
  d.PrintAt(6, 2, "Study May be Re-Used Once it is Emptied.");
  d.PrintAt(13, 49, "<F1> DELETE THIS STUDY");
  ShowExitLegend(pc);
}

// The study number typed at the list's prompt, or 0 when it names no study: "L..." the last
// study, otherwise the leading number rounded to the nearest whole number.
int StudyChoice(const std::string& text, int study_count) {
  int chosen;
  if (!text.empty() && text[0] == 'L') {
    chosen = study_count;
  } else {
    const double value = LeadingNumber(text);
    if (!(value > 0 && value < 32768)) return 0;
    chosen = RoundHalfEven(value);
  }
  return chosen >= 1 && chosen <= study_count ? chosen : 0;
}

}  // namespace

void LoadStudyHeader(Pc& pc, ManagerState& s) {
  OpenSampleFile(pc, s);
  ReadStudyHeader(pc, s);
  pc.files().Close(kSampleFile);
  CopyStudyToScreenFields(s);
}

bool ClearStudy(Pc& pc, ManagerState& s) {
  if (AskYesNo(pc, ScreenOf(s), 15) != "Y") return false;
  s.shared.study_number = 0;
  s.study_header_loaded = false;
  s.shared.study_user_field1.clear();
  s.study_screen_fields = {};
  s.marker_text.clear();
  s.pending_reuse = false;
  // Both menu pages below the product menu show the study lines: draw them anew.
  s.page_drawn[1] = false;
  s.page_drawn[2] = false;
  return true;
}

void EnterEditStudy(Pc& pc, ManagerState& s) {
  UseWorkPage(pc, ScreenOf(s), kStudyMenuPage);
  int field = 1;
  DrawEntryScreen(pc, s);
  for (;;) {
    std::string& text = s.study_screen_fields[field - 1];
    text = text.substr(0, kStudyFieldWidth);
    Key last;
    last = EditField(pc,
                     FieldSpec{3 + field,
                               kStudyFieldColumn,
                               kEntryWidth,
                               CharClass::kText,
                               {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2, key::kF3},
                               s.shared.display()},
                     text);
    switch (key::ExtendedCode(last)) {
      case 0:  // Enter moves on; Esc edits the same field again
        if (last == std::string(1, key::kEnter)) field = std::min(field + 1, kStudyFields);
        break;
      case key::kF1:
        CopyScreenFieldsToStudy(s);
        SaveStudy(pc, s);
        return;
      case key::kF2:
        if (AskYesNo(pc, ScreenOf(s), 17) == "Y") return;
        break;
      case key::kF3:
        if (s.shared.study_count >= kMaxStudies) {
          ShowStudiesFull(pc);
          break;
        }
        // The study in memory stays as it is on disk; the entries become a new study.
        s.shared.study_number = 0;
        CopyScreenFieldsToStudy(s);
        SaveStudy(pc, s);
        return;
      case key::kCtrlLeft:
        field = std::max(field - 1, 1);
        break;
      case key::kCtrlRight:
        field = std::min(field + 1, kStudyFields);
        break;
      default:
        break;
    }
  }
}

void SaveStudy(Pc& pc, ManagerState& s) {
  if (s.shared.study_number == 0 && s.shared.study_count >= kMaxStudies) {
    ShowStudiesFull(pc);
    return;
  }
  const bool new_study = s.shared.study_number == 0;
  if (new_study) {
    ++s.shared.study_count;
    s.shared.study_number = s.shared.study_count;
    s.shared.range_chosen = 0;
  }
  // A file already under the number keeps its samples, and they their codes: only the header
  // is written. One that carries the deleted-study mark holds none and starts empty.
  OpenSampleFile(pc, s);
  if (IsDeletedStudy(pc, s)) {
    RemoveSampleFile(pc, s);
    RemoveCorrectiveFiles(pc, s);
    s.shared.range_chosen = 0;
  } else if (new_study && CountSamples(pc, s) == 0) {
    // Codes left under a new number belong to no sample of the study.
    RemoveCorrectiveFiles(pc, s);
  }
  CopyScreenFieldsToStudy(s);
  OpenSampleFile(pc, s);
  WriteStudyHeader(pc, s);
  OpenLibrary(pc, s);
  WriteProduct(pc, s);
  s.pending_reuse = false;
  s.marker_text.clear();
  s.study_header_loaded = true;
  pc.files().CloseAll();
  RefreshStudyLines(pc, s);
}

int SelectStudy(Pc& pc, ManagerState& s) {
  DrawListScreen(pc, s);
  int listed = 0;
  ListStudiesPage(pc, s, listed);
  for (;;) {
    std::string text(3, kPadMark);
    Key last;
    last = EditField(
        pc, FieldSpec{13, 68, 3, CharClass::kText, {key::kF1, key::kF2}, s.shared.display()}, text);
    const uint8_t code = key::ExtendedCode(last);
    if (code == key::kF2) {
      pc.files().CloseAll();
      return 0;
    }
    if (code == key::kF1) {
      // Once every study is listed the page stays as it is.
      if (listed < s.shared.study_count) ListStudiesPage(pc, s, listed);
      continue;
    }
    if (int chosen = StudyChoice(text, s.shared.study_count); chosen > 0) {
      pc.files().CloseAll();
      return chosen;
    }
  }
}

void RetrieveStudy(Pc& pc, ManagerState& s) {
  UseWorkPage(pc, ScreenOf(s), kStudyMenuPage);
  const int remembered = s.shared.study_number;
  const auto remembered_fields = s.study_screen_fields;
  s.study_screen_fields = {};
  s.shared.study_number = 0;

  const int chosen = SelectStudy(pc, s);
  if (chosen == 0) {
    // Left with F2: the study in memory and its entries stay as they were.
    s.shared.study_number = static_cast<int16_t>(remembered);
    s.study_screen_fields = remembered_fields;
    return;
  }

  s.shared.study_number = static_cast<int16_t>(chosen);
  s.shared.range_chosen = 0;
  OpenSampleFile(pc, s);
  s.marker_text = ReadMarkerText(pc, s);
  if (IsDeletedStudyMark(s.marker_text)) {
    // In memory as a deleted study: the samples menu empties it for new data.
    s.study_screen_fields = {};
    s.shared.study_user_field1.clear();
    s.shared.study_user_field2.clear();
    s.shared.study_user_field3.clear();
    s.pending_reuse = true;
  } else {
    ReadStudyHeader(pc, s);
    CopyStudyToScreenFields(s);
    s.pending_reuse = false;
  }
  s.study_header_loaded = true;
  RefreshStudyLines(pc, s);
}

void DeleteStudy(Pc& pc, ManagerState& s) {
  if (s.shared.study_number == 0) {
    s.message_code = 2;
    return;
  }
  const ScreenContext ctx = ScreenOf(s);
  UseWorkPage(pc, ctx, kStudyMenuPage);
  DrawDeleteScreen(pc, s);
  for (;;) {
    const uint8_t code = key::ExtendedCode(GetKey(pc));
    if (code == key::kF1) break;
    if (code == key::kF2) {
      pc.files().CloseAll();
      return;
    }
  }

  MarkStudyDeleted(pc, s);
  // New samples under this number must not show the codes of the old ones.
  RemoveCorrectiveFiles(pc, s);
  s.pending_reuse = true;
  s.marker_text = std::string(kDeletedStudyMark);
  s.study_screen_fields = {};

  // The drawn menu pages lose their study lines.
  if (ctx.colour()) {
    TextDisplay& d = pc.display();
    const int active = d.active_page();
    for (int page = 1; page <= 2; ++page) {
      if (!s.page_drawn[static_cast<size_t>(page)]) continue;
      d.SetActivePage(page);
      SetNormalColours(pc, ctx);
      BlankPanelRow(pc, 5);
      BlankPanelRow(pc, 6);
    }
    d.SetActivePage(active);
  }
}

}  // namespace spc
