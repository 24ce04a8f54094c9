/*
 * Gathers what the status report shows of a volume into one VolumeStatus. GatherVolumeStatus reads
 * the product records from the library, sorts out deleted and damaged products, and for those in
 * use reads the characteristics and then the latest study. The order matters, because the study's
 * figures are stored in the characteristic entries made just before. Missing files and part
 * records are noted as flags in the result, so the rest of the volume is still reported.
 */
#include "status/status_data.h"

#include <algorithm>

#include "store/file_names.h"
#include "store/places.h"
#include "store/sample_file.h"

namespace spc {
namespace {

bool HasStatus(const std::string& status, std::string_view wanted) {
  // Only the beginning has to match, so "AB1 " has the status "AB1". An empty `wanted` would match
  // every text and is therefore refused.
  return !wanted.empty() && status.substr(0, wanted.size()) == wanted;
}

// A stored text as it can be shown: bytes outside blank to tilde as "?".
std::string Shown(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c < ' ' || c > '~') c = '?';
  return out;
}

// Whether open file `number` ends in part of a record.
bool EndsInPartRecord(DataStore& store, int number, Place place) {
  int64_t length = 0;
  if (!store.Run(place, [&] { length = store.pc().files().Lof(number); })) return false;
  const int record = store.pc().files().record_length(number);
  // A file of 300 bytes with records of 128 leaves 44 over, a part record. The first test keeps a
  // record length of 0 out of the division.
  return record > 0 && length % record != 0;
}

void ReadCharacteristics(DataStore& store, ProductStatus& p) {
  const int n = p.record.characteristic_count;
  if (!store.Exists(CharacteristicFileName(store.volume(), p.number))) {
    p.characteristic_file_missing = true;
    return;
  }
  store.OpenCharacteristics(p.number);
  const int records = store.CountCharacteristics(Place::kStatusCountCharacteristics);
  // An entry is made for each characteristic the product names, even past the file's end: with 3
  // named and 2 records, the third has `has_record` false. If the file is missing the list stays
  // empty, and the study is read without figures.
  for (int k = 1; k <= n; ++k) {
    CharacteristicStatus c;
    c.number = k;
    c.has_record = k <= records;
    if (c.has_record) c.record = store.CharacteristicAt(k);
    p.characteristics.push_back(c);
  }
  store.Close(kCharacteristicFile);
}

void ReadLatestStudy(DataStore& store, ProductStatus& p) {
  const ProductRecord& r = p.record;
  const int n = r.characteristic_count;
  StudyStatus& s = p.study;
  s.number = store.LatestStudyNotDeleted(p.number, r.study_count, n);
  // Study number 0 means there is no study to show. This return and the next come before the
  // sample file is opened, so they leave nothing to close.
  if (s.number == 0) return;
  if (!store.Exists(SampleFileName(store.volume(), p.number, s.number))) {
    s.file_missing = true;
    return;
  }
  store.OpenSamples(p.number, s.number, n);
  s.part_record = EndsInPartRecord(store, kSampleFile, Place::kStatusCountSamples);
  const StudyRange range = store.ReadDefaultRange(r.rollover_point);
  s.sample_count = range.sample_count;
  s.range = range.range;
  // Sample 1 is read only when the study has samples; otherwise both dates keep their initial
  // values.
  if (s.sample_count > 0) {
    s.first_date = store.ReadSample(1).date;
    s.last_date = range.end_date;
  }
  // The data manager shows deleted samples unless the product's display says "F"; the
  // figures do not depend on it, but the samples are taken as a report takes them.
  const bool deleted_shown = r.deleted_display != "F";
  const SigmaBasis basis = SigmaBasisOf(r.sigma_basis.empty() ? 'A' : r.sigma_basis[0]);
  for (CharacteristicStatus& c : p.characteristics) {
    if (!c.has_record) continue;
    const std::vector<RetrievedSample> samples =
        store.RetrieveCharacteristic(s.range, c.number, r.readings_per_sample, deleted_shown);
    c.figures = FiguresOf(samples, r.readings_per_sample, c.record, basis);
  }
  store.Close(kSampleFile);
}

}  // namespace

// Names the place under which the store runs each kind of operation for this report. Study header,
// sample and marker reads share one place.
StorePlaces StatusPlaces() {
  StorePlaces p;
  p.open_library = Place::kStatusOpenLibrary;
  p.read_product = Place::kStatusReadProduct;
  p.count_products = Place::kStatusCountProducts;
  p.open_characteristics = Place::kStatusOpenCharacteristicFile;
  p.read_characteristic = Place::kStatusReadCharacteristic;
  p.open_samples = Place::kStatusOpenSampleFile;
  p.read_study_header = Place::kStatusReadSample;
  p.read_sample = Place::kStatusReadSample;
  p.count_samples = Place::kStatusCountSamples;
  p.read_marker = Place::kStatusReadSample;
  p.read_volume_label = Place::kStatusReadVolumeLabel;
  return p;
}

VolumeStatus GatherVolumeStatus(DataStore& store) {
  VolumeStatus v;
  v.volume = store.volume();
  v.label = store.ReadVolumeLabel(v.volume.letter);
  if (!store.Exists(LibraryFileName(v.volume))) {
    v.library_missing = true;
    return v;
  }
  store.OpenLibrary();
  const int count = store.CountProducts();
  // The check asks for the length of an open file, so it has to come before the library is closed.
  v.library_part_record = EndsInPartRecord(store, kLibraryFile, Place::kStatusCountProducts);
  std::vector<ProductRecord> records;
  for (int number = 1; number <= count; ++number) records.push_back(store.ProductAt(number));
  store.Close(kLibraryFile);

  for (int number = 1; number <= count; ++number) {
    ProductStatus p;
    p.number = number;
    p.record = records[static_cast<size_t>(number) - 1];
    const int n = p.record.characteristic_count;
    // Deletion is tested first, since a deleted status that does not begin with the family code
    // would otherwise count as damage.
    if (HasStatus(p.record.status, kDeletedProductStatus)) {
      p.state = ProductState::kDeleted;
    } else if (!HasStatus(p.record.status, v.volume.family_code)) {
      p.state = ProductState::kDamaged;
      p.damage = "STATUS \"" + Shown(p.record.status) + "\"";
    } else if (n < 1 || n > kMaxCharacteristics) {
      p.state = ProductState::kDamaged;
      p.damage = std::to_string(n) + " CHARACTERISTICS";
    }
    // Files are opened only for products that passed the checks above, so the characteristic count
    // used in the loops lies between 1 and kMaxCharacteristics.
    if (p.state == ProductState::kInUse) {
      ReadCharacteristics(store, p);
      ReadLatestStudy(store, p);
    }
    v.products.push_back(std::move(p));
  }
  store.CloseAll();
  return v;
}

}  // namespace spc
