// The status report as lines of 80 columns, the same on the screen and on paper: a block of
// notes on the volume, then a block for each product (its line, its study's line and a line
// for each characteristic), laid out in pages that never split a block that fits on one.
#pragma once

#include <string>
#include <vector>

#include "status/status_data.h"

namespace spc {

struct ReportLine {
  std::string text;
  bool product = false;  // the first line of a product's block, shown highlighted
};
using ReportBlock = std::vector<ReportLine>;
using ReportPage = std::vector<ReportLine>;

// The column headings over the characteristic lines.
std::string StatusHeadings();
// One characteristic's line: number, name, valid samples, mean, the limits in force (an
// apostrophe after them when they are the characteristic's own), Cpk and the first signal.
std::string CharacteristicLine(const CharacteristicStatus& c);
// The product's block.
ReportBlock ProductBlock(const ProductStatus& p, const Volume& volume);
// The notes on the volume, then each product's block.
std::vector<ReportBlock> StatusBlocks(const VolumeStatus& v);

// Pages of at most `lines` lines, a blank line between two blocks on a page; a block starts
// a new page when it does not fit on what is left of one, unless it is longer than a page.
std::vector<ReportPage> LayOutPages(const std::vector<ReportBlock>& blocks, int lines);

// The whole report for the printer: each page with the report heading, the volume, the date
// and its number over the column headings, CR LF line ends and a form feed after each page.
std::string StatusPrintout(const VolumeStatus& v, const std::string& heading,
                           const std::string& date);

// Body lines of a printed page.
inline constexpr int kPrintedBodyLines = 56;

}  // namespace spc
