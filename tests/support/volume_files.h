// Writes a volume's files for tests, byte for byte through the record codecs: products with
// their characteristics, studies with samples, deleted studies and volume labels. Samples are
// written as short texts: "T 10.2" is a valid sample of reading 10.2; a sample of a product
// with several characteristics gives one such text each, separated by "|".
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "store/characteristic_record.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "store/records.h"
#include "store/sample_file.h"
#include "store/volume_labels.h"

namespace spc::test {

// A bilateral characteristic: value +/- tolerance, shown with `right` decimals.
inline Characteristic BilateralCharacteristic(const std::string& name, float value, float tolerance,
                                              int left = 3, int right = 2) {
  Characteristic c;
  c.name = name;
  c.units = "MM";
  c.specified_value = value;
  c.tolerance_plus = tolerance;
  c.tolerance_minus = tolerance;
  c.digits_left = static_cast<int16_t>(left);
  c.digits_right = static_cast<int16_t>(right);
  c.multiplier = 1;
  return c;
}

struct NewProduct {
  std::string name = "WIDGET";
  std::string id = "W-1";
  std::vector<Characteristic> characteristics;
  int16_t rollover_point = 25;
  std::string deleted_display = "T";
  std::string sigma_basis = "A";
  int16_t readings_per_sample = 1;
  std::string status;  // the family code unless given
};

class VolumeFiles {
 public:
  explicit VolumeFiles(DosFiles& files, std::string letter = "A", std::string root = "")
      : files_(files), volume_{std::move(root), "IRX", std::move(letter)} {
    MakeDir(FamilyDirName(volume_));
    MakeDir(VolumeDirName(volume_));
  }
  const Volume& volume() const { return volume_; }

  // Appends a product to the library and writes its characteristic file; its number.
  int AddProduct(const NewProduct& design) {
    ProductRecord p;
    p.status = design.status.empty() ? volume_.family_code : design.status;
    p.name = design.name;
    p.id = design.id;
    p.characteristic_count = static_cast<int16_t>(design.characteristics.size());
    p.readings_per_sample = design.readings_per_sample;
    p.sigma_basis = design.sigma_basis;
    p.deleted_display = design.deleted_display;
    p.rollover_point = design.rollover_point;
    p.corrective_display = " ";
    p.reserved = " ";
    std::string record(kProductRecordLength, '\0');
    EncodeProductRecord(record, p);
    library_ += record;
    files_.WriteFile(LibraryFileName(volume_), library_);
    const int product = static_cast<int>(library_.size() / kProductRecordLength);
    std::string chars;
    for (const Characteristic& c : design.characteristics) {
      std::string r(kCharacteristicRecordLength, '\0');
      EncodeCharacteristicRecord(r, c);
      chars += r;
    }
    files_.WriteFile(CharacteristicFileName(volume_, product), chars);
    characteristics_.resize(static_cast<size_t>(product) + 1);
    characteristics_[static_cast<size_t>(product)] =
        static_cast<int>(design.characteristics.size());
    studies_.resize(static_cast<size_t>(product) + 1, 0);
    return product;
  }

  // Writes study `study` of `product` with these samples (dates 01-01-1994 on unless a
  // sample's text starts with a date and a blank) and raises the product's study count.
  void AddStudy(int product, int study, const std::vector<std::string>& samples) {
    const int n = characteristics_[static_cast<size_t>(product)];
    const size_t length = static_cast<size_t>(SampleRecordLength(n));
    std::string file(length, ' ');
    int k = 0;
    for (const std::string& text : samples) {
      ++k;
      std::string record(length, '\0');
      SampleRecord r;
      r.date = DateOf(k);
      r.time = "08:00";
      std::string rest = text;
      if (rest.size() > 10 && rest[2] == '-' && rest[5] == '-') {
        r.date = rest.substr(0, 10);
        rest = rest.substr(11);
      }
      std::stringstream parts(rest);
      std::string part;
      while (std::getline(parts, part, '|')) {
        std::stringstream in(part);
        char flag = 'T';
        float value = 0;
        in >> flag >> value;
        SampleSlot slot;
        slot.flag = DecodeSampleFlag(flag);
        slot.readings[0] = value;
        std::string bytes = EncodeSlot(slot);
        bytes[kSlotFlagOffset] = flag;  // any byte, as a damaged file may hold
        r.slots.push_back(bytes);
      }
      EncodeSampleRecord(record, r);
      file += record;
    }
    files_.WriteFile(SampleFileName(volume_, product, study), file);
    RaiseStudyCount(product, study);
  }

  // A deleted study: a header and record 2 dated "DLT".
  void AddDeletedStudy(int product, int study) {
    const int n = characteristics_[static_cast<size_t>(product)];
    const size_t length = static_cast<size_t>(SampleRecordLength(n));
    std::string file(length, ' ');
    std::string marker(length, ' ');
    marker.replace(0, 3, "DLT");
    files_.WriteFile(SampleFileName(volume_, product, study), file + marker);
    RaiseStudyCount(product, study);
  }

  // The label of a volume in VOL-LBL (the file made with ten blank labels first).
  void SetLabel(const std::string& letter, const std::string& label) {
    const std::string name = VolumeLabelFileName(volume_);
    std::string labels = files_.Exists(name) ? files_.ReadFile(name) : "";
    if (labels.empty()) labels = std::string(20 * kVolumeCount, ' ');
    std::string text = label;
    text.resize(20, ' ');
    labels.replace(static_cast<size_t>(VolumeLabelRecord(letter) - 1) * 20, 20, text);
    files_.WriteFile(name, labels);
  }

  // The library's bytes as written so far (for damaging them by hand).
  const std::string& library() const { return library_; }
  void WriteLibrary(const std::string& bytes) {
    library_ = bytes;
    files_.WriteFile(LibraryFileName(volume_), bytes);
  }

  static std::string DateOf(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-1994", (k - 1) / 28 % 12 + 1, (k - 1) % 28 + 1);
    return text;
  }

 private:
  void MakeDir(const std::string& name) {
    if (!files_.Exists(name)) files_.MakeDir(name);
  }
  void RaiseStudyCount(int product, int study) {
    int& count = studies_[static_cast<size_t>(product)];
    if (study <= count) return;
    count = study;
    std::string record = library_.substr(static_cast<size_t>(product - 1) * kProductRecordLength,
                                         kProductRecordLength);
    ProductRecord p = DecodeProductRecord(record);
    p.study_count = static_cast<int16_t>(study);
    EncodeProductRecord(record, p);
    library_.replace(static_cast<size_t>(product - 1) * kProductRecordLength, kProductRecordLength,
                     record);
    files_.WriteFile(LibraryFileName(volume_), library_);
  }

  DosFiles& files_;
  Volume volume_;
  std::string library_;
  std::vector<int> characteristics_{0};
  std::vector<int> studies_{0};
};

}  // namespace spc::test
