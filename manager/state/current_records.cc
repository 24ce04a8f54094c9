/*
 * Connects the manager's state in memory with the data store: records that are read are spread
 * over the shared block and the state, and records to be written are gathered back from them. The
 * calls take the volume and, where none is passed in, the product, study and characteristic
 * numbers from the shared block at that moment, so callers set these first and open the matching
 * file before reading or writing its records. The functions that gather and spread a record mirror
 * each other, so a new field needs a line in both. Creating and deleting a product build on these
 * pieces and depend on the order of their steps.
 */
#include "manager/state/current_records.h"

#include <algorithm>
#include <string>

#include "store/file_names.h"

namespace spc {
namespace {

constexpr int16_t kReadingsPerSample = 1;  // individual measurements
constexpr int16_t kDefaultRolloverPoint = 25;

// Compares only as many characters as the mark has, so anything after the mark in the status does
// not matter.
bool IsDeletedStatus(const std::string& status) {
  return status.substr(0, kDeletedProductStatus.size()) == kDeletedProductStatus;
}

// A negative count is taken as 0 before it reaches the sample file calls.
int Characteristics(const ManagerState& s) {
  return std::max<int>(s.shared.characteristic_count, 0);
}

}  // namespace

// Each call builds a store for the volume current at that moment, so a changed volume letter
// counts from the next call on. A file opened through one such store is read through a later one,
// so callers need not keep the store. The trap pointer must be set beforehand.
DataStore StoreOf(Pc& pc, ManagerState& s) {
  return DataStore(pc, *s.trap, VolumeOf(s.shared));
}

// Gathers the record that WriteProduct stores. A field left out here would go to disk with the
// default of ProductRecord instead of its value in memory.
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

// Replaces every product field in memory, unsaved changes included. The product number is not part
// of the record and stays as the caller set it.
void TakeProduct(ManagerState& s, const ProductRecord& p) {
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

// Port, device code and equation come from the manager's state, the rest from the shared block;
// both must belong to the same characteristic when the result is written.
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

// Changes neither the characteristic number nor the list in s.characteristics; a caller that moves
// to another characteristic sets the number itself, as CreateProduct does.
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

StudyHeader StudyHeaderInMemory(const ManagerState& s) {
  return StudyHeader{
      {s.shared.study_user_field1, s.shared.study_user_field2, s.shared.study_user_field3}};
}

void OpenLibrary(Pc& pc, ManagerState& s) {
  StoreOf(pc, s).OpenLibrary();
}

void OpenCharacteristicFile(Pc& pc, ManagerState& s) {
  StoreOf(pc, s).OpenCharacteristics(s.shared.product_number);
}

// Reads into a local record first, so a failed read leaves the product in memory as it was.
void ReadProduct(Pc& pc, ManagerState& s) {
  ProductRecord p;
  if (StoreOf(pc, s).ReadProduct(s.shared.product_number, p)) TakeProduct(s, p);
}

void WriteProduct(Pc& pc, ManagerState& s) {
  StoreOf(pc, s).WriteProduct(s.shared.product_number, ProductInMemory(s));
}

// Returns the record without taking it into memory, for callers such as RunReportParameters that
// must show the stored values and leave the current product alone.
ProductRecord ReadProductRecord(Pc& pc, ManagerState& s, int product) {
  return StoreOf(pc, s).ProductAt(product);
}

int CountProducts(Pc& pc, ManagerState& s) {
  return StoreOf(pc, s).CountProducts();
}

// As with ReadProduct, a failed read leaves the current characteristic unchanged.
void ReadCharacteristic(Pc& pc, ManagerState& s) {
  Characteristic c;
  if (StoreOf(pc, s).ReadCharacteristic(s.shared.characteristic_number, c))
    SetCurrentCharacteristic(s, c);
}

void WriteCharacteristic(Pc& pc, ManagerState& s) {
  StoreOf(pc, s).WriteCharacteristic(s.shared.characteristic_number, CurrentCharacteristic(s));
}

// Takes the number as an argument and leaves the current characteristic and its number alone.
Characteristic ReadCharacteristicRecord(Pc& pc, ManagerState& s, int characteristic) {
  return StoreOf(pc, s).CharacteristicAt(characteristic);
}

void OpenSampleFile(Pc& pc, ManagerState& s) {
  OpenSampleFile(pc, s, s.shared.study_number);
}

// The characteristic count goes along with the product and study numbers, so the product must be
// in memory before one of its sample files is opened.
void OpenSampleFile(Pc& pc, ManagerState& s, int study) {
  StoreOf(pc, s).OpenSamples(s.shared.product_number, study, Characteristics(s));
}

// After a failed read the user fields still hold the values of the study read before.
void ReadStudyHeader(Pc& pc, ManagerState& s) {
  StudyHeader h;
  if (!StoreOf(pc, s).ReadStudyHeader(h)) return;
  s.shared.study_user_field1 = h.user_fields[0];
  s.shared.study_user_field2 = h.user_fields[1];
  s.shared.study_user_field3 = h.user_fields[2];
}

void WriteStudyHeader(Pc& pc, ManagerState& s) {
  StoreOf(pc, s).WriteStudyHeader(StudyHeaderInMemory(s));
}

int CountSamples(Pc& pc, ManagerState& s) {
  return StoreOf(pc, s).CountSamples();
}

StudyHeader ReadStudyHeaderRecord(Pc& pc, ManagerState& s) {
  return StoreOf(pc, s).StudyHeaderAt();
}

SampleRecord ReadSampleRecord(Pc& pc, ManagerState& s, int sample) {
  return StoreOf(pc, s).ReadSample(sample);
}

void WriteSampleRecord(Pc& pc, ManagerState& s, int sample, const SampleRecord& record) {
  StoreOf(pc, s).WriteSample(sample, record);
}

std::string ReadMarkerText(Pc& pc, ManagerState& s) {
  return StoreOf(pc, s).ReadMarkerText();
}

bool IsDeletedStudy(Pc& pc, ManagerState& s) {
  return StoreOf(pc, s).IsDeletedStudy();
}

// Opens the given study's sample file for the test and leaves the current study number unchanged;
// a caller that goes on with the current study opens its file again.
bool IsDeletedStudy(Pc& pc, ManagerState& s, int study) {
  OpenSampleFile(pc, s, study);
  return IsDeletedStudy(pc, s);
}

void RemoveSampleFile(Pc& pc, ManagerState& s) {
  RemoveSampleFile(pc, s, s.shared.study_number);
}

void RemoveSampleFile(Pc& pc, ManagerState& s, int study) {
  StoreOf(pc, s).RemoveSampleFile(s.shared.product_number, study);
}

// Clears the user fields in memory as well, so that they agree with the empty header of the new
// study.
void CreateEmptyStudy(Pc& pc, ManagerState& s) {
  s.shared.study_user_field1.clear();
  s.shared.study_user_field2.clear();
  s.shared.study_user_field3.clear();
  StoreOf(pc, s).CreateEmptyStudy(s.shared.product_number, s.shared.study_number,
                                  Characteristics(s));
}

void MarkStudyDeleted(Pc& pc, ManagerState& s) {
  s.shared.study_user_field1.clear();
  s.shared.study_user_field2.clear();
  s.shared.study_user_field3.clear();
  StoreOf(pc, s).MarkStudyDeleted(s.shared.product_number, s.shared.study_number,
                                  Characteristics(s));
}

void RemoveCorrectiveFiles(Pc& pc, ManagerState& s) {
  DataStore store = StoreOf(pc, s);
  // This is the overload that takes a store, not a call of the function to itself.
  RemoveCorrectiveFiles(store, s.shared.product_number, s.shared.study_number);
}

void LoadVolumeLabel(Pc& pc, ManagerState& s) {
  StoreOf(pc, s).LoadVolumeLabel(s.volume_label);
}

void SaveVolumeLabel(Pc& pc, ManagerState& s) {
  StoreOf(pc, s).SaveVolumeLabel(s.volume_label);
}

// Expects the caller to have filled in the name, the id, the characteristic count and
// s.characteristics; the remaining settings get their defaults here. False means the library is
// full: the files are closed and the product in memory is unchanged.
bool CreateProduct(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  DataStore store = StoreOf(pc, s);
  store.OpenLibrary();
  // An "EMPTY" item chosen in the selection gives its number to the new product.
  if (!IsDeletedStatus(s.product_status) || b.product_number < 1) {
    const int count = store.CountProducts();
    // The limit holds only for a product added at the end: with 7 products the new one gets number
    // 8. Reusing a deleted number does not lengthen the library, so it works in a full one too.
    if (count >= kMaxProducts) {
      store.CloseAll();
      return false;
    }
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
  s.study_header_loaded = true;
  s.shared.range_chosen = 0;
  CreateEmptyStudy(pc, s);

  store.OpenCharacteristics(b.product_number);
  // A new record starts with no control limits: calculated, none entered.
  auto new_record = [&](int k) {
    // Works on a copy, so the entries of s.characteristics keep their own limits.
    Characteristic c = s.characteristics[static_cast<size_t>(k)];
    // This mark in LCL.X is what makes the limits count as calculated; the zeros below only clear
    // old values.
    c.lcl_x = kNotSpecified;
    c.ucl_x = 0;
    c.ucl_r = 0;
    c.reserved_value1 = 0;
    c.reserved_value2 = 0;
    return c;
  };
  // The list is used from element 1, and a count of 0 or less writes no characteristic.
  const int count = std::min<int>(b.characteristic_count, kMaxCharacteristics);
  for (int k = 1; k <= count; ++k) {
    b.characteristic_number = static_cast<int16_t>(k);
    SetCurrentCharacteristic(s, new_record(k));
    store.WriteCharacteristic(k, CurrentCharacteristic(s));
  }

  // Set only now, because the choice of number above needs the old status, and before the write,
  // because ProductInMemory picks it up.
  s.product_status = b.family_code;
  store.OpenLibrary();
  store.WriteProduct(b.product_number, ProductInMemory(s));
  s.product_in_memory = true;
  store.CloseAll();
  // The loop left the number at the last characteristic; number and values go back to the first
  // together.
  b.characteristic_number = 1;
  SetCurrentCharacteristic(s, new_record(1));
  return true;
}

void DeleteProduct(Pc& pc, ManagerState& s) {
  SharedBlock& b = s.shared;
  DataStore store = StoreOf(pc, s);
  // Kept before the count is zeroed for the deleted record; the removal loop below still needs it.
  const int studies = b.study_count;
  // The record is marked deleted before the files go: a deletion stopped part-way leaves a
  // deleted product with some of its files, never a product in use without them.
  store.OpenLibrary();
  b.product_name = std::string(kProductNameWidth, ' ');
  b.product_id = std::string(kProductIdWidth, ' ');
  b.characteristic_count = 0;
  b.study_count = 0;
  s.product_status = std::string(kDeletedProductStatus);
  store.WriteProduct(b.product_number, ProductInMemory(s));
  store.Close(kLibraryFile);

  store.RemoveCharacteristicFile(b.product_number);
  // Covers every study number up to the old count: a count of 3 removes studies 1, 2 and 3, and a
  // count of 0 removes none.
  for (int study = 1; study <= studies; ++study) store.RemoveSampleFile(b.product_number, study);
  store.CloseAll();
  // Leaves no current product: with number 0 and an empty status, the next CreateProduct adds at
  // the end unless a deleted item is chosen first.
  b.product_number = 0;
  s.product_status.clear();
}

}  // namespace spc
