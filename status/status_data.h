// What the status report shows of a volume, read from its files: every product of the
// library with its latest study that is not deleted, and each characteristic's figures over
// the study's default sample range, taken as the data manager takes them for a report. The
// files are only read: a missing one is told, never made.
#pragma once

#include <string>
#include <vector>

#include "stats/characteristic_figures.h"
#include "store/data_store.h"
#include "store/product_record.h"

namespace spc {

// The places of PK-STA's store operations.
StorePlaces StatusPlaces();

struct CharacteristicStatus {
  int number = 0;
  bool has_record = true;  // the characteristic file reaches this record
  Characteristic record;
  CharacteristicFigures figures;
};

struct StudyStatus {
  int number = 0;  // the latest study not deleted; 0 when there is none
  bool file_missing = false;
  bool part_record = false;  // the sample file ends in part of a record
  int sample_count = 0;
  std::string first_date;  // of the study's first and last samples
  std::string last_date;
  SampleRange range;  // the default range the figures are of
};

enum class ProductState { kInUse, kDeleted, kDamaged };

struct ProductStatus {
  int number = 0;
  ProductRecord record;
  ProductState state = ProductState::kInUse;
  std::string damage;  // what is wrong with a damaged record
  StudyStatus study;
  bool characteristic_file_missing = false;
  std::vector<CharacteristicStatus> characteristics;  // of a product in use with a study
};

struct VolumeStatus {
  Volume volume;
  std::string label;  // 20 characters
  bool library_missing = false;
  bool library_part_record = false;  // the library ends in part of a record
  std::vector<ProductStatus> products;
};

// The status of the store's volume. Leaves every file closed.
VolumeStatus GatherVolumeStatus(DataStore& store);

}  // namespace spc
