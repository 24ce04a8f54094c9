/*
 * Turns a volume's three strings into file paths, and a byte length into a record count. Longer
 * names extend shorter ones, from family directory to volume directory to file, so a change to one
 * reaches those built on it.
 */
#include "store/file_names.h"

#include "basic/number_text.h"
#include "basic/rounding.h"

namespace spc {

int64_t RecordCount(int64_t bytes, int record_length) {
  if (record_length <= 0) return 0;
  // 250 bytes of 100-byte records give 2.5, hence 2; 350 give 3.5, hence 4.
  return RoundHalfEven(static_cast<double>(bytes) / record_length);
}

Volume VolumeOf(const SharedBlock& b) {
  return Volume{b.data_root, b.family_code, b.volume_letter};
}

std::string FamilyDirName(const Volume& v) {
  return v.data_root + v.family_code + "DATA";
}

std::string VolumeDirName(const Volume& v) {
  return FamilyDirName(v) + "\\" + v.letter;
}

std::string LibraryFileName(const Volume& v) {
  return FamilyDirName(v) + "\\" + v.family_code + "-LIB." + v.letter;
}

std::string VolumeLabelFileName(const Volume& v) {
  return FamilyDirName(v) + "\\VOL-LBL";
}

std::string CharacteristicFileName(const Volume& v, int product) {
  return VolumeDirName(v) + "\\" + v.family_code + "-" + NumText(product);
}

std::string SampleFileName(const Volume& v, int product, int study) {
  return CharacteristicFileName(v, product) + "." + NumText(study);
}

std::string CorrectiveActionFileName(const Volume& v, int product, int study) {
  // The X keeps this name apart from the sample file of the same product and study.
  return VolumeDirName(v) + "\\" + v.family_code + "X-" + NumText(product) + "." + NumText(study);
}

std::string VolumeFileName(const Volume& v, const std::string& name) {
  return VolumeDirName(v) + "\\" + name;
}

}  // namespace spc
