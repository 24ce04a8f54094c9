/*
 * Lists the products of the library page by page, reads the one the operator picks and brings its
 * latest undeleted study and first characteristic into memory. RetrieveProduct drops the old
 * product first and then calls SelectProduct, which returns with all files closed. The record
 * readers are given no number of their own, so the product, study and characteristic numbers in
 * the shared block must be set before each call.
 */
#include "manager/products/product_selection.h"

#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/rounding.h"
#include "manager/products/products.h"
#include "manager/state/current_records.h"
#include "platform/keys.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/list_window.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

// Compares only the start of the status. An empty wanted text has to be refused, since it would
// match the start of every status.
bool HasStatus(const std::string& status, std::string_view wanted) {
  return !wanted.empty() && status.substr(0, wanted.size()) == wanted;
}

// The latest study of the product in memory that is not deleted, or 0. Its sample file is
// left open as file 3.
int LatestStudyNotDeleted(Pc& pc, ManagerState& s) {
  // Counts down, so the first undeleted study found is the latest: with study 5 deleted and 4 not,
  // the result is 4.
  for (int study = s.shared.study_count; study > 0; --study) {
    if (!IsDeletedStudy(pc, s, study)) return study;
  }
  pc.files().Close(kSampleFile);
  return 0;
}

}  // namespace

// The caller keeps `listed` between calls, so each call goes on where the last one stopped. With
// 45 products the calls write 20, 20 and 5 rows.
int ListProductPage(Pc& pc, ManagerState& s, int& listed, int count) {
  int written = 0;
  while (written < kListRowsPerPage && listed < count) {
    ++listed;
    const ProductRecord p = ReadProductRecord(pc, s, listed);
    // A deleted product still takes up a row, which keeps the item number equal to the record
    // number that SelectProduct reads.
    const bool deleted = HasStatus(p.status, kDeletedProductStatus);
    ++written;
    pc.display().PrintAt(kListFirstRow - 1 + written, kListColumn,
                         ProductListLine(listed, deleted ? "EMPTY" : p.name, deleted ? "" : p.id));
  }
  if (listed >= count) pc.display().PrintAt(20, 49, "ALL PRODUCTS LISTED      ");
  // From the second page on, a short page would leave rows of the page before below it.
  if (listed > kListRowsPerPage) ClearListRows(pc, written);
  return written;
}

int SelectProduct(Pc& pc, ManagerState& s) {
  const ScreenContext ctx = ScreenOf(s);
  TextDisplay& d = pc.display();
  DrawFrame(pc, ctx, "PRODUCT SELECTION");
  SetNormalColours(pc, ctx);
  d.PrintAt(3, 5, "ITEM");
  d.PrintAt(3, 17, "PRODUCT");
  d.PrintAt(3, 30, "IDENTIFICATION");
  // The legend blanks the panel below the prompt, so the instructions come after it.
  ShowListLegend(pc);
  d.PrintAt(15, 49, "TO SELECT A PRODUCT FILE,");
  d.PrintAt(16, 49, "ENTER PRODUCT ITEM NO.");

  OpenLibrary(pc, s);
  const int count = CountProducts(pc, s);
  s.shared.product_count = static_cast<int16_t>(count);
  int listed = 0;
  ListProductPage(pc, s, listed, count);
  for (;;) {
    std::string text(3, kPadMark);
    Key k;
    k = EditField(
        pc, FieldSpec{13, 68, 3, CharClass::kNumeric, {key::kF1, key::kF2}, s.shared.display()},
        text);
    const uint8_t code = key::ExtendedCode(k);
    if (code == key::kF2) {
      pc.files().CloseAll();
      s.shared.product_number = 0;
      return 0;
    }
    if (code == key::kF1) {
      ListProductPage(pc, s, listed, count);
      continue;
    }
    const int item = RoundHalfEven(LeadingNumber(text));
    // A number without a record is ignored and the field starts afresh, so ReadProduct is reached
    // only for items 1 to count.
    if (item < 1 || item > count) continue;
    s.shared.product_number = static_cast<int16_t>(item);
    ReadProduct(pc, s);
    // The item is returned even when its status does not begin with the family code, so a result
    // above 0 does not by itself mean that a product is in memory.
    s.product_in_memory = HasStatus(s.product_status, s.shared.family_code);
    pc.files().CloseAll();
    return item;
  }
}

void RetrieveProduct(Pc& pc, ManagerState& s) {
  ClearProduct(pc, s);
  const ScreenContext ctx = ScreenOf(s);
  UseWorkPage(pc, ctx, 0);
  SharedBlock& b = s.shared;
  if (SelectProduct(pc, s) == 0) {
    b.product_name = std::string(kProductNameWidth, ' ');
    b.product_id = std::string(kProductIdWidth, ' ');
  } else {
    s.product_form[0] = b.product_name;
    s.product_form[1] = b.product_id;
    s.product_form[2] = b.product_user_field1;
    s.product_form[3] = b.product_user_field2;
    s.product_form[4] = b.product_user_field3;
    s.product_form[5] = NumText(static_cast<int>(b.characteristic_count));
    // Stays 0 when no undeleted study exists, and then neither the characteristic nor a study
    // header is read.
    b.study_number = static_cast<int16_t>(LatestStudyNotDeleted(pc, s));
    if (b.study_number > 0) {
      s.marker_text = ReadMarkerText(pc, s);
      // The retrieved product keeps its characteristic file and this study's file open.
      OpenCharacteristicFile(pc, s);
      // Must be set before ReadCharacteristic, which is passed no number.
      b.characteristic_number = 1;
      ReadCharacteristic(pc, s);
      ReadStudyHeader(pc, s);
    }
  }
  // Needed after F2 as well, because ClearProduct has already dropped the product the menus were
  // showing.
  RefreshMenuHeaders(pc, ctx, HeaderOf(s), s.page_drawn, s.last_refreshed_page);
}

}  // namespace spc
