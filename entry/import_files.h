// The files of an import: the CSV read a block at a time, and the study's new sample and
// corrective action files written whole beside the old ones and put in their place as a purge
// puts its own (store/purge_files.h), under the same names "Ixx-" and "IxxX-". So an import
// stopped at any moment leaves the study as it was or with every sample of the file, and
// what it left is settled the next time the study is opened, by the one routine that
// settles a purge (SettleInterruptedPurge).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/trap.h"
#include "store/data_store.h"
#include "store/places.h"

namespace spc {

// Bytes of the CSV read at a time.
inline constexpr size_t kImportBlock = 64 * 1024;

// Gives the file `name` to `take` a block at a time in the order of the file, each read under
// the store's trap at `place`, until the file ends or take says stop (returns false). False
// when a failure the trap let go on stopped the reading.
bool ReadInBlocks(DataStore& store, const std::string& name, Place place,
                  const std::function<bool(std::string_view)>& take);

// The trap of an import: the program's own prompt and retry, but where the program would end,
// the import is given up instead (AbandonOperation), so that it can be undone and the user
// told so. Remembers the code of the last failure.
class ImportTrap : public ErrorTrap {
 public:
  explicit ImportTrap(ErrorTrap& program) : program_(program) {}
  TrapAction Handle(int place, int code) override;
  int last_code() const { return last_code_; }

 private:
  ErrorTrap& program_;
  int last_code_ = 0;
};

// The study an import adds to: `samples` samples of `characteristics` slots.
struct ImportStudy {
  int product = 0;
  int study = 0;
  int characteristics = 0;
  int samples = 0;
};

// Adds `records` (whole sample records, in order) after the study's samples:
//   1. "Ixx-" gets the header and the samples, record by record as the sample file holds them
//      (a header the file does not hold whole gets its blank user fields), then the records;
//   2. "IxxX-", when the study has a corrective action file, gets its bytes up to the last
//      sample's record, so that no code of an old record past it lands on a new sample;
//   3. each is written through to the disk and closed; then "Ixx-" is put in place of the
//      sample file, and "IxxX-" in place of the corrective action file.
// Whatever an earlier import or purge left is settled first. False when a failure the trap
// let go on stopped it; SettleInterruptedPurge then finishes or undoes what it left.
bool AppendSamplesSafely(DataStore& store, const ImportStudy& study, std::string_view records);

}  // namespace spc
