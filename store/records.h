// The values of the records as the programs hold them: the fields of the product and
// characteristic records, and the typed values decoded from record bytes. Layouts and coding
// are in product_record.h, characteristic_record.h and sample_file.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace spc {

// Readings a sample slot holds for one characteristic.
inline constexpr int kMaxReadings = 6;

// The not-specified mark: 5E-10 as a single (bytes 5F 70 09 30).
inline constexpr float kNotSpecified = 5e-10f;

// A characteristic's flag in a sample: stored as "T", "S" or "F" in a sample slot and in
// the rows of the shared block. Any other byte counts as deleted, as the data manager's
// statistics have always counted it.
enum class SampleFlag : char { kValid = 'T', kSkipped = 'S', kDeleted = 'F' };

constexpr SampleFlag DecodeSampleFlag(char byte) {
  return byte == 'T' ? SampleFlag::kValid
                     : (byte == 'S' ? SampleFlag::kSkipped : SampleFlag::kDeleted);
}
// A flag text: its first character; an empty text is no valid sample.
constexpr SampleFlag DecodeSampleFlag(std::string_view text) {
  return text.empty() ? SampleFlag::kDeleted : DecodeSampleFlag(text[0]);
}
constexpr char SampleFlagByte(SampleFlag flag) {
  return static_cast<char>(flag);
}

// How a characteristic's tolerance is given; not stored, but read from which fields hold the
// not-specified mark.
enum class Tolerancing {
  kBilateral = 1,  // specified value with tolerance (+) and (-)
  kUpperOnly = 2,  // an upper specification limit alone (the lower slot holds the mark)
  kLowerOnly = 3,  // a lower specification limit alone
};

constexpr Tolerancing TolerancingOf(float specified_value, float lower_slot) {
  if (specified_value != kNotSpecified) return Tolerancing::kBilateral;
  return lower_slot == kNotSpecified ? Tolerancing::kUpperOnly : Tolerancing::kLowerOnly;
}

// The limits of a bilateral tolerance: the specified value plus tolerance (+), and minus the
// size of tolerance (-) whatever sign that was typed with. Summed in double and kept as
// singles, so that a reading typed as a limit lies on it. A tolerance (+) typed with the
// wrong sign can put the upper limit below the lower one.
struct BilateralLimits {
  float lower = 0;
  float upper = 0;
  bool Crossed() const { return upper < lower; }
};
inline BilateralLimits BilateralLimitsOf(float specified_value, float tolerance_plus,
                                         float tolerance_minus) {
  const double minus = tolerance_minus < 0 ? -static_cast<double>(tolerance_minus)
                                           : static_cast<double>(tolerance_minus);
  return {static_cast<float>(specified_value - minus),
          static_cast<float>(static_cast<double>(specified_value) + tolerance_plus)};
}

// One sample of one characteristic as a report takes it from a study.
struct RetrievedSample {
  int sample = 0;  // its number in the study
  std::string date;
  std::string time;
  std::string comment;
  SampleFlag flag = SampleFlag::kDeleted;
  std::array<float, kMaxReadings> readings{};  // readings 1..6 at [0..5]
};

struct Characteristic {
  std::string name;           // 15
  std::string units;          // 10
  float specified_value = 0;  // bilateral; the mark for one-sided types
  float tolerance_plus = 0;   // bilateral +, or the upper specification
  float tolerance_minus = 0;  // bilateral -, or the lower specification
  int16_t digits_left = 0;
  int16_t digits_right = 0;
  float base_value = 0;  // the mark when a setup equation is in use
  float multiplier = 0;
  float lcl_x = kNotSpecified;  // the mark: limits are calculated
  float ucl_x = 0;
  float ucl_r = 0;
  float reserved_value1 = 0;  // offsets 61 and 65, carried unchanged
  float reserved_value2 = 0;
  std::string com_port;     // 1: "1", "2" or blank
  std::string device_code;  // 1: blank = none
  std::string equation;     // 20: setup equation, or the slot number for device "D"

  Tolerancing tolerancing() const { return TolerancingOf(specified_value, tolerance_minus); }
};

}  // namespace spc
