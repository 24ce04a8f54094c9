// How the line printer lays a job out on paper: 80 columns and 66 lines a sheet. Carriage
// return goes back to column 1, line feed down one line, form feed to the next sheet, and a
// full line or sheet runs on to the next; other control characters (18 cancel condensed,
// for one) are taken by the printer without leaving a mark. A print-screen picture takes a
// sheet of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spc {

inline constexpr int kPrinterColumns = 80;
inline constexpr int kPrinterLines = 66;
// The sheet as the PDF sets it: characters kPrinterPitch points apart, the first column
// kPrinterMarginColumns pitches from the sheet's left edge.
inline constexpr double kPrinterPitch = 6.3;
inline constexpr int kPrinterMarginColumns = 9;

struct PrintedPage {
  // The page's lines as CP437 bytes, trailing blanks taken off; on a picture page, the
  // heading of a report picture (empty for a screen print).
  std::vector<std::string> lines;
  int picture = -1;  // the index of the print-screen picture that fills the page, or -1
};

// The sheets of a job: `bytes` as sent, and picture k printed when the first
// picture_offsets[k] bytes had been sent (offsets in ascending order); a picture k with
// headed[k] (a report picture) takes the lines of the sheet it comes on as its heading.
// Sheets without a mark on them are left out; a job without any mark gives one blank sheet.
std::vector<PrintedPage> LayOutJob(std::string_view bytes,
                                   const std::vector<size_t>& picture_offsets,
                                   const std::vector<bool>& headed = {});

}  // namespace spc
