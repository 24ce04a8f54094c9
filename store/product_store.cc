/*
 * Moves product and characteristic records between the open files and the program's memory, and
 * builds the creation and deletion of whole products on those moves. The record number comes from
 * the shared block for the current product or characteristic, and as an argument where a list
 * looks at others. The matching open function must have run before a read, write or count.
 * Creation writes the library record last and deletion marks it first, so that record decides
 * whether a product is in use.
 */
#include "store/product_store.h"

#include <algorithm>
#include <string>

#include "basic/rounding.h"
#include "platform/trap.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/product_record.h"
#include "store/record_io.h"
#include "store/sample_file.h"

namespace spc {
namespace {

constexpr int16_t kReadingsPerSample = 1;  // individual measurements
constexpr int16_t kDefaultRolloverPoint = 25;

// Gathers the record from its two homes: most fields lie in the shared block, while the status,
// corrective display and reserved byte are private to the program. ReadProduct is the reverse, so
// a field handled in just one of them would be lost or replaced at the next write.
ProductRecord ProductInMemory(const ManagerState& s) {
  const SharedBlock& b = s.shared;
  ProductRecord p;
  p.status = s.product_status;
  p.name = b.product_name;
  p.id = b.product_id;
  p.user_labels = {b.product_user_field1, b.product_user_field2, b.product_user_field3};
  p.characteristic_count = b.characteristic_count;
  p.readings_per_sample = b.readings_per_sample;
  p.study_count = b.study_count;
  p.sigma_basis = b.sigma_basis;
  p.deleted_display = b.display_flags;  // its first character is the deleted samples display
  p.rollover_point = b.rollover_point;
  p.corrective_display = s.corrective_display;
  p.reserved = s.reserved_byte;
  return p;
}

// Compares the first three characters, so trailing padding does not matter; an empty or shorter
// status counts as not deleted.
bool IsDeletedStatus(const std::string& status) {
  return status.substr(0, kDeletedProductStatus.size()) == kDeletedProductStatus;
}

}  // namespace

void OpenLibrary(Pc& pc, ManagerState& s) {
  const std::string name = LibraryFileName(s.shared);
  Guarded(*s.trap, PlaceNumber(Place::kOpenLibrary),
          [&] { pc.files().OpenRandom(kLibraryFile, name, kProductRecordLength); });
}

void OpenCharacteristicFile(Pc& pc, ManagerState& s) {
  const std::string name = CharacteristicFileName(s.shared, s.shared.product_number);
  Guarded(*s.trap, PlaceNumber(Place::kOpenCharacteristicFile),
          [&] { pc.files().OpenRandom(kCharacteristicFile, name, kCharacteristicRecordLength); });
}

void ReadProduct(Pc& pc, ManagerState& s) {
  std::string bytes;
  // Decoding into memory waits until the read has succeeded, so a failed read cannot leave half of
  // another product behind.
  if (!TryGetRecord(pc, s, kLibraryFile, s.shared.product_number, kProductRecordLength,
                    Place::kReadProduct, bytes))
    return;
  const ProductRecord p = DecodeProductRecord(bytes);
  SharedBlock& b = s.shared;
  s.product_status = p.status;
  b.product_name = p.name;
  b.product_id = p.id;
  b.product_user_field1 = p.user_labels[0];
  b.product_user_field2 = p.user_labels[1];
  b.product_user_field3 = p.user_labels[2];
  b.characteristic_count = p.characteristic_count;
  b.readings_per_sample = p.readings_per_sample;
  b.study_count = p.study_count;
  b.sigma_basis = p.sigma_basis;
  b.display_flags = p.deleted_display;
  b.rollover_point = p.rollover_point;
  s.corrective_display = p.corrective_display;
  s.reserved_byte = p.reserved;
}

void WriteProduct(Pc& pc, ManagerState& s) {
  const int record = s.shared.product_number;
  // Put writes the whole record, so the old bytes are fetched first and just the known fields are
  // replaced in them.
  std::string bytes =
      GetRecord(pc, s, kLibraryFile, record, kProductRecordLength, Place::kReadProduct);
  EncodeProductRecord(bytes, ProductInMemory(s));
  Guarded(*s.trap, PlaceNumber(Place::kWriteProduct),
          [&] { pc.files().Put(kLibraryFile, record, bytes); });
}

// The product number is an argument, so a list can walk the library while the current product and
// its number stay as they are.
ProductRecord ReadProductRecord(Pc& pc, ManagerState& s, int product) {
  return DecodeProductRecord(
      GetRecord(pc, s, kLibraryFile, product, kProductRecordLength, Place::kReadProduct));
}

int CountProducts(Pc& pc, ManagerState& s) {
  int64_t length = 0;
  if (!Guarded(*s.trap, PlaceNumber(Place::kCountProducts),
               [&] { length = pc.files().Lof(kLibraryFile); }))
    return 0;
  // A file whose length is not a multiple of 100 still gives a whole count: 260 bytes is 2.6
  // records and counts as 3, so an appended product becomes number 4.
  return RoundHalfEven(static_cast<double>(length) / kProductRecordLength);
}

Characteristic ReadCharacteristicRecord(Pc& pc, ManagerState& s, int characteristic) {
  return DecodeCharacteristicRecord(GetRecord(pc, s, kCharacteristicFile, characteristic,
                                              kCharacteristicRecordLength,
                                              Place::kReadCharacteristic));
}

// The gauge settings (port, device code, equation) are not in the shared block and are joined in
// from the program's own state. SetCurrentCharacteristic splits them again, and the two must cover
// the same fields.
Characteristic CurrentCharacteristic(const ManagerState& s) {
  const SharedBlock& b = s.shared;
  Characteristic c;
  c.name = b.characteristic_name;
  c.units = b.units;
  c.specified_value = b.specified_value;
  c.tolerance_plus = b.tolerance_plus;
  c.tolerance_minus = b.tolerance_minus;
  c.digits_left = b.digits_left;
  c.digits_right = b.digits_right;
  c.base_value = b.base_value;
  c.multiplier = b.multiplier;
  c.lcl_x = b.lcl_x;
  c.ucl_x = b.ucl_x;
  c.ucl_r = b.ucl_r;
  c.reserved_value1 = b.reserved_value1;
  c.reserved_value2 = b.reserved_value2;
  c.com_port = s.current_com_port;
  c.device_code = s.current_device_code;
  c.equation = s.current_equation;
  return c;
}

void SetCurrentCharacteristic(ManagerState& s, const Characteristic& c) {
  SharedBlock& b = s.shared;
  b.characteristic_name = c.name;
  b.units = c.units;
  b.specified_value = c.specified_value;
  b.tolerance_plus = c.tolerance_plus;
  b.tolerance_minus = c.tolerance_minus;
  b.digits_left = c.digits_left;
  b.digits_right = c.digits_right;
  b.base_value = c.base_value;
  b.multiplier = c.multiplier;
  b.lcl_x = c.lcl_x;
  b.ucl_x = c.ucl_x;
  b.ucl_r = c.ucl_r;
  b.reserved_value1 = c.reserved_value1;
  b.reserved_value2 = c.reserved_value2;
  s.current_com_port = c.com_port;
  s.current_device_code = c.device_code;
  s.current_equation = c.equation;
}

void ReadCharacteristic(Pc& pc, ManagerState& s) {
  std::string bytes;
  if (!TryGetRecord(pc, s, kCharacteristicFile, s.shared.characteristic_number,
                    kCharacteristicRecordLength, Place::kReadCharacteristic, bytes))
    return;
  SetCurrentCharacteristic(s, DecodeCharacteristicRecord(bytes));
}

// Both the record number and the contents come from the current characteristic, so a caller sets
// characteristic_number and the fields before calling.
void WriteCharacteristic(Pc& pc, ManagerState& s) {
  const int record = s.shared.characteristic_number;
  std::string bytes = GetRecord(pc, s, kCharacteristicFile, record, kCharacteristicRecordLength,
                                Place::kReadCharacteristic);
  EncodeCharacteristicRecord(bytes, CurrentCharacteristic(s));
  Guarded(*s.trap, PlaceNumber(Place::kWriteCharacteristic),
          [&] { pc.files().Put(kCharacteristicFile, record, bytes); });
}

bool CreateProduct(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  OpenLibrary(pc, s);
  // An "EMPTY" item chosen in the selection gives its number to the new product.
  if (!IsDeletedStatus(s.product_status) || b.product_number < 1) {
    const int count = CountProducts(pc, s);
    if (count >= kMaxProducts) {
      // The library was opened just for counting; nothing in memory has been changed yet.
      pc.files().CloseAll();
      return false;
    }
    // The limit above keeps the cast in range: 32766 records give 32767, the largest 16-bit
    // number. A chosen deleted record 4 skips this block and keeps number 4.
    b.product_number = static_cast<int16_t>(count + 1);
  }
  b.sigma_basis = "A";
  b.display_flags = "T";
  b.rollover_point = kDefaultRolloverPoint;
  s.corrective_display = " ";
  s.reserved_byte = " ";
  b.readings_per_sample = kReadingsPerSample;
  b.study_count = 1;

  // The product's files come first and its library record last: whatever stops the creation
  // part-way (a kill, a full disk), a product in use always has its files. Study 1 starts
  // with an empty header, also in the study screen's copies, whatever study was in memory
  // when a template was made.
  b.study_number = 1;
  s.marker_text.clear();
  s.pending_reuse = false;
  s.study_screen_fields = {};
  // The cleared copies already equal the new study's empty header, so they count as loaded.
  s.study_header_loaded = true;
  s.range_chosen = false;
  CreateEmptyStudy(pc, s);

  OpenCharacteristicFile(pc, s);
  // A new record starts with no control limits: calculated, none entered.
  auto new_record = [&](int k) {
    // This is a copy, so resetting the limits leaves the characteristic table itself unchanged.
    // The index is not checked: k must lie in 1 to 10.
    Characteristic c = s.characteristics[static_cast<size_t>(k)];
    c.lcl_x = kNotSpecified;
    c.ucl_x = 0;
    c.ucl_r = 0;
    c.reserved_value1 = 0;
    c.reserved_value2 = 0;
    return c;
  };
  // The cap keeps the loop inside the table, whose slot 0 is unused. A count of 0 writes no
  // records.
  const int count = std::min<int>(b.characteristic_count, kMaxCharacteristics);
  for (int k = 1; k <= count; ++k) {
    b.characteristic_number = static_cast<int16_t>(k);
    SetCurrentCharacteristic(s, new_record(k));
    WriteCharacteristic(pc, s);
  }

  // Up to here a reused record still says DLT on disk; the family code written below is what puts
  // the product in use.
  s.product_status = b.family_code;
  OpenLibrary(pc, s);
  WriteProduct(pc, s);
  s.product_in_memory = true;
  pc.files().CloseAll();
  // The loop left the last characteristic current, number 3 of 3 for example, so the first is made
  // current again.
  b.characteristic_number = 1;
  SetCurrentCharacteristic(s, new_record(1));
  return true;
}

void DeleteProduct(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  // Taken now because the count is set to 0 before the sample files are removed, and the loop
  // below still needs the old value.
  const int studies = b.study_count;
  // The record is marked deleted before the files go: a deletion stopped part-way leaves a
  // deleted product with some of its files, never a product in use without them.
  OpenLibrary(pc, s);
  b.product_name = std::string(kProductNameWidth, ' ');
  b.product_id = std::string(kProductIdWidth, ' ');
  b.characteristic_count = 0;
  b.study_count = 0;
  s.product_status = std::string(kDeletedProductStatus);
  WriteProduct(pc, s);
  pc.files().Close(kLibraryFile);

  pc.files().Close(kCharacteristicFile);
  // The file name depends on the product number, which is why that number is cleared only at the
  // very end.
  const std::string char_file = CharacteristicFileName(b, b.product_number);
  // A product whose characteristic file is missing can still be deleted.
  if (pc.files().Exists(char_file)) {
    Guarded(*s.trap, PlaceNumber(Place::kDeleteCharacteristicFile),
            [&] { pc.files().Delete(char_file); });
  }
  pc.files().Close(kSampleFile);
  // Runs over the numbers 1 to the old count inclusive; a count of 0 removes nothing.
  for (int study = 1; study <= studies; ++study) RemoveSampleFile(pc, s, study);
  pc.files().CloseAll();
  // With number 0 and an empty status, a following CreateProduct appends unless a deleted record
  // is selected first.
  b.product_number = 0;
  s.product_status.clear();
}

}  // namespace spc
