// PK-ENT, the sample data entry program of the package: started by the data manager with the
// shared block, it lists the samples of the current study, lets the user add and edit samples
// (date, time, comment, each characteristic's flag, readings and two corrective action codes)
// and imports samples from a CSV file (docs/sample-csv.md). It hands the block back to the
// data manager with hand-off code 2, or 1 when no characteristic was current.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"
#include "store/records.h"
#include "store/shared_block.h"

namespace spc {

void PkEntMain(Pc& pc);

// A reading typed or imported for a characteristic of `left` digits left and `right` digits
// right of the point: an optional sign, at most `left` digits (leading zeros not counted),
// and, after an optional point, at most `right` digits; nothing else, blanks around it
// ignored. The value is rounded to `right` places. Nothing for any other text.
std::optional<float> CheckedReading(std::string_view text, int left, int right);

// A sample time: empty, or hours 0-23 and minutes 00-59 as h:mm or hh:mm, given as hh:mm
// (empty stays empty). Nothing for any other text.
std::optional<std::string> CheckedTime(std::string_view text);

// One sample of an import, ready to be written with flag "T" for every characteristic.
struct ImportedSample {
  std::string date;  // mm-dd-yyyy
  std::string time;
  std::string comment;                                    // upper case, at most 20 characters
  std::vector<std::array<float, kMaxReadings>> readings;  // per characteristic, 1..R used
};

// The whole CSV checked: either every sample (bad_line 0), or the first bad line's number
// (counted from 1, the header line included) with what is wrong with it.
struct ImportCheck {
  std::vector<ImportedSample> samples;
  int bad_line = 0;
  std::string error;  // at most 30 characters, for the instruction panel
};

// Checks a CSV text for a product with these characteristics and readings per sample: one
// sample a line (date, time, comment, then readings 1..R of characteristic 1, of 2, ...), an
// optional first line whose first field is "DATE", fields in double quotes where they hold a
// comma, lines ended by LF or CR LF, blank lines at the end ignored.
ImportCheck CheckSampleCsv(std::string_view text, const std::vector<Characteristic>& chars,
                           int readings);

// The fields of one CSV line: separated by commas; a field in double quotes may hold commas
// and doubled quotes. Nothing when a quoted field is not closed.
std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line);

}  // namespace spc
