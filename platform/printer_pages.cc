/*
 * Turns the bytes of a print job into finished pages in one pass. LayOutJob decodes each byte into
 * a move or a mark on a Sheet, which holds the grid and print position and appends pages to the
 * caller's vector as sheets leave. Pictures are merged in by byte offset, and a last Eject brings
 * out the sheet still in progress.
 */
#include "platform/printer_pages.h"

#include <algorithm>

namespace spc {
namespace {

class Sheet {
 public:
  explicit Sheet(std::vector<PrintedPage>& out) : out_(out) { Clear(); }

  void Put(unsigned char c) {
    // The wrap waits for the next character: after 80 characters col_ stays at 80, so a carriage
    // return and line feed then move down one line, not two.
    if (col_ >= kPrinterColumns) {
      col_ = 0;
      LineFeed();
    }
    grid_[line_][col_++] = static_cast<char>(c);
    // A blank counts as a mark too, so a sheet of spaces alone is kept, with no lines.
    marked_ = true;
  }
  void CarriageReturn() { col_ = 0; }
  void LineFeed() {
    if (++line_ >= kPrinterLines) Eject();
  }
  void Backspace() { col_ = std::max(0, col_ - 1); }
  // Stops are every 8 columns: column 3 goes to 8, and 75 to 80, where the next character wraps.
  void Tab() { col_ = std::min(kPrinterColumns, (col_ / 8 + 1) * 8); }
  // The sheet leaves the printer; one without a mark is not kept.
  void Eject() {
    if (marked_) out_.push_back(PrintedPage{Lines(), -1});
    Clear();
  }
  void Picture(int index, bool headed) {
    PrintedPage page;
    page.picture = index;
    if (headed && marked_) {
      page.lines = Lines();
      Clear();
    } else {
      Eject();
    }
    out_.push_back(page);
  }

 private:
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::string& l : grid_) {
      const size_t end = l.find_last_not_of(' ');
      lines.push_back(end == std::string::npos ? "" : l.substr(0, end + 1));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
  }
  void Clear() {
    grid_.assign(kPrinterLines, std::string(kPrinterColumns, ' '));
    line_ = 0;
    col_ = 0;
    marked_ = false;
  }
  std::vector<PrintedPage>& out_;
  std::vector<std::string> grid_;
  int line_ = 0;
  int col_ = 0;
  bool marked_ = false;
};

}  // namespace

std::vector<PrintedPage> LayOutJob(std::string_view bytes,
                                   const std::vector<size_t>& picture_offsets,
                                   const std::vector<bool>& headed) {
  std::vector<PrintedPage> pages;
  Sheet sheet(pages);
  size_t next_picture = 0;
  // Runs one step past the last byte so that pictures sent after all the text are still placed.
  for (size_t i = 0; i <= bytes.size(); ++i) {
    while (next_picture < picture_offsets.size() && picture_offsets[next_picture] <= i) {
      sheet.Picture(static_cast<int>(next_picture),
                    next_picture < headed.size() && headed[next_picture]);
      ++next_picture;
    }
    if (i == bytes.size()) break;
    const auto c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case 8:
        sheet.Backspace();
        break;
      case 9:
        sheet.Tab();
        break;
      case 10:
        sheet.LineFeed();
        break;
      case 12:
        sheet.Eject();
        break;
      case 13:
        sheet.CarriageReturn();
        break;
      default:
        if (c >= 32) sheet.Put(c);
        break;
    }
  }
  sheet.Eject();
  if (pages.empty()) pages.push_back(PrintedPage{});
  return pages;
}

}  // namespace spc
