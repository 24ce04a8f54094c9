// Deleting the product in memory from its "STUDIES CONTAINED" screen, and clearing the
// product from memory.
#include <string>

#include "basic/leading_number.h"
#include "basic/rounding.h"
#include "manager/products/products.h"
#include "manager/products/study_page.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "store/purge_files.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kNoPartInMemory = 1;
constexpr std::string_view kDeleteLegend = "<F3> DELETE THIS PRODUCT";

// The next page of the study list; once every study is listed the page stays as it is, as
// in the study selection.
void NextStudyPage(Pc& pc, ManagerState& s, int& listed) {
  if (listed < s.shared.study_count) ListStudiesPage(pc, s, listed);
}

// After F1: the next page, then the study item field as the study selection reads it, until
// F2 or an item number of a study ("L" the last one). The choice only ends the reading.
void ContinueStudyList(Pc& pc, ManagerState& s, int& listed) {
  NextStudyPage(pc, s, listed);
  const int count = s.shared.study_count;
  for (;;) {
    std::string text(3, kPadMark);
    Key k;
    k = EditField(
        pc, FieldSpec{13, 68, 3, CharClass::kText, {key::kF1, key::kF2}, s.shared.display()}, text);
    const uint8_t code = key::ExtendedCode(k);
    if (code == key::kF2) break;
    if (code == key::kF1) {
      NextStudyPage(pc, s, listed);
      continue;
    }
    if (count > 0 && !text.empty() && text[0] == 'L') break;
    const int item = RoundHalfEven(LeadingNumber(text));
    if (item >= 1 && item <= count) break;
  }
  pc.display().PrintAt(13, 49, kDeleteLegend);  // the item field was written over it
}

}  // namespace

void DeleteProductScreen(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  UseWorkPage(pc, ctx, 0);
  if (!s.product_in_memory) {
    s.message_code = kNoPartInMemory;
    return;
  }
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "STUDIES CONTAINED");
  SetNormalColours(pc, ctx);
  ShowProductHeader(pc, ctx, HeaderOf(s));
  d.PrintAt(3, 5, "ITEM");
  d.PrintAt(3, 12, "DATE STARTED");
  d.PrintAt(3, 30, s.shared.product_user_field1);
  d.PrintAt(13, 49, kDeleteLegend);
  d.PrintAt(20, 49, "<F1> CONTINUE LISTING");
  ShowExitLegend(pc);
  int listed = 0;
  ListStudiesPage(pc, s, listed);
  for (;;) {
    const Key k = GetKey(pc);
    switch (key::ExtendedCode(k)) {
      case key::kF1:
        ContinueStudyList(pc, s, listed);
        break;
      case key::kF2:
        pc.files().CloseAll();
        return;
      case key::kF3: {
        const int product = s.shared.product_number;
        const int studies = s.shared.study_count;
        DeleteProduct(pc, s);
        // Like the product's other files, once its record is marked deleted.
        DataStore store = StoreOf(pc, s);
        for (int study = 1; study <= studies; ++study) RemoveCorrectiveFiles(store, product, study);
        ClearProduct(pc, s);
        return;
      }
      default:
        break;
    }
  }
}

void ClearProduct(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  s.product_in_memory = false;
  b.product_number = 0;
  b.study_number = 0;
  b.characteristic_number = 0;
  b.product_count = 0;
  b.study_count = 0;
  b.characteristic_count = 0;
  s.template_mode = false;

  b.product_name = std::string(kProductNameWidth, ' ');
  b.product_id = std::string(kProductIdWidth, ' ');
  for (std::string& f : s.product_form) f.clear();
  s.product_status.clear();
  b.study_user_field1.clear();
  for (std::string& f : s.study_screen_fields) f.clear();
  s.study_header_loaded = false;
  // A study of the old product can neither be waiting for re-use nor carry a range.
  s.pending_reuse = false;
  s.marker_text.clear();
  s.shared.range_chosen = 0;
  b.range_from = 0;
  b.range_to = 0;
  for (Characteristic& c : s.characteristics) {
    c.com_port.clear();
    c.device_code.clear();
    c.equation.clear();
  }
  s.page_drawn[1] = false;
  s.page_drawn[2] = false;

  const ScreenContext ctx = ScreenOf(s);
  ShowProductHeader(pc, ctx, HeaderOf(s));
  if (ctx.colour()) {
    TextDisplay& d = pc.display();
    d.SetVisiblePage(0);
    d.SetActivePage(1);
    BlankPanelRow(pc, 5);  // the study lines of the study menu page
    BlankPanelRow(pc, 6);
    d.SetActivePage(0);
    d.SetVisiblePage(0);
    ShowProductHeader(pc, ctx, HeaderOf(s));
  }
}

}  // namespace spc
