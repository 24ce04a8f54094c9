/*
 * Gathers what the charts are drawn from. ReadStudyCharts has ReadProduct check the product
 * record, then loads the characteristic records, settles the study number, opens that study's
 * samples and retrieves them for each characteristic. The order matters: the characteristic count
 * from the product record sizes the later reads, and the sample file is chosen by the study
 * number. A recognised failure comes back as text in `problem` with the rest only partly filled,
 * so callers test it first.
 */
#include "zone/zone_data.h"

#include "store/file_names.h"
#include "store/places.h"
#include "store/sample_file.h"

namespace spc {
namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns "" when the record is usable, otherwise the message to show. `record` is assigned only
// for a number within the library's count, and the library is closed before the checks, so no
// return after that leaves it open.
std::string ReadProduct(DataStore& store, int number, ProductRecord& record) {
  const std::string of = "PRODUCT " + std::to_string(number);
  if (!store.Exists(LibraryFileName(store.volume()))) return "THE VOLUME HAS NO PRODUCT LIBRARY.";
  store.OpenLibrary();
  const int count = store.CountProducts();
  if (number >= 1 && number <= count) record = store.ProductAt(number);
  store.Close(kLibraryFile);
  if (number < 1 || number > count) return of + " IS NOT IN THE PRODUCT LIBRARY.";
  const std::string& family = store.volume().family_code;
  // Tested ahead of the family code, since a status starting with the deletion mark could
  // otherwise be reported as damaged.
  if (record.status.substr(0, kDeletedProductStatus.size()) == kDeletedProductStatus)
    return of + " IS DELETED.";
  // An empty family code needs its own test: a prefix of length zero would match whatever status
  // the record holds.
  if (family.empty() || record.status.substr(0, family.size()) != family)
    return "THE RECORD OF " + of + " IS DAMAGED.";
  const int n = record.characteristic_count;
  if (n < 1 || n > kMaxCharacteristics)
    return "THE RECORD OF " + of + " IS DAMAGED: IT NAMES " + std::to_string(n) +
           " CHARACTERISTICS.";
  return "";
}

}  // namespace

StorePlaces ZonePlaces() {
  StorePlaces p;
  p.open_library = Place::kZoneOpenLibrary;
  p.read_product = Place::kZoneReadProduct;
  p.count_products = Place::kZoneCountProducts;
  p.open_characteristics = Place::kZoneOpenCharacteristicFile;
  p.read_characteristic = Place::kZoneReadCharacteristic;
  p.open_samples = Place::kZoneOpenSampleFile;
  p.read_study_header = Place::kZoneReadSample;
  p.read_sample = Place::kZoneReadSample;
  p.count_samples = Place::kZoneCountSamples;
  p.read_marker = Place::kZoneReadSample;
  p.read_volume_label = Place::kZoneReadVolumeLabel;
  return p;
}

StudyCharts ReadStudyCharts(DataStore& store, int product, int study) {
  StudyCharts c;
  c.problem = ReadProduct(store, product, c.product);
  if (!c.problem.empty()) return c;
  const ProductRecord& p = c.product;
  const int n = p.characteristic_count;

  const std::string chars = CharacteristicFileName(store.volume(), product);
  if (!store.Exists(chars)) {
    c.problem = "THE CHARACTERISTIC FILE " + BaseName(chars) + " IS MISSING.";
    return c;
  }
  store.OpenCharacteristics(product);
  const int records = store.CountCharacteristics(Place::kZoneCountCharacteristics);
  for (int k = 1; k <= n; ++k) {
    ChartData d;
    d.number = k;
    // With 5 characteristics but 3 records, numbers 4 and 5 still get an entry, without a record,
    // so that number k stays at index k - 1.
    d.has_record = k <= records;
    if (d.has_record) d.record = store.CharacteristicAt(k);
    c.characteristics.push_back(d);
  }
  store.Close(kCharacteristicFile);

  if (study == kLatestStudy) {
    c.study = store.LatestStudyNotDeleted(product, p.study_count, n);
    if (c.study == 0) {
      c.problem = p.study_count == 0 ? "THE PRODUCT HAS NO STUDY."
                                     : "EVERY STUDY OF THE PRODUCT IS DELETED.";
      store.CloseAll();
      return c;
    }
  } else {
    c.study = study;
  }
  const std::string samples = SampleFileName(store.volume(), product, c.study);
  if (!store.Exists(samples)) {
    c.problem = "THE SAMPLE FILE " + BaseName(samples) + " IS MISSING.";
    return c;
  }
  store.OpenSamples(product, c.study, n);
  if (store.IsDeletedStudy()) {
    c.problem = "STUDY " + std::to_string(c.study) + " IS DELETED.";
    store.CloseAll();
    return c;
  }
  // Read once and used for every characteristic, so the charts cover the same stretch of the
  // study.
  c.range = store.ReadDefaultRange(p.rollover_point);
  if (c.range.sample_count == 0) {
    c.problem = "STUDY " + std::to_string(c.study) + " HAS NO SAMPLES.";
    store.CloseAll();
    return c;
  }
  // Only an exact "F" hides deleted samples; a blank field shows them.
  const bool deleted_shown = p.deleted_display != "F";
  const SigmaBasis basis = SigmaBasisOf(p.sigma_basis.empty() ? 'A' : p.sigma_basis[0]);
  for (ChartData& d : c.characteristics) {
    // Such an entry keeps empty samples and default figures.
    if (!d.has_record) continue;
    d.samples =
        store.RetrieveCharacteristic(c.range.range, d.number, p.readings_per_sample, deleted_shown);
    d.figures = FiguresOf(d.samples, p.readings_per_sample, d.record, basis);
  }
  store.CloseAll();
  return c;
}

}  // namespace spc
