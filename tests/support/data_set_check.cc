/*
 * Walks the product library record by record and reports, for products in use, characteristic and
 * sample files that are missing or too short for the counts in the record.
 */
#include "tests/support/data_set_check.h"

#include "store/file_names.h"
#include "store/product_record.h"

namespace spc::test {
namespace {

// A missing file counts as -1 bytes, below even the 0 bytes that a product without characteristics
// needs, so absence is reported too.
int64_t SizeOf(DosFiles& files, const std::string& name) {
  if (!files.Exists(name)) return -1;
  return static_cast<int64_t>(files.ReadFile(name).size());
}

}  // namespace

std::vector<std::string> DataSetProblems(DosFiles& files, const SharedBlock& names) {
  std::vector<std::string> problems;
  const std::string library_name = LibraryFileName(VolumeOf(names));
  if (!files.Exists(library_name)) return problems;
  const std::string library = files.ReadFile(library_name);
  if (library.size() % 100 != 0)
    problems.push_back("library of " + std::to_string(library.size()) + " bytes: a half record");
  // Whole records only: a library of 250 bytes yields products 1 and 2, and its last 50 bytes are
  // reported above.
  for (size_t r = 0; r + 100 <= library.size(); r += 100) {
    const int product = static_cast<int>(r / 100) + 1;
    ProductRecord p = DecodeProductRecord(library.substr(r, 100));
    // A status other than the family code means the product is not in use, so its files may be
    // absent.
    if (p.status != names.family_code) continue;
    const std::string what = "product " + std::to_string(product);
    const int64_t chars = SizeOf(files, CharacteristicFileName(VolumeOf(names), product));
    if (chars < 100LL * p.characteristic_count)
      problems.push_back(what + " in use: characteristic file of " + std::to_string(chars) +
                         " bytes for " + std::to_string(p.characteristic_count));
    for (int study = 1; study <= p.study_count; ++study) {
      const int64_t samples = SizeOf(files, SampleFileName(VolumeOf(names), product, study));
      if (samples < SampleRecordLength(p.characteristic_count))
        problems.push_back(what + " study " + std::to_string(study) + ": sample file of " +
                           std::to_string(samples) + " bytes");
    }
  }
  return problems;
}

}  // namespace spc::test
