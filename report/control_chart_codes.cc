/*
 * Fetches the two-letter corrective action codes of one characteristic for the chart, one record
 * for each sample of the range. The result starts out blank, so an early return or a row that is
 * not reached simply has no codes.
 */
#include <algorithm>
#include <cmath>

#include "platform/trap.h"
#include "report/control_chart_draw.h"
#include "store/file_names.h"
#include "store/places.h"

namespace spc {
namespace {

// The code area: bytes 2-41 of a record, four characters for each characteristic.
constexpr size_t kCodeAreaOffset = 1;
// Room for ten characteristics, the average code and the range code of two characters each.
constexpr size_t kCodeAreaLength = 40;

// A blank or control character in first place makes the whole code blank, whatever follows it.
std::string Code(const std::string& area, size_t at) {
  std::string code = area.substr(at, 2);
  if (static_cast<uint8_t>(code[0]) <= 32) return "  ";
  return code;
}

}  // namespace

CorrectiveCodes ReadChartCorrectiveCodes(Pc& pc, ReportState& r) {
  CorrectiveCodes codes;
  const SharedBlock& b = r.shared;
  const int c = b.characteristic_number;
  if (c < 1 || c > kMaxCharacteristics) return codes;
  const std::string name = CorrectiveActionFileName(b, b.product_number, b.study_number);
  // The chart only reads: a missing file has no codes and is not made.
  if (!pc.files().Exists(name)) return codes;
  int64_t records = 0;
  bool opened = Guarded(*r.trap, PlaceNumber(Place::kChartOpenCorrectiveFile), [&] {
    pc.files().OpenRandom(kSampleFile, name, kCorrectiveRecordLength);
    records =
        std::llround(static_cast<double>(pc.files().Lof(kSampleFile)) / kCorrectiveRecordLength);
  });
  if (!opened) return codes;
  for (int row = 1; row <= kMaxSamples; ++row) {
    const int64_t record = static_cast<int64_t>(b.range_from) + row - 1;
    // Record numbers only rise, so the first one past the range or the file ends the loop.
    if (record > b.range_to || record < 1 || record > records) break;
    std::string bytes;
    Guarded(*r.trap, PlaceNumber(Place::kChartReadCorrectiveCode),
            [&] { bytes = pc.files().Get(kSampleFile, record); });
    std::string area = bytes.size() > kCodeAreaOffset ? bytes.substr(kCodeAreaOffset) : "";
    // Padding keeps the cuts below in bounds when a record is short or its read failed.
    area.resize(kCodeAreaLength, ' ');
    // Characteristic 3 has its average code at offset 8 of the area and its range code at 10,
    // which are bytes 10 and 12 of the record.
    codes.average[row] = Code(area, 4 * c - 4);
    codes.range[row] = Code(area, 4 * c - 2);
  }
  pc.files().Close(kSampleFile);
  return codes;
}

}  // namespace spc
