/*
 * Builds the heading of the samples' CSV form in the order ExportFlagColumn counts on: with 2
 * readings, characteristic 2's flag is column 4 + 1 x 4 = 8.
 */
#include "store/sample_export.h"

namespace spc {

std::vector<std::string> SampleExportColumns(int characteristics, int readings) {
  std::vector<std::string> columns = {"SAMPLE", "DATE", "TIME", "COMMENT"};
  for (int c = 1; c <= characteristics; ++c) {
    const std::string prefix = "C" + std::to_string(c) + " ";
    columns.push_back(prefix + "FLAG");
    for (int j = 1; j <= readings; ++j) columns.push_back(prefix + "READING" + std::to_string(j));
    columns.push_back(prefix + "MRANGE");
  }
  return columns;
}

}  // namespace spc
