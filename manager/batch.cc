#include "manager/batch.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "basic/number_text.h"
#include "manager/handoff.h"
#include "manager/products/products.h"
#include "manager/reporting.h"
#include "manager/reporting/report_data.h"
#include "manager/state/current_records.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/screen.h"

namespace spc {
namespace {

bool IsF1(const Key& k) {
  return key::ExtendedCode(k) == key::kF1;
}

[[noreturn]] void LeaveForPackageMenu(Pc& pc, ManagerState& s) {
  pc.display().Cls();
  for (;;) StartPackageMenu(pc, s);
}

bool AtLastCharacteristic(const SharedBlock& b) {
  return b.product_number == b.product_count && b.characteristic_number == b.characteristic_count;
}

// Back to the product menu: the trap is off, the code 0, no product in memory; the menu says
// how many reports were printed.
Destination Finish(Pc& pc, ManagerState& s) {
  s.batch_done_reports = std::max<int>(s.shared.batch_reports, 0);
  s.shared.batch_reports = 0;
  s.shared.handoff_code = handoff::kOrdinary;
  ClearProduct(pc, s);
  SetNormalAttributes(pc, ScreenOf(s));
  pc.display().PrintAt(15, 20, std::string(39, ' '));
  return Destination::kDispatcher;
}

// The next product with a study that is not deleted, its latest such study current. False
// when the volume has no further product.
bool NextProduct(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  for (;;) {
    CheckBatchF1(pc, s);
    if (b.product_number == b.product_count) return false;
    ++b.product_number;
    ReadProduct(pc, s);
    b.characteristic_number = 0;
    b.study_number = b.study_count;
    // The study count drops in memory only, past every deleted study at the end.
    while (b.study_count > 0 && IsDeletedStudy(pc, s, b.study_number)) {
      --b.study_count;
      b.study_number = b.study_count;
    }
    if (b.study_count > 0) return true;
  }
}

// Hands the current characteristic to the report program.
[[noreturn]] void HandOver(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  pc.display().Cls();
  OpenLibrary(pc, s);
  ReadProduct(pc, s);
  pc.files().Close(kLibraryFile);
  b.display_flags = b.display_flags.substr(0, 1) + s.corrective_display;
  // Counted once, before the start: a start retried after a failure is the same report.
  if (b.batch_reports < INT16_MAX) ++b.batch_reports;
  for (;;) StartWithSharedBlock(pc, s, "IRX-REPA");
}

}  // namespace

void ShowBatchDone(Pc& pc, int reports) {
  TextDisplay& d = pc.display();
  d.PrintAt(15, 49, "BATCH REPORTING DONE:");
  d.PrintAt(16, 49,
            reports == 0
                ? std::string("NO REPORTS PRINTED.")
                : NumText(reports) + (reports == 1 ? " REPORT" : " REPORTS") + " PRINTED.");
}

void CheckBatchF1(Pc& pc, ManagerState& s) {
  // F1 is taken wherever it stands among the keys typed during the walk; the other keys stay
  // for the screen that reads them.
  pc.front_end().Present(pc.display());
  if (!pc.TakeWaitingKey(key::Extended(key::kF1))) return;
  LeaveForPackageMenu(pc, s);
}

bool BatchPrepare(Pc& pc, ManagerState& s, bool advanced) {
  SharedBlock& b = s.shared;
  if (!advanced && (b.study_count == 0 || s.product_status == kDeletedProductStatus)) return true;
  // A product without characteristics has no record to read.
  if (b.characteristic_number < 1) return true;
  OpenCharacteristicFile(pc, s);
  ReadCharacteristic(pc, s);
  CheckBatchF1(pc, s);
  DefaultSampleRange(pc, s);
  if (s.sample_count == 0) return true;
  CheckBatchF1(pc, s);
  if (CountNonDeleted(pc, s) < 2) return true;
  CheckBatchF1(pc, s);
  RetrieveSamples(pc, s);
  ComputeMeanAndMovingRanges(b);
  pc.files().CloseAll();
  return false;
}

Destination RunBatchReporting(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  TextDisplay& d = pc.display();
  d.PrintAt(15, 20, "PRESS <F1> TO EXIT BATCH REPORTING");
  CheckBatchF1(pc, s);
  OpenLibrary(pc, s);
  b.product_count = static_cast<int16_t>(CountProducts(pc, s));

  // An empty volume is told before the finish test, which it would pass at once.
  if (b.product_count <= 0) {
    d.PrintAt(12, 4, "NO PRODUCTS IN SELECTED VOLUME.");
    d.PrintAt(13, 4, "ANY CHAR. TO CONTINUE.");
    if (IsF1(GetKey(pc))) LeaveForPackageMenu(pc, s);
    d.PrintAt(12, 4, std::string(30, ' '));
    d.PrintAt(13, 4, std::string(30, ' '));
    return Finish(pc, s);
  }
  if (AtLastCharacteristic(b)) return Finish(pc, s);

  for (;;) {
    CheckBatchF1(pc, s);
    bool advanced = false;
    if (b.characteristic_number == b.characteristic_count) {
      if (!NextProduct(pc, s)) return Finish(pc, s);
    }
    if (b.characteristic_number < b.characteristic_count) {
      ++b.characteristic_number;
      advanced = true;
    }
    if (!BatchPrepare(pc, s, advanced)) HandOver(pc, s);
    if (AtLastCharacteristic(b)) return Finish(pc, s);
  }
}

}  // namespace spc
