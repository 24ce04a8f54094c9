// The CSV form of samples that PK-ENT imports (docs/sample-csv.md), and the checks of a sample's
// time and readings that the sample form shares with it. A file is checked as a stream, a
// block at a time, so that a file of any size is refused or taken in bounded memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"
#include "store/shared_block.h"

namespace spc {

// A reading typed or imported for a characteristic of `left` digits left and `right` digits
// right of the point: an optional sign, at most `left` digits (leading zeros not counted),
// and, after an optional point, at most `right` digits; nothing else, blanks around it
// ignored. The value is rounded to `right` places. Nothing for any other text.
std::optional<float> CheckedReading(std::string_view text, int left, int right);

// A sample time: empty, or hours 0-23 and minutes 00-59 as h:mm or hh:mm, given as hh:mm
// (empty stays empty). Nothing for any other text.
std::optional<std::string> CheckedTime(std::string_view text);

// One sample of an import, ready to be written.
struct ImportedSample {
  std::string date;  // mm-dd-yyyy
  std::string time;
  std::string comment;                                    // upper case, at most 20 characters
  std::vector<SampleFlag> flags;                          // per characteristic
  std::vector<std::array<float, kMaxReadings>> readings;  // per characteristic, 1..R used
};

// A field longer than this, blanks around it not counted, is no date, time, comment or
// reading: the check keeps no more of it.
inline constexpr size_t kMaxCsvField = 1024;

class CsvLines;  // the lines and fields of a file as its bytes come

// What the check of a whole file found: the first bad line's number (counted from 1, the
// heading included) with what is wrong with it, or the file refused as a whole (bad_line 0
// with an error), or every line good (error empty).
struct CsvVerdict {
  int64_t samples = 0;  // the good lines' samples, up to the first bad line
  int64_t bad_line = 0;
  std::string error;
};

// Checks a CSV file for a product with these characteristics and readings per sample, fed
// piece by piece in the order of the file, in either of two forms told by the first line that
// is no note (a note: a line at the start whose first field begins with "#"):
// - the plain form: an optional heading whose first field is "DATE", then one sample a line:
//   date, time, comment, readings 1..R of characteristic 1, of 2, ...; every sample valid;
// - the export form PK-BASE writes (store/sample_export.h): a heading that names every column
//   as the export does for this product, then one sample a line: its number (not read), date,
//   time, comment, and for each characteristic its flag, readings 1..R (empty for a sample
//   that is not valid: 0) and moving range (not read).
// Dates as mm-dd-yyyy (NormaliseDate) or yyyy-mm-dd; fields in double quotes where they hold
// a comma (blanks inside the quotes count), lines ended by LF or CR LF, blank lines at the end
// ignored, a UTF-8 byte order mark at the start passed over. Each good line's sample goes to
// `take` as it is checked; nothing after the first bad line does.
class SampleCsvChecker {
 public:
  using Take = std::function<void(const ImportedSample&)>;
  SampleCsvChecker(const std::vector<Characteristic>& chars, int readings, Take take);
  ~SampleCsvChecker();
  SampleCsvChecker(const SampleCsvChecker&) = delete;
  SampleCsvChecker& operator=(const SampleCsvChecker&) = delete;

  // The next bytes of the file. False once a line is refused: the rest need not be read.
  bool Feed(std::string_view bytes);
  // The end of the file: the verdict on all of it.
  CsvVerdict Finish();

 private:
  enum class Form { kUndecided, kPlain, kExport };

  void CheckLine();
  // The first line that is no note: a heading (true), or the first sample of the plain form.
  bool CheckFirstLine();
  bool Refuse(int64_t line, std::string what);
  size_t FieldsNeeded() const;

  std::vector<Characteristic> chars_;
  int readings_;
  Form form_ = Form::kUndecided;
  Take take_;
  std::unique_ptr<CsvLines> lines_;
  std::string start_;  // the first bytes, until the byte order mark is told from a field
  bool started_ = false;
  int64_t blank_line_ = 0;  // the first of the blank lines met since the last other line
  CsvVerdict verdict_;
};

// The whole CSV text checked: either every sample (bad_line 0), or the first bad line's
// number with what is wrong with it (no samples).
struct ImportCheck {
  std::vector<ImportedSample> samples;
  int bad_line = 0;
  std::string error;
};
ImportCheck CheckSampleCsv(std::string_view text, const std::vector<Characteristic>& chars,
                           int readings);

// The fields of one CSV line: separated by commas; a field in double quotes may hold commas
// and doubled quotes. Nothing when a quoted field is not closed.
std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line);

}  // namespace spc
