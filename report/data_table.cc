/*
 * Shows the retrieved samples page by page on the screen and prints the same rows on paper.
 * ShowDataTable first fills the corrective codes and the first valid row in ReportState, then
 * draws a page and waits for a key that turns the page, prints or leaves. PrintDataTable reads
 * those same fields without filling them, so they must be set before it is called.
 * ReadCorrectiveCodes relies on RowSampleNumbers to tell which record of the file belongs to which
 * row. On paper, each line is put together in a PrinterLine and sent under the trap. Rows count
 * from 1 throughout.
 */
#include "report/data_table.h"

#include <algorithm>

#include "basic/print_using.h"
#include "basic/rounding.h"
#include "basic/trim.h"
#include "report/report_screen.h"
#include "store/corrective_record.h"
#include "store/data_store.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/records.h"
#include "store/sample_file.h"

namespace spc {
namespace {

// A sample takes two screen lines when it has a code line, so seven can fill rows 8 to 21 and
// still stay clear of the legend at row 23.
constexpr int kRowsPerPage = 7;
constexpr int kFirstRow = 8;

// A code that stands for no code shows as blanks.
std::string CodeOrBlank(const std::string& code) {
  return IsNoCode(code) ? "  " : code;
}

// The clamp keeps the row loops inside the code arrays, whose entry 0 is unused, even if the
// shared count is out of range.
int SampleCount(const ReportState& r) {
  return std::clamp<int>(r.shared.retrieved_count, 0, kMaxSamples);
}

SampleFlag Flag(const ReportState& r, int row) {
  return RowFlag(r.shared, row);
}

// Builds printer lines: TAB to a column (to the next line when already past it) and text.
class PrinterLine {
 public:
  // Columns count from 1, so the line holds column - 1 characters afterwards. With 51 characters
  // Tab(52) adds nothing; with 52 it starts a new line of 51 blanks. That line change also keeps
  // the subtraction below from going under zero.
  void Tab(int column) {
    if (static_cast<int>(line_.size()) >= column) {
      done_ += line_ + "\r\n";
      line_.clear();
    }
    line_.append(static_cast<size_t>(column - 1) - line_.size(), ' ');
  }
  void Text(const std::string& text) { line_ += text; }
  // The statement's bytes with its line end.
  std::string End() {
    // With nothing added since the last call this is a bare line end, which is how the blank lines
    // of the printout are made. Clearing both parts lets one object serve for the whole table.
    std::string out = done_ + line_ + "\r\n";
    done_.clear();
    line_.clear();
    return out;
  }

 private:
  // Lines that Tab has already closed, waiting to go out together with the current one.
  std::string done_;
  std::string line_;
};

void Send(Pc& pc, ReportState& r, const std::string& bytes) {
  Guarded(*r.trap, PlaceNumber(Place::kReportPrintDataTable), [&] { pc.printer().Write(bytes); });
}

void SendLine(Pc& pc, ReportState& r, PrinterLine& line) {
  Send(pc, r, line.End());
}

// Page P: the screen head, the samples of the page and the legend. Returns the last sample
// shown.
int DrawPage(Pc& pc, ReportState& r, int page) {
  TextDisplay& d = pc.display();
  const SharedBlock& b = r.shared;
  const int n = SampleCount(r);
  d.Cls();
  d.PrintAt(1, 35, "DATA TABLE");
  d.PrintAt(3, 1, "PDT: " + b.product_name);
  d.PrintAt(3, 31, "ID: " + b.product_id);
  d.PrintAt(3, 51, "C/M: " + b.characteristic_name);
  d.PrintAt(5, 3,
            "NO.       DATE" + std::string(14, ' ') + "COMMENT" + std::string(14, ' ') +
                "VALUE      MOVING RANGE");
  // Page 3 runs from sample 15 to 21, or to n if that comes first. Without samples last is 0 and
  // the loop draws no rows.
  const int first = kRowsPerPage * page - (kRowsPerPage - 1);
  const int last = std::min(kRowsPerPage * page, n);
  // Counts screen lines, not samples: a code line below moves it on once more.
  int k = 1;
  for (int i = first; i <= last; ++i) {
    const int row = k + kFirstRow - 1;
    const auto& texts = b.sample_texts[static_cast<size_t>(i)];
    d.PrintAt(row, 3, PrintUsing("###", {i}));
    d.PrintAt(row, 11, texts[0]);
    d.PrintAt(row, 25, texts[2]);
    if (Flag(r, i) == SampleFlag::kSkipped) {
      d.PrintAt(row, 66, "SKIP");
    } else {
      d.PrintAt(row, 52, PrintUsing(r.display_mask, {b.readings[static_cast<size_t>(i)][1]}));
      if (b.display_flags == "T" && Flag(r, i) == SampleFlag::kDeleted) {
        d.PrintAt(row, 66, "DELETED");
      } else if (i > r.first_valid) {
        // A moving range needs an earlier valid sample, so the column stays blank up to and
        // including the first valid row.
        d.PrintAt(row, 66, PrintUsing(r.display_mask, {b.moving_ranges[static_cast<size_t>(i)]}));
      }
    }
    if (HasCodeLine(r, i)) {
      d.PrintAt(row + 1, 25,
                "COR. CODE: AVG: " + r.average_codes[static_cast<size_t>(i)] +
                    " RNG: " + r.range_codes[static_cast<size_t>(i)]);
      ++k;
    }
    if (i == n) break;
    ++k;
  }
  d.PrintAt(25, 40, "F2 TO EXIT");
  d.PrintAt(23, 9, n > last ? "F3 TO SEE REST OF SAMPLES" : "ALL SAMPLES SHOWN            ");
  d.PrintAt(25, 9, "P  TO PRINT ON PAPER");
  return last;
}

}  // namespace

// Gives the sample number behind each row. With deleted samples left out the rows are not
// consecutive: if the range starts at 10 and sample 11 is deleted, rows 1 to 3 are samples 10, 12
// and 13, and plain counting would give row 2 the codes of sample 11. Plain counting is right when
// deleted samples are shown, and is the fallback when the flags cannot be looked up.
std::vector<int> RowSampleNumbers(Pc& pc, ReportState& r) {
  const SharedBlock& b = r.shared;
  const int n = SampleCount(r);
  std::vector<int> in_order;
  for (int i = 1; i <= n; ++i) in_order.push_back(b.range_from + i - 1);
  const int c = b.characteristic_number;
  if (b.display_flags == "T" || c < 1 || c > kMaxCharacteristics || b.characteristic_count < c)
    return in_order;

  // The data manager reads no further than the first hundred samples of the range.
  const int last = std::min<int>(b.range_to, b.range_from + kMaxSamples - 1);
  DataStore store(pc, *r.trap, VolumeOf(b));
  const auto flags = store.ReadSampleFlags(b.product_number, b.study_number, b.characteristic_count,
                                           c, b.range_from, last);
  if (!flags) return in_order;
  std::vector<int> rows;
  for (size_t i = 0; i < flags->size(); ++i) {
    // The data manager hands over valid and skipped samples; any other flag is a deleted one.
    if ((*flags)[i] != SampleFlag::kDeleted) rows.push_back(b.range_from + static_cast<int>(i));
  }
  // The flags on file must account for exactly the rows retrieved; otherwise they cannot tell
  // which sample a row is, and plain counting is used.
  if (static_cast<int>(rows.size()) != n) return in_order;
  return rows;
}

void ReadCorrectiveCodes(Pc& pc, ReportState& r) {
  const SharedBlock& b = r.shared;
  DataStore store(pc, *r.trap, VolumeOf(b));
  const auto records = store.ReadCorrectiveRecords(b.product_number, b.study_number);
  // Leaves the codes in ReportState as they were when the file gives no records.
  if (!records || records->empty()) return;
  const int c = b.characteristic_number;
  const std::vector<int> samples = RowSampleNumbers(pc, r);
  for (size_t j = 0; j < samples.size(); ++j) {
    const int k = samples[j];
    const std::string blank(kCorrectiveRecordLength, ' ');
    // Sample k is the k-th record, at index k - 1. A number outside the file decodes a blank
    // record instead of reading past its ends.
    const std::string& record = k >= 1 && static_cast<size_t>(k) <= records->size()
                                    ? (*records)[static_cast<size_t>(k) - 1]
                                    : blank;
    std::string average = "  ", range = "  ";
    if (c >= 1 && c <= kMaxCharacteristics) {
      const CorrectiveCodes codes = DecodeCorrectiveCodes(record, c);
      average = CodeOrBlank(codes.average);
      range = CodeOrBlank(codes.range);
    }
    r.average_codes[j + 1] = average;
    r.range_codes[j + 1] = range;
  }
}

// When no sample is valid, first_valid keeps the value it had.
void FindFirstValid(ReportState& r) {
  for (int i = 1; i <= SampleCount(r); ++i) {
    if (Flag(r, i) == SampleFlag::kValid) {
      r.first_valid = i;
      return;
    }
  }
}

bool HasCodeLine(const ReportState& r, int row) {
  // One code of the two is enough. The screen and the printout both ask here, so the extra line
  // appears under the same samples in each.
  return !LeftTrim(r.average_codes[static_cast<size_t>(row)]).empty() ||
         !LeftTrim(r.range_codes[static_cast<size_t>(row)]).empty();
}

void ShowDataTable(Pc& pc, ReportState& r) {
  if (r.corrective_display != "N") ReadCorrectiveCodes(pc, r);
  FindFirstValid(r);
  int page = 1;
  for (;;) {
    const int last = DrawPage(pc, r, page);
    // Other keys just wait again without redrawing; P and F3 break out so that the outer loop
    // draws the page now set.
    for (;;) {
      WaitKey(pc, r);
      if (r.key == "P" || r.key == "p") {
        PrintDataTable(pc, r);
        page = 1;
        break;
      }
      if (r.scan_code == key::kF2) return;
      if (r.scan_code == key::kF3) {
        // F3 on the last page wraps round: with 15 samples the pages end at 7, 14 and 15, and the
        // next is page 1 again.
        page = last >= SampleCount(r) ? 1 : page + 1;
        break;
      }
    }
  }
}

void PrintDataTable(Pc& pc, ReportState& r) {
  const SharedBlock& b = r.shared;
  const int n = SampleCount(r);
  PrinterLine line;
  Send(pc, r, "\x12");
  const int heading = static_cast<int>(b.report_heading.size());
  // Centres the heading in 78 columns: 20 characters get 29 blanks, 21 get 28, as 28.5 rounds to
  // even. A longer heading starts at the margin, since a negative indent would turn into a huge
  // string length.
  const int indent = heading >= 78 ? 0 : RoundHalfEven((78.0 - heading) / 2.0);
  line.Text(std::string(static_cast<size_t>(indent), ' ') + b.report_heading);
  SendLine(pc, r, line);
  for (int i = 0; i < 3; ++i) SendLine(pc, r, line);
  line.Text(std::string(34, ' ') + "DATA TABLE" + std::string(16, ' ') + "DATE: " + pc.Date());
  SendLine(pc, r, line);
  for (int i = 0; i < 2; ++i) SendLine(pc, r, line);

  struct Limit {
    std::string label;
    std::string text;
    float value;
  };
  const Limit limits[] = {
      {"SPECIFIED VALUE: ", "PRODUCT : " + b.product_name, b.specified_value},
      {"TOLERANCE +: ", "ID: " + b.product_id, b.tolerance_plus},
      {"TOLERANCE -: ", "CHAR.MEASURED: " + b.characteristic_name, b.tolerance_minus}};
  for (const Limit& l : limits) {
    line.Tab(5);
    line.Text(l.text);
    // A limit that was not specified drops only the right-hand part; the product, ID or
    // characteristic still prints.
    if (l.value != kNotSpecified) {
      line.Tab(50);
      line.Text(PrintUsing(l.label + r.display_mask, {l.value}));
    }
    SendLine(pc, r, line);
  }
  line.Tab(50);
  line.Text("UNITS OF MEAS.: " + b.units);
  SendLine(pc, r, line);
  line.Tab(5);
  line.Text("SAMPLES: " + PrintUsing("NO. #####  TO NO. #####", {static_cast<int>(b.range_from),
                                                                 static_cast<int>(b.range_to)}));
  SendLine(pc, r, line);
  const std::string* labels[] = {&b.product_user_field1, &b.product_user_field2,
                                 &b.product_user_field3};
  const std::string* fields[] = {&b.study_user_field1, &b.study_user_field2, &b.study_user_field3};
  for (int k = 0; k < 3; ++k) {
    // A blank label leaves out the whole line, even if the study has text in that field.
    if (Trim(*labels[k]).empty()) continue;
    line.Tab(5);
    line.Text(PrintUsing("\\        \\: \\        \\", {*labels[k], *fields[k]}));
    SendLine(pc, r, line);
  }
  line.Tab(50);
  line.Text(b.range_start_date + " TO " + b.range_end_date);
  SendLine(pc, r, line);
  SendLine(pc, r, line);
  line.Text(std::string(80, '-'));
  SendLine(pc, r, line);
  line.Text("NO. DAY/TIME              COMMENT                   VALUE         MOVING RANGE");
  SendLine(pc, r, line);
  SendLine(pc, r, line);
  line.Text(std::string(80, '-'));
  SendLine(pc, r, line);

  for (int i = 1; i <= n; ++i) {
    const auto& texts = b.sample_texts[static_cast<size_t>(i)];
    // The text field is 16 characters wide, enough for a ten-character date, the slash and five
    // characters of the time.
    line.Text(PrintUsing("### \\              \\", {i, texts[0] + "/" + texts[1].substr(0, 5)}));
    line.Tab(27);
    line.Text(texts[2]);
    if (Flag(r, i) == SampleFlag::kSkipped) {
      line.Tab(70);
      line.Text("SKIP");
    } else {
      // A comment of 26 characters or more, starting in column 27, reaches past this column and
      // pushes the value to the next line.
      line.Tab(52);
      line.Text(PrintUsing(r.display_mask, {b.readings[static_cast<size_t>(i)][1]}));
      if (b.display_flags == "T" && Flag(r, i) == SampleFlag::kDeleted) {
        line.Tab(70);
        line.Text("DELETED");
      } else if (i > r.first_valid) {
        line.Tab(70);
        line.Text(PrintUsing(r.display_mask, {b.moving_ranges[static_cast<size_t>(i)]}));
      }
    }
    SendLine(pc, r, line);
    if (HasCodeLine(r, i)) {
      line.Tab(27);
      line.Text("Corrective Action Code: AVG: " + r.average_codes[static_cast<size_t>(i)] +
                " RNG: " + r.range_codes[static_cast<size_t>(i)]);
      SendLine(pc, r, line);
    }
  }
  // The form feed ejects the last page before the job is closed.
  Send(pc, r, "\x0c");
  pc.printer().EndJob();
}

}  // namespace spc
