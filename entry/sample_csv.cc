#include "entry/sample_csv.h"

#include <limits>
#include <memory>
#include <utility>

#include "basic/dates.h"
#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/round_to.h"
#include "basic/trim.h"
#include "store/sample_export.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Line numbers and field counts can pass what an int holds in a file large enough.
std::string CountText(int64_t n) {
  return std::to_string(n);
}

// One field of a line as far as it was read: the blanks around it counted, not kept, since
// every check takes the field without them.
struct CsvField {
  std::string text;
  size_t leading = 0;
  size_t trailing = 0;    // blanks after text so far: inside the field if more text follows
  bool overlong = false;  // text passed the limit and was not kept further
};

}  // namespace

// Splits the bytes of a file into lines and fields as they come, keeping the first `keep`
// fields of the line being read (each up to `cap` characters) and counting the others.
class CsvLines {
 public:
  CsvLines(size_t keep_fields, size_t cap_field) : keep(keep_fields), cap(cap_field) { Reset(); }

  // Ends a line at each LF (a CR just before it belongs to no field) and calls line_end with
  // the line; false as soon as line_end says stop.
  template <class LineEnd>
  bool Feed(std::string_view bytes, LineEnd&& line_end) {
    for (const char c : bytes) {
      if (cr_pending) {
        cr_pending = false;
        if (c == '\n') {
          if (!EndLine(line_end)) return false;
          continue;
        }
        Char('\r');
      }
      if (c == '\r') {
        cr_pending = true;
      } else if (c == '\n') {
        if (!EndLine(line_end)) return false;
      } else {
        Char(c);
      }
    }
    return true;
  }

  // The last line, which no LF ends; a CR at the very end is its line end too.
  template <class LineEnd>
  bool End(LineEnd&& line_end) {
    cr_pending = false;
    return EndLine(line_end);
  }

  // One character of a line.
  void Char(char c) {
    if (c != ' ') blank = false;
    if (close_pending) {
      // A quote in a quoted field closes it, unless a second one follows: that is one quote.
      close_pending = false;
      if (c == '"') {
        Append('"');
        return;
      }
      quoted = false;
    }
    if (quoted) {
      if (c == '"') {
        close_pending = true;
      } else {
        Append(c, /*quoted_char=*/true);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      ++field_count;
      if (fields.size() < keep) fields.emplace_back();
    } else {
      Append(c);
    }
  }

  // A blank in double quotes is part of the text (a comment may begin with one); any other
  // is counted around it.
  void Append(char c, bool quoted_char = false) {
    if (static_cast<uint64_t>(field_count) > fields.size()) return;  // a field not kept
    CsvField& f = fields.back();
    if (f.overlong) return;
    if (c == ' ' && !quoted_char) {
      ++(f.text.empty() ? f.leading : f.trailing);
      return;
    }
    if (f.text.size() + f.trailing >= cap) {
      f.overlong = true;
      return;
    }
    f.text.append(f.trailing, ' ');
    f.trailing = 0;
    f.text += c;
  }

  // A quote still open when the line ends.
  bool QuoteOpen() const { return quoted && !close_pending; }

  template <class LineEnd>
  bool EndLine(LineEnd&& line_end) {
    const bool go_on = line_end();
    ++number;
    Reset();
    return go_on;
  }

  void Reset() {
    blank = true;
    quoted = false;
    close_pending = false;
    field_count = 1;
    fields.clear();
    fields.emplace_back();
  }

  const size_t keep;
  const size_t cap;
  bool cr_pending = false;
  // The line being read.
  int64_t number = 1;
  bool blank = true;  // blanks only so far (or nothing)
  bool quoted = false;
  bool close_pending = false;
  int64_t field_count = 1;
  std::vector<CsvField> fields;
};

SampleCsvChecker::SampleCsvChecker(const std::vector<Characteristic>& chars, int readings,
                                   Take take)
    : chars_(chars),
      readings_(readings),
      take_(std::move(take)),
      // As many fields as the wider of the two forms needs.
      lines_(std::make_unique<CsvLines>(
          ExportFlagColumn(static_cast<int>(chars.size()) + 1, readings), kMaxCsvField)) {}

size_t SampleCsvChecker::FieldsNeeded() const {
  const int n = static_cast<int>(chars_.size());
  return form_ == Form::kExport ? ExportFlagColumn(n + 1, readings_)
                                : 3 + static_cast<size_t>(n) * static_cast<size_t>(readings_);
}

SampleCsvChecker::~SampleCsvChecker() = default;

bool SampleCsvChecker::Refuse(int64_t line, std::string what) {
  verdict_.bad_line = line;
  verdict_.error = std::move(what);
  return false;
}

bool SampleCsvChecker::Feed(std::string_view bytes) {
  if (!verdict_.error.empty()) return false;
  auto line_end = [this] {
    CheckLine();
    return verdict_.error.empty();
  };
  if (!started_) {
    // A byte order mark, as spreadsheets write before a UTF-8 file, belongs to no field.
    const size_t part = std::min(kByteOrderMark.size() - start_.size(), bytes.size());
    start_.append(bytes.substr(0, part));
    bytes.remove_prefix(part);
    if (start_.size() < kByteOrderMark.size()) return true;
    started_ = true;
    if (start_ != kByteOrderMark && !lines_->Feed(start_, line_end)) return false;
  }
  return lines_->Feed(bytes, line_end);
}

CsvVerdict SampleCsvChecker::Finish() {
  auto line_end = [this] {
    CheckLine();
    return verdict_.error.empty();
  };
  if (verdict_.error.empty()) {
    // Fewer bytes than a byte order mark: they are the file's first line.
    if (!started_) {
      started_ = true;
      lines_->Feed(start_, line_end);
    }
    if (verdict_.error.empty()) lines_->End(line_end);
  }
  // Blank lines the file ends with were never checked.
  if (verdict_.error.empty() && verdict_.samples == 0) Refuse(0, "THE FILE HOLDS NO SAMPLE");
  return verdict_;
}

bool SampleCsvChecker::CheckFirstLine() {
  const CsvLines& p = *lines_;
  const std::vector<CsvField>& f = p.fields;
  const std::string first = f[0].overlong ? std::string() : UpperCase(f[0].text);
  if (first == "SAMPLE") {
    form_ = Form::kExport;
    const std::vector<std::string> columns =
        SampleExportColumns(static_cast<int>(chars_.size()), readings_);
    if (static_cast<uint64_t>(p.field_count) != columns.size()) {
      Refuse(p.number, CountText(p.field_count) + " FIELDS, NOT " +
                           CountText(static_cast<int64_t>(columns.size())));
      return true;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
      if (f[i].overlong || UpperCase(f[i].text) != columns[i]) {
        Refuse(p.number,
               "FIELD " + CountText(static_cast<int64_t>(i) + 1) + " IS NOT " + columns[i]);
        return true;
      }
    }
    return true;
  }
  form_ = Form::kPlain;
  return first == "DATE";
}

void SampleCsvChecker::CheckLine() {
  const CsvLines& p = *lines_;
  // A blank line counts only where another line follows it.
  if (p.blank) {
    if (blank_line_ == 0) blank_line_ = p.number;
    return;
  }
  if (blank_line_ != 0) {
    // One blank field: never as many as a line needs.
    Refuse(blank_line_, "1 FIELDS, NOT " + CountText(static_cast<int64_t>(FieldsNeeded())));
    return;
  }
  const int64_t number = p.number;
  if (p.QuoteOpen()) {
    Refuse(number, "A QUOTE IS NOT CLOSED");
    return;
  }
  const std::vector<CsvField>& f = p.fields;
  if (form_ == Form::kUndecided) {
    // Notes say what the columns belong to; they come before anything else.
    if (!f[0].text.empty() && f[0].text[0] == kCsvNoteMark) return;
    if (CheckFirstLine()) return;
  }
  const size_t needed = FieldsNeeded();
  if (static_cast<uint64_t>(p.field_count) != needed) {
    Refuse(number,
           CountText(p.field_count) + " FIELDS, NOT " + CountText(static_cast<int64_t>(needed)));
    return;
  }
  const bool exported = form_ == Form::kExport;
  const size_t at = exported ? 1 : 0;  // the export's first column is the sample number
  ImportedSample sample;
  std::optional<std::string> date;
  if (!f[at].overlong) {
    date = NormaliseDate(f[at].text);
    if (!date) date = NormaliseIsoDate(f[at].text);
  }
  if (!date) {
    Refuse(number, "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD");
    return;
  }
  sample.date = *date;
  const auto time = f[at + 1].overlong ? std::nullopt : CheckedTime(f[at + 1].text);
  if (!time) {
    Refuse(number, "TIME IS NOT HH:MM");
    return;
  }
  sample.time = *time;
  // Blanks at its end are the padding every stored comment has.
  sample.comment = RightTrim(UpperCase(f[at + 2].text));
  if (f[at + 2].overlong || sample.comment.size() > kSampleCommentWidth) {
    Refuse(number, "COMMENT OVER 20 CHARACTERS");
    return;
  }
  for (char ch : sample.comment) {
    if (ch < ' ' || ch > '~') {
      Refuse(number, "COMMENT HAS A BAD CHARACTER");
      return;
    }
  }
  for (size_t c = 0; c < chars_.size(); ++c) {
    const std::string char_text = "CHAR. " + NumText(static_cast<int>(c) + 1);
    SampleFlag flag = SampleFlag::kValid;
    size_t field = at + 3 + c * static_cast<size_t>(readings_);
    if (exported) {
      field = ExportFlagColumn(static_cast<int>(c) + 1, readings_);
      const std::string letter = f[field].overlong ? std::string() : UpperCase(f[field].text);
      if (letter != "T" && letter != "S" && letter != "F") {
        Refuse(number, char_text + " FLAG IS NOT T, S OR F");
        return;
      }
      flag = DecodeSampleFlag(letter);
      ++field;
    }
    std::array<float, kMaxReadings> values{};
    for (int j = 1; j <= readings_; ++j, ++field) {
      // A sample that is not valid may go without its readings, as on the sample form.
      if (flag != SampleFlag::kValid && !f[field].overlong && f[field].text.empty()) continue;
      const auto v = f[field].overlong ? std::nullopt
                                       : CheckedReading(f[field].text, chars_[c].digits_left,
                                                        chars_[c].digits_right);
      if (!v) {
        Refuse(number, char_text + " READING " + NumText(j) + " BAD VALUE");
        return;
      }
      values[static_cast<size_t>(j) - 1] = *v;
    }
    sample.flags.push_back(flag);
    sample.readings.push_back(values);
  }
  ++verdict_.samples;
  if (take_) take_(sample);
}

std::optional<float> CheckedReading(std::string_view text, int left, int right) {
  const std::string t = Trim(text);
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::string whole;
  while (i < t.size() && IsDigit(t[i])) whole += t[i++];
  std::string fraction;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) fraction += t[i++];
  }
  if (i != t.size() || (whole.empty() && fraction.empty())) return std::nullopt;
  const size_t significant = whole.find_first_not_of('0');
  const int whole_digits =
      significant == std::string::npos ? 0 : static_cast<int>(whole.size() - significant);
  if (whole_digits > left || static_cast<int>(fraction.size()) > right) return std::nullopt;
  return RoundTo(static_cast<float>(LeadingNumber(t)), right);
}

std::optional<std::string> CheckedTime(std::string_view text) {
  const std::string t = Trim(text);
  if (t.empty()) return std::string();
  const size_t colon = t.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 2 || t.size() != colon + 3)
    return std::nullopt;
  for (size_t i = 0; i < t.size(); ++i)
    if (i != colon && !IsDigit(t[i])) return std::nullopt;
  const int hours = std::stoi(t.substr(0, colon));
  const int minutes = std::stoi(t.substr(colon + 1));
  if (hours > 23 || minutes > 59) return std::nullopt;
  return (hours < 10 ? "0" : "") + NumText(hours) + ":" + t.substr(colon + 1);
}

ImportCheck CheckSampleCsv(std::string_view text, const std::vector<Characteristic>& chars,
                           int readings) {
  ImportCheck out;
  SampleCsvChecker check(chars, readings,
                         [&](const ImportedSample& s) { out.samples.push_back(s); });
  check.Feed(text);
  const CsvVerdict verdict = check.Finish();
  if (!verdict.error.empty()) {
    out.samples.clear();
    out.bad_line = static_cast<int>(verdict.bad_line);
    out.error = verdict.error;
  }
  return out;
}

std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line) {
  // The line is given without its end: every byte of it is a character of a field.
  CsvLines parser(kUnlimited, kUnlimited);
  for (const char c : line) parser.Char(c);
  if (parser.QuoteOpen()) return std::nullopt;
  std::vector<std::string> fields;
  for (const CsvField& f : parser.fields)
    fields.push_back(std::string(f.leading, ' ') + f.text + std::string(f.trailing, ' '));
  return fields;
}

}  // namespace spc
