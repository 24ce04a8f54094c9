// Hand-off code 22: the report program asked for the next characteristic's report.
#include "manager/handoff.h"
#include "manager/reporting.h"
#include "manager/reporting/report_data.h"
#include "manager/state/current_records.h"
#include "store/file_names.h"
#include "store/sample_file.h"

namespace spc {

Destination RunNextCharacteristic(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  // No menu is shown on this path: the texts go to the page that is seen.
  pc.display().SetActivePage(pc.display().visible_page());
  ShowRetrievingData(pc);
  if (b.range_from == 0 && b.range_to == 0) DefaultSampleRange(pc, s);
  s.sample_count = b.range_to - b.range_from + 1;
  s.shared.range_chosen = 1;

  OpenSampleFile(pc, s);
  ++b.characteristic_number;
  OpenCharacteristicFile(pc, s);
  ReadCharacteristic(pc, s);
  pc.files().Close(kCharacteristicFile);

  ShowPerformingCalculations(pc);
  // With fewer than two valid samples the message is shown, no data of the previous
  // characteristic travels, and the report program applies its own minimum.
  PrepareReportData(pc, s);

  // The report program kept only the deleted samples display; the product's corrective
  // action codes display goes with it again.
  OpenLibrary(pc, s);
  const ProductRecord product = ReadProductRecord(pc, s, b.product_number);
  pc.files().Close(kLibraryFile);
  b.display_flags = b.display_flags.substr(0, 1) + product.corrective_display;

  b.handoff_code = handoff::kNextCharacteristic;
  ShowLoadingReportModule(pc);
  StartWithSharedBlock(pc, s, "IRX-REPA");
  return Destination::kSamplesMenu;
}

}  // namespace spc
