/*
 * Turns a gathered volume status into report text without reading any file itself. StatusBlocks
 * makes a block of notes and then one block per product through ProductBlock, which calls
 * CharacteristicLine for the figures of a study. LayOutPages spreads the blocks over pages of a
 * given height, and StatusPrintout puts headings around those pages. The columns line up as long
 * as StatusHeadings and CharacteristicLine use the same widths, so change the two together.
 */
#include "status/status_lines.h"

#include <algorithm>

#include "basic/print_using.h"
#include "basic/trim.h"
#include "basic/value_masks.h"
#include "stats/chart_tests.h"
#include "store/file_names.h"

namespace spc {
namespace {

constexpr size_t kLineWidth = 80;

// Pads on the left and never cuts: a longer text comes back whole and pushes the rest of the line
// to the right, so CharacteristicLine still cuts its finished line with Fit.
std::string Right(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The name of a file without its folders.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A limit or value as the chart labels it: rounded to the shown decimals, in the mask.
std::string Value(float v, const Characteristic& c) {
  return Trim(
      PrintUsing(ValueMask(c.digits_left, c.digits_right), {RoundForLabel(v, c.digits_right)}));
}
// The mean is rounded to one decimal more than the limits: where they are rounded to 2 decimals,
// it is rounded to 3.
std::string Mean(float v, const Characteristic& c) {
  return Trim(PrintUsing(CentreValueMask(c.digits_left, c.digits_right),
                         {RoundForLabel(v, c.digits_right + 1)}));
}

// PK-CAP's three decimals; a whole number where they do not fit the column.
std::string Index(float v) {
  // The mask is six characters wide and a number too large for it comes out longer, so the length
  // shows the overflow: 123.4 does not fit and is printed as 123.
  std::string text = PrintUsing("##.###", {v});
  if (text.size() > 6) text = PrintUsing("######", {v});
  return text;
}

// The chart's messages, the two longest shortened to the column.
std::string SignalText(const std::string& message) {
  if (message.empty()) return "NONE";
  if (message == kIndividualBeyondLimit) return "INDIV. BEYOND LIMIT";
  if (message == kRangeBeyondLimit) return "RANGE BEYOND LIMIT";
  return message;
}

// The count includes deleted studies, so the latest one left can have a lower number: 3 studies
// with the third deleted give "STUDIES: 3, LATEST NOT DELETED: 2".
std::string StudiesText(const ProductStatus& p) {
  const int count = p.record.study_count;
  const int latest = p.study.number;
  if (count == 0) return "NO STUDIES";
  const std::string studies = "STUDIES: " + std::to_string(count);
  if (latest == 0) return studies + ", ALL DELETED";
  if (latest == count) return studies + ", LATEST: " + std::to_string(latest);
  return studies + ", LATEST NOT DELETED: " + std::to_string(latest);
}

std::string Fit(std::string text) {
  if (text.size() > kLineWidth) text.resize(kLineWidth);
  return text;
}

}  // namespace

std::string StatusHeadings() {
  return "NO CHARACTERISTIC    " + Right("N", 1) + " " + Right("MEAN", 9) + " " + Right("LCL", 8) +
         " " + Right("UCL", 8) + "  " + Right("CPK", 6) + " SIGNAL";
}

// The name starts in column 4, the valid count ends in column 22 and the signal starts in column
// 60, which leaves 21 characters for the signal on an 80-column line.
std::string CharacteristicLine(const CharacteristicStatus& cs) {
  const std::string number = Right(std::to_string(cs.number), 2);
  if (!cs.has_record) return number + " (NO RECORD IN THE CHARACTERISTIC FILE)";
  const Characteristic& c = cs.record;
  const CharacteristicFigures& f = cs.figures;
  std::string line = PrintUsing("\\             \\", {c.name});
  line = number + " " + line + " " + Right(std::to_string(f.valid), 3) + " ";
  // The 36 blanks stand for the mean, both limits, the mark and Cpk with the blanks between them
  // (9+1+8+1+8+1+1+6+1), so the message starts in the signal column.
  if (!f.enough()) return line + std::string(36, ' ') + "FEWER THAN 2 VALID";
  line += Right(Mean(f.individuals.mean, c), 9) + " " + Right(Value(f.limits.lcl, c), 8) + " " +
          Right(Value(f.limits.ucl, c), 8) + (f.limits.stored ? "'" : " ") + " ";
  if (f.cpk) {
    line += Right(Index(*f.cpk), 6);
  } else {
    // Without a Cpk the column still takes six characters, which keeps the signal in its place.
    line += Right(f.capability ? "N/A" : "", 6);
  }
  return Fit(line + " " + SignalText(f.signal));
}

ReportBlock ProductBlock(const ProductStatus& p, const Volume& volume) {
  ReportBlock b;
  const std::string head = PrintUsing("PRODUCT ##### ", {p.number});
  // The state is tested before the name, id and study count are used: a deleted or damaged product
  // gets a single line.
  if (p.state == ProductState::kDeleted) {
    b.push_back({head + "(DELETED: ITS NUMBER IS FREE)", true});
    return b;
  }
  if (p.state == ProductState::kDamaged) {
    b.push_back({Fit(head + "DAMAGED RECORD: " + p.damage), true});
    return b;
  }
  b.push_back({Fit(PrintUsing("PRODUCT ##### \\              \\ ID: \\      \\   ",
                              {p.number, p.record.name, p.record.id}) +
                   StudiesText(p)),
               true});
  const auto note = [&](const std::string& text) { b.push_back({Fit("   " + text), false}); };
  // This note does not end the block, as the study's line can still follow. A missing sample file
  // does end it.
  if (p.characteristic_file_missing)
    note("THE CHARACTERISTIC FILE " + BaseName(CharacteristicFileName(volume, p.number)) +
         " IS MISSING");
  const StudyStatus& s = p.study;
  if (s.number == 0) return b;
  const std::string study = "STUDY " + std::to_string(s.number) + ": ";
  if (s.file_missing) {
    note(study + "THE SAMPLE FILE " + BaseName(SampleFileName(volume, p.number, s.number)) +
         " IS MISSING");
    return b;
  }
  if (s.sample_count == 0) {
    note(study + "NO SAMPLES");
  } else {
    note(study + std::to_string(s.sample_count) + (s.sample_count == 1 ? " SAMPLE " : " SAMPLES ") +
         Trim(s.first_date) + " TO " + Trim(s.last_date) + ", REPORTED " +
         std::to_string(s.range.from) + " TO " + std::to_string(s.range.to));
  }
  // Stands before the return for an empty study, so a file with no whole sample still has its part
  // record told.
  if (s.part_record) note("THE SAMPLE FILE ENDS IN PART OF A RECORD");
  if (s.sample_count == 0) return b;
  for (const CharacteristicStatus& c : p.characteristics)
    b.push_back({CharacteristicLine(c), false});
  return b;
}

std::vector<ReportBlock> StatusBlocks(const VolumeStatus& v) {
  std::vector<ReportBlock> blocks;
  ReportBlock notes;
  if (v.library_missing || v.products.empty()) {
    notes.push_back({"NO PRODUCTS IN THIS VOLUME.", false});
  } else {
    const size_t n = v.products.size();
    notes.push_back({std::to_string(n) + (n == 1 ? " PRODUCT" : " PRODUCTS") +
                         " IN THE LIBRARY. EACH LATEST STUDY'S LAST SAMPLES (ROLLOVER POINT).",
                     false});
    notes.push_back(
        {"LIMITS MARKED ' ARE THE CHARACTERISTIC'S OWN, THE OTHERS CALCULATED.", false});
  }
  if (v.library_part_record)
    notes.push_back({"THE PRODUCT LIBRARY ENDS IN PART OF A RECORD.", false});
  blocks.push_back(notes);
  for (const ProductStatus& p : v.products) blocks.push_back(ProductBlock(p, v.volume));
  return blocks;
}

std::vector<ReportPage> LayOutPages(const std::vector<ReportBlock>& blocks, int lines) {
  // At least one line per page; a negative count cast to size_t would become a huge capacity.
  const size_t capacity = static_cast<size_t>(std::max(lines, 1));
  std::vector<ReportPage> pages(1);
  for (const ReportBlock& block : blocks) {
    ReportPage* page = &pages.back();
    const size_t gap = page->empty() ? 0 : 1;
    // The blank line counts too: on a page of 56 with 50 lines used, a block of 5 fits exactly
    // (50+1+5) and a block of 6 starts a new page.
    if (!page->empty() && page->size() + gap + block.size() > capacity) {
      pages.emplace_back();
      // Adding a page can move the others in memory, so the pointer has to be taken again.
      page = &pages.back();
    } else if (gap) {
      page->push_back({"", false});
    }
    for (const ReportLine& line : block) {
      // Reached by a block longer than a page: 60 lines at 56 a page fill one page and put 4 on
      // the next.
      if (page->size() == capacity) {
        pages.emplace_back();
        page = &pages.back();
      }
      page->push_back(line);
    }
  }
  return pages;
}

std::string StatusPrintout(const VolumeStatus& v, const std::string& heading,
                           const std::string& date) {
  const std::vector<ReportPage> pages = LayOutPages(StatusBlocks(v), kPrintedBodyLines);
  std::string out;
  const auto line = [&](const std::string& text) { out += text + "\r\n"; };
  const auto centred = [&](const std::string& text) {
    // The min keeps the unsigned subtraction from wrapping: a text of 80 or more gets no indent,
    // one of 20 gets 30 blanks.
    line(std::string((kLineWidth - std::min(text.size(), kLineWidth)) / 2, ' ') + text);
  };
  for (size_t i = 0; i < pages.size(); ++i) {
    centred(Trim(heading));
    centred("STATUS REPORT  VOLUME " + v.volume.letter + "  " + Trim(v.label));
    const std::string page =
        "PAGE " + std::to_string(i + 1) + " OF " + std::to_string(pages.size());
    // The date stands at the left edge and the page number at the right: a 10-character date and
    // "PAGE 1 OF 3" have 59 blanks between them.
    line(date + std::string(kLineWidth - date.size() - page.size(), ' ') + page);
    line("");
    line(StatusHeadings());
    line(std::string(kLineWidth, '-'));
    for (const ReportLine& l : pages[i]) line(l.text);
    out += "\f";
  }
  return out;
}

}  // namespace spc
