// The fields of the product and characteristic records as the program holds them.
// Layouts and coding are in product_record.h and characteristic_record.h.
#pragma once

#include <cstdint>
#include <string>

namespace spc {

// The not-specified mark: 5E-10 as a single (bytes 5F 70 09 30).
inline constexpr float kNotSpecified = 5e-10f;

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
};

}  // namespace spc
