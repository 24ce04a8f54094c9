// The shared block: the variables that travel from program to program of the package, in the
// order the outside programs match them by position. Its binary form is in
// docs/shared-block.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/display.h"
#include "store/records.h"

namespace spc {

inline constexpr int kMaxSamples = 100;  // rows 1..100 of the sample arrays; row 0 unused
inline constexpr int kMaxCharacteristics = 10;
inline constexpr size_t kSharedReservedBytes = 4004;

// Hand-off codes: why a program was started.
namespace handoff {
inline constexpr int16_t kOrdinary = 0;
inline constexpr int16_t kSamplesFirstCharacteristic = 1;
inline constexpr int16_t kSamplesMenu = 2;
inline constexpr int16_t kTranslation = 3;
inline constexpr int16_t kNextCharacteristic = 22;
inline constexpr int16_t kBatch = 200;
inline constexpr int16_t kReportEnhanced = 201;
inline constexpr int16_t kReportBatchChart = 210;
inline constexpr int16_t kZone = 400;
}  // namespace handoff

// Fixed-width texts hold exactly their width (blank-padded) once they have travelled.
struct SharedBlock {
  std::string volume_letter;          // 1
  int16_t product_number = 0;         // 2
  int16_t study_number = 0;           // 3
  std::string product_name;           // 4, 16 wide
  std::string product_id;             // 5, 8 wide
  std::string product_user_field1;    // 6, 10 wide: label of study field 1
  std::string study_user_field1;      // 7, 10 wide
  int16_t characteristic_number = 0;  // 8
  std::string product_user_field2;    // 9, 10 wide
  std::string product_user_field3;    // 10, 10 wide
  std::string study_user_field2;      // 11, 10 wide
  std::string study_user_field3;      // 12, 10 wide
  int16_t range_from = 0;             // 13
  int16_t range_to = 0;               // 14
  std::string range_start_date;       // 15
  std::string range_end_date;         // 16
  std::string report_type_code;       // 17
  int16_t characteristic_count = 0;   // 18
  int16_t product_count = 0;          // 19
  int16_t study_count = 0;            // 20
  std::string data_root;              // 21
  std::string display_type;           // 22
  std::string colour_set;             // 23
  std::string report_heading;         // 24
  int16_t handoff_code = 0;           // 25
  std::string family_code;            // 26
  std::array<std::array<std::string, 3>, kMaxSamples + 1>
      sample_texts{};  // 27: date, time, comment
  std::array<std::array<float, kMaxReadings + 1>, kMaxSamples + 1> readings{};  // 28
  std::array<std::string, kMaxSamples + 1> sample_flags{};                      // 29
  std::array<float, kMaxSamples + 1> individual_values{};                       // 30
  std::array<float, kMaxSamples + 1> moving_ranges{};                           // 31
  std::array<std::array<float, 5>, 6> chart_constants{};                        // 32
  std::string reserved = std::string(kSharedReservedBytes, '\0');               // 33
  std::string characteristic_name;                                              // 34, 15 wide
  std::string units;                                                            // 35, 10 wide
  float specified_value = 0;                                                    // 36
  float tolerance_plus = 0;         // 37: or upper specification
  float tolerance_minus = 0;        // 38: or lower specification
  int16_t digits_left = 0;          // 39
  int16_t digits_right = 0;         // 40
  float base_value = 0;             // 41
  float multiplier = 0;             // 42
  float lcl_x = 0;                  // 43
  float ucl_x = 0;                  // 44
  float ucl_r = 0;                  // 45
  float reserved_value1 = 0;        // 46
  float reserved_value2 = 0;        // 47
  std::string sigma_basis;          // 48
  std::string display_flags;        // 49
  int16_t rollover_point = 0;       // 50
  int16_t non_deleted_count = 0;    // 51
  int16_t retrieved_count = 0;      // 52
  int16_t readings_per_sample = 0;  // 53
  float mean = 0;                   // 54
  float average_moving_range = 0;   // 55
  int16_t histogram_cells = 0;      // 56
  // Declared after these by the report program only.
  int16_t plot_parameter1 = 0;  // 57
  int16_t plot_parameter2 = 0;  // 58
  std::string cell_setup_text;  // 59
  // Added after these: 1 when the range 13-16 was chosen by the user (or fixed by the
  // reporting path) rather than recomputed from the rollover point.
  int16_t range_chosen = 0;  // 60
  // Added after that: the reports printed so far by the batch under way, counted by the data
  // manager across the starts of the report program.
  int16_t batch_reports = 0;  // 61

  // The display type as the screens take it.
  DisplayType display() const { return DecodeDisplayType(display_type); }

  bool operator==(const SharedBlock&) const = default;
};

// The flag of row i of the sample arrays, and a flag written there as its letter.
SampleFlag RowFlag(const SharedBlock& b, int row);
void SetRowFlag(SharedBlock& b, int row, SampleFlag flag);

std::string EncodeSharedBlock(const SharedBlock& block);

// The block, or nothing with the reason in error: a wrong header, a truncated or oversized
// block, a text longer than the bytes left, or a count beyond its array.
std::optional<SharedBlock> DecodeSharedBlock(const std::string& bytes, std::string& error);
// The same into a block the caller has: every field is written when it succeeds; when it
// fails (false, the reason in error) the block holds what was read before the fault.
bool DecodeSharedBlock(const std::string& bytes, SharedBlock& block, std::string& error);

}  // namespace spc
