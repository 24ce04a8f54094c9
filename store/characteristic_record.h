// The characteristic record: 100 bytes, record k of a product's characteristic file is its
// characteristic k, no header record. Reals are IEEE singles; the not-specified mark 5E-10
// (bytes 5F 70 09 30) stands for a value that is not specified.
#pragma once

#include <cstddef>
#include <string>

#include "store/records.h"

namespace spc {

inline constexpr size_t kCharNameOffset = 0;
inline constexpr size_t kCharNameWidth = 15;
inline constexpr size_t kCharUnitsOffset = 15;
inline constexpr size_t kCharUnitsWidth = 10;
inline constexpr size_t kSpecifiedValueOffset = 25;  // the mark for the one-sided types
inline constexpr size_t kUpperSlotOffset = 29;       // tolerance (+) or upper specification
inline constexpr size_t kLowerSlotOffset = 33;       // tolerance (-) or lower specification
inline constexpr size_t kDigitsLeftOffset = 37;      // int16
inline constexpr size_t kDigitsRightOffset = 39;     // int16
inline constexpr size_t kBaseValueOffset = 41;       // the mark while a setup equation is used
inline constexpr size_t kMultiplierOffset = 45;
inline constexpr size_t kLclXOffset = 49;  // the mark: limits are calculated
inline constexpr size_t kUclXOffset = 53;
inline constexpr size_t kUclROffset = 57;
inline constexpr size_t kReservedValue1Offset = 61;  // carried unchanged
inline constexpr size_t kReservedValue2Offset = 65;  // carried unchanged
// Offsets 69..72 are unused.
inline constexpr size_t kComPortOffset = 73;     // "1", "2" or blank
inline constexpr size_t kDeviceCodeOffset = 74;  // blank = none
inline constexpr size_t kEquationOffset = 75;    // setup equation, or device "D"'s slot
inline constexpr size_t kEquationWidth = 20;
// Offsets 95..99 are unused.

// Replaces every field of a 100-byte record buffer; the unused bytes are kept.
void EncodeCharacteristicRecord(std::string& record, const Characteristic& c);
// The fields of a 100-byte record, texts with their padding.
Characteristic DecodeCharacteristicRecord(const std::string& record);

}  // namespace spc
