// Every data file and directory name of the package, built from the data root, the family
// code and the volume letter of a volume. Numbers are written with NumText.
#pragma once

#include <cstdint>
#include <string>

#include "store/shared_block.h"

namespace spc {

// Where a volume's files live: the data root and family code of the system parameters, and
// the volume letter.
struct Volume {
  std::string data_root;
  std::string family_code;
  std::string letter;
};
// The volume the shared block names.
Volume VolumeOf(const SharedBlock& b);

inline constexpr int kProductRecordLength = 100;
inline constexpr int kCharacteristicRecordLength = 100;
inline constexpr int kVolumeLabelRecordLength = 20;
inline constexpr int kCorrectiveRecordLength = 45;

// root + fam + "DATA"
std::string FamilyDirName(const Volume& v);
// root + fam + "DATA\" + V
std::string VolumeDirName(const Volume& v);
// root + fam + "DATA\" + fam + "-LIB." + V
std::string LibraryFileName(const Volume& v);
// root + fam + "DATA\VOL-LBL"
std::string VolumeLabelFileName(const Volume& v);
// root + fam + "DATA\" + V + "\" + fam + "-" + p
std::string CharacteristicFileName(const Volume& v, int product);
// root + fam + "DATA\" + V + "\" + fam + "-" + p + "." + s
std::string SampleFileName(const Volume& v, int product, int study);
// root + fam + "DATA\" + V + "\" + fam + "X-" + p + "." + s
std::string CorrectiveActionFileName(const Volume& v, int product, int study);
// A file of the volume directory by its plain name (the purge's TMP-DATA.1 and the like).
std::string VolumeFileName(const Volume& v, const std::string& name);

// Records in a file of `bytes` bytes of `record_length`-byte records, as the package has
// always counted them: the quotient rounded to the nearest, halves to even.
int64_t RecordCount(int64_t bytes, int record_length);

// Sample record length: 25 per characteristic plus 50.
inline int SampleRecordLength(int characteristics) {
  return 25 * characteristics + 50;
}

}  // namespace spc
