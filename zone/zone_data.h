// What the zone chart and the multi charts are drawn from, read from the files of the handed
// product: its record, and each characteristic's samples of one study over the study's
// default range, retrieved as the data manager retrieves them for a report. The files are
// only read: a missing one is said, never made.
#pragma once

#include <string>
#include <vector>

#include "stats/characteristic_figures.h"
#include "store/data_store.h"
#include "store/product_record.h"

namespace spc {

// The places of ZONEMULT's store operations.
StorePlaces ZonePlaces();

struct ChartData {
  int number = 0;          // the characteristic's
  bool has_record = true;  // the characteristic file reaches its record
  Characteristic record;
  std::vector<RetrievedSample> samples;
  CharacteristicFigures figures;
};

struct StudyCharts {
  std::string problem;  // why there is nothing to chart; "" when there is
  ProductRecord product;
  int study = 0;
  StudyRange range;
  std::vector<ChartData> characteristics;  // 1..N at [0..N-1]
};

// Which study: the one given, or with 0 the latest that is not deleted.
inline constexpr int kLatestStudy = 0;

// The charts of `study` of `product` on the store's volume. Leaves every file closed.
StudyCharts ReadStudyCharts(DataStore& store, int product, int study);

}  // namespace spc
