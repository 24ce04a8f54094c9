// The product library record: 100 bytes, record n is product n, no header record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace spc {

inline constexpr size_t kProductStatusOffset = 0;
inline constexpr size_t kProductStatusWidth = 3;
inline constexpr size_t kProductNameOffset = 3;
inline constexpr size_t kProductNameWidth = 16;
inline constexpr size_t kProductIdOffset = 19;
inline constexpr size_t kProductIdWidth = 8;
inline constexpr size_t kUserField1LabelOffset = 27;
inline constexpr size_t kUserField2LabelOffset = 37;
inline constexpr size_t kUserField3LabelOffset = 47;
inline constexpr size_t kUserFieldLabelWidth = 10;
inline constexpr size_t kCharacteristicCountOffset = 57;  // int16
inline constexpr size_t kReadingsPerSampleOffset = 59;    // int16
inline constexpr size_t kStudyCountOffset = 61;           // int16
inline constexpr size_t kSigmaBasisOffset = 63;           // "A" actual, "E" estimated
inline constexpr size_t kDeletedDisplayOffset = 64;       // "T" shown, "F" not shown
inline constexpr size_t kRolloverPointOffset = 65;        // int16
inline constexpr size_t kCorrectiveDisplayOffset = 67;    // " " shown, "N" not shown
inline constexpr size_t kProductReservedOffset = 68;      // carried unchanged
// Offsets 69..99 are never interpreted; a rewrite keeps them.
inline constexpr size_t kProductKnownBytes = 69;

// Status of a product in use is the family code; a deleted product's record is free.
inline constexpr std::string_view kDeletedProductStatus = "DLT";

struct ProductRecord {
  std::string status;                      // 3
  std::string name;                        // 16
  std::string id;                          // 8
  std::array<std::string, 3> user_labels;  // 10 each
  int16_t characteristic_count = 0;
  int16_t readings_per_sample = 0;
  int16_t study_count = 0;
  std::string sigma_basis;      // 1
  std::string deleted_display;  // 1
  int16_t rollover_point = 0;
  std::string corrective_display;  // 1
  std::string reserved;            // 1
};

// Replaces the known fields (offsets 0..68) of a record buffer of 100 bytes; texts are cut
// or blank-padded to their widths, the bytes from 69 on are kept.
void EncodeProductRecord(std::string& record, const ProductRecord& product);
// The fields of a 100-byte record, texts with their padding.
ProductRecord DecodeProductRecord(const std::string& record);

}  // namespace spc
