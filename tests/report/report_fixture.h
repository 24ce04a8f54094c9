// A shared block as the data manager hands it to the report program: product 3, study 12,
// characteristic 1 of 2, samples 1 to 8 flagged T T S T F T T T (one skipped, one deleted)
// with the moving ranges the data manager computes for them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "store/records.h"
#include "store/shared_block.h"
#include "tests/support/test_machine.h"
#include "tools/reference_block.h"

namespace spc::test {

struct ReferenceSample {
  const char* date;
  const char* time;
  const char* comment;
  const char* flag;
  float value;
};

// The readings and, worked by hand, the moving ranges: the deleted sample 5 gets the range
// to the row before it (|11.90 - 10.10| = 1.80); the valid samples the range to the valid
// sample before them, across the skipped and deleted ones.
inline constexpr ReferenceSample kReference[] = {
    {"06-01-1994", "08:15:00", "FIRST SHIFT", "T", 10.20f},
    {"06-02-1994", "09:30:00", "NEW GAUGE", "T", 10.50f},
    {"06-03-1994", "10:45:00", "MACHINE DOWN", "S", 0.0f},
    {"06-04-1994", "11:00:00", "", "T", 10.10f},
    {"06-05-1994", "12:10:00", "DROPPED PART", "F", 11.90f},
    {"06-06-1994", "13:20:00", "", "T", 10.40f},
    {"06-07-1994", "14:25:00", "TOOL CHANGE", "T", 10.00f},
    {"06-08-1994", "15:40:00", "", "T", 10.30f},
};
inline constexpr float kReferenceRanges[] = {0, 0.30f, 0, 0.40f, 1.80f, 0.30f, 0.40f, 0.30f};

inline std::string Pad(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// display_flags: the deleted samples display and the codes display. A first character "F"
// leaves the deleted sample out, as the data manager does when deleted samples are hidden.
inline SharedBlock ReportBlock(const std::string& display_flags = "T ") {
  SharedBlock b = ReferenceReportHeader();
  b.display_flags = display_flags;
  const bool hide_deleted = display_flags.substr(0, 1) == "F";
  int row = 0;
  int valid = 0;
  for (size_t k = 0; k < std::size(kReference); ++k) {
    const ReferenceSample& s = kReference[k];
    if (hide_deleted && std::string(s.flag) == "F") continue;
    ++row;
    b.sample_texts[row] = {s.date, s.time, Pad(s.comment, 20)};
    b.sample_flags[row] = s.flag;
    b.readings[row][1] = s.value;
    b.individual_values[row] = s.value;
    b.moving_ranges[row] = kReferenceRanges[k];
    if (std::string(s.flag) == "T") ++valid;
  }
  b.retrieved_count = static_cast<int16_t>(row);
  b.non_deleted_count = static_cast<int16_t>(valid);
  b.mean = 10.25f;
  b.average_moving_range = 0.34f;
  return b;
}

// A corrective action file of 45-byte records: codes[sample] = the code area of that
// sample's record (characteristic c in characters 4c - 3 to 4c).
inline std::string CorrectiveFile(const std::vector<std::string>& areas) {
  std::string file;
  for (const std::string& area : areas) file += "E" + Pad(area, 40) + "    ";
  return file;
}

// The sample file of the reference study: header and eight 100-byte records with the
// flags of characteristic 1 at offset 50.
inline std::string ReferenceSampleFile() {
  std::string file(100, ' ');
  for (const ReferenceSample& s : kReference) {
    std::string record(100, '\0');
    record.replace(0, 10, s.date);
    record[50] = s.flag[0];
    file += record;
  }
  return file;
}

inline constexpr char kCorrectivePath[] = "IRXDATA\\A\\IRXX-3.12";
inline constexpr char kSamplePath[] = "IRXDATA\\A\\IRX-3.12";

// The text of the printer's jobs, all of them one after another.
inline std::string PrintedBytes(const MemoryPrinter& printer) {
  std::string out;
  for (const MemoryPrinter::Job& job : printer.jobs()) out += job.bytes;
  return out;
}

}  // namespace spc::test
