// The CSV form of a study's samples that PK-BASE writes and PK-ENT reads back: notes first
// (lines whose first field begins with "#": what the columns belong to), then a heading that
// names every column, then one sample a line. docs/translation.md gives the whole form.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace spc {

// The first character of a note line's first field.
inline constexpr char kCsvNoteMark = '#';

// The columns before the characteristics': SAMPLE, DATE, TIME, COMMENT.
inline constexpr size_t kExportSampleColumns = 4;

// The heading's columns for `characteristics` characteristics of `readings` readings each:
// SAMPLE, DATE, TIME, COMMENT, then for each characteristic c "Cc FLAG", "Cc READING1" to
// "Cc READINGr" and "Cc MRANGE".
std::vector<std::string> SampleExportColumns(int characteristics, int readings);

// The column (from 0) of characteristic c's flag; its readings follow it, then its moving
// range.
constexpr size_t ExportFlagColumn(int characteristic, int readings) {
  return kExportSampleColumns +
         static_cast<size_t>(characteristic - 1) * static_cast<size_t>(readings + 2);
}

}  // namespace spc
