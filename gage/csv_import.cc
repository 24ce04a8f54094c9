#include "gage/csv_import.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

#include "basic/number_text.h"
#include "basic/trim.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

// A file of readings holds at most a few thousand short lines.
constexpr int64_t kMaxCsvBytes = 1 << 20;

// These names are compared with the upper-cased header fields. They must agree with CsvHeader,
// which the screen and the refusals show to the user.
std::vector<std::string> CsvColumns(Method method) {
  switch (method) {
    case Method::kRange:
    case Method::kAverageRange:
      return {"PART", "APPRAISER", "TRIAL", "READING"};
    case Method::kBias:
      return {"READING"};
    case Method::kLinearity:
      break;
  }
  return {"REFERENCE", "READING"};
}

// Blank lines at the end are dropped, but those in between are kept, so that an index still gives
// the line number in the file and CheckGageCsv can refuse them by it.
std::vector<std::string> Lines(std::string_view text) {
  // Spreadsheets begin a UTF-8 file with a byte order mark; it belongs to no field.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> lines;
  size_t start = 0;
  // The test is <= so that the piece after the last newline counts too: "A\r\nB\r\n" gives A, B
  // and an empty line, which is then dropped as trailing.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  return lines;
}

// Digits only, so signs, points and inner blanks fail, while "007" is 7. The limit of four
// characters keeps std::stoi from overflowing. On failure n is left untouched.
bool WholeNumber(const std::string& text, int& n) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  n = std::stoi(text);
  return true;
}

// "PART 11 IS NOT 1 TO 10", or for a count the method fixes "TRIAL 2 IS NOT 1".
std::string OutsideRule(const char* what, const std::string& text, const CountRule& rule) {
  return std::string(what) + " " + text + " IS NOT " + NumText(rule.least) +
         (rule.fixed() ? "" : " TO " + NumText(rule.most));
}

// "THE FILE HOLDS 3 PARTS; THE METHOD TAKES 5 TO 10".
std::string CountOutside(int n, const CountRule& rule) {
  return "THE FILE HOLDS " + NumText(n) + " " + rule.name + "; THE METHOD TAKES " +
         NumText(rule.least) + (rule.fixed() ? "" : " TO " + NumText(rule.most));
}

// A field's text as a message quotes it: upper case as every message, a byte that is no
// printable ASCII (a character of another code page) as "?", and cut after 12.
std::string Shown(const std::string& text) {
  std::string shown = UpperCase(text.size() > 12 ? text.substr(0, 12) + "..." : text);
  // One of the two comparisons catches a byte above 127 whether char is signed or not.
  for (char& c : shown)
    if (c < ' ' || c > '~') c = '?';
  return shown;
}

// The counts and readings stay at their defaults; a non-empty error is what tells a caller that
// the file was refused.
CsvReadings Refuse(int line, std::string error) {
  CsvReadings out;
  out.bad_line = line;
  out.error = std::move(error);
  return out;
}

}  // namespace

const char* CsvHeader(Method method) {
  switch (method) {
    case Method::kRange:
    case Method::kAverageRange:
      return "PART,APPRAISER,TRIAL,READING";
    case Method::kBias:
      return "READING";
    case Method::kLinearity:
      break;
  }
  return "REFERENCE,READING";
}

// Starts with one field and adds one at each comma, so an empty line has one empty field and "A,"
// has two. No value means a quote was still open at the end; as the text is already cut into
// lines, a quoted field cannot run over a line break.
std::optional<std::vector<std::string>> SplitCsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one and a comma is plain text: "a ""b"", c",5
      // gives the fields a "b", c and 5. The pair must be tested before the closing quote, or its
      // first half would end the quoting.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      // A quote may open anywhere in a field, not just at its start: ab"c,d"e is the one field
      // abc,de.
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

CsvReadings CheckGageCsv(std::string_view text, const MethodRules& rules) {
  const std::vector<std::string> lines = Lines(text);
  if (lines.empty()) return Refuse(0, "THE FILE IS EMPTY");
  const std::vector<std::string> columns = CsvColumns(rules.method);
  // Where each named column stands in a line.
  std::map<std::string, size_t> at;
  {
    const auto header = SplitCsvFields(lines[0]);
    if (!header) return Refuse(1, "A QUOTE IS NOT CLOSED");
    for (size_t i = 0; i < header->size(); ++i) {
      const std::string name = UpperCase(Trim((*header)[i]));
      // Refuses unknown and repeated names here, so that comparing the sizes afterwards is enough
      // to show that no column is absent.
      if (std::find(columns.begin(), columns.end(), name) == columns.end() || at.count(name))
        return Refuse(1, std::string("THE HEADER IS NOT ") + CsvHeader(rules.method));
      at[name] = i;
    }
    if (at.size() != columns.size())
      return Refuse(1, std::string("THE HEADER IS NOT ") + CsvHeader(rules.method));
  }
  using Key3 = std::tuple<int, int, int>;          // appraiser, part, trial
  // Keeps the line beside each reading so that a repeated combination can name the earlier line.
  std::map<Key3, std::pair<double, int>> crossed;  // the reading and its line
  std::vector<double> plain;
  std::vector<std::pair<double, double>> pairs;  // reference, reading
  for (size_t i = 1; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto fields = SplitCsvFields(lines[i]);
    if (!fields) return Refuse(number, "A QUOTE IS NOT CLOSED");
    // Comes before the count of fields, because a blank line splits into one field and would
    // otherwise be reported as having the wrong number of them.
    if (Trim(lines[i]).empty()) return Refuse(number, "THE LINE IS EMPTY");
    if (fields->size() != columns.size())
      return Refuse(number, NumText(static_cast<int>(fields->size())) + " FIELDS, NOT " +
                                NumText(static_cast<int>(columns.size())));
    // Looks the column up by name, so the file's column order does not matter. Only names from
    // CsvColumns may be asked for: at[] would add any other as column 0.
    const auto field = [&](const char* name) { return Trim((*fields)[at[name]]); };
    const std::string reading_text = field("READING");
    const auto reading = ParseReading(reading_text);
    if (reading_text.empty()) return Refuse(number, "THE READING IS EMPTY");
    if (!reading) return Refuse(number, "READING " + Shown(reading_text) + " IS NOT A NUMBER");
    if (!ReadingInRange(*reading))
      return Refuse(number, "READING " + Shown(reading_text) + " IS OUT OF RANGE");
    switch (rules.method) {
      case Method::kRange:
      case Method::kAverageRange: {
        int part = 0, trial = 0;
        const std::string part_text = field("PART"), trial_text = field("TRIAL");
        const std::string appraiser_text = UpperCase(field("APPRAISER"));
        // Only the upper limit can be judged on a single line. Where a method takes 5 to 10 parts,
        // part 3 passes here, and whether there are at least 5 is settled by the last check.
        if (!WholeNumber(part_text, part) || part < 1 || part > rules.parts.most)
          return Refuse(number,
                        OutsideRule("PART", Shown(part_text), CountRule{1, rules.parts.most}));
        // One letter becomes an index, C giving 2. Empty or longer text becomes -1, so it gets the
        // same message as a letter out of range.
        const int appraiser = appraiser_text.size() == 1 ? appraiser_text[0] - 'A' : -1;
        if (appraiser < 0 || appraiser >= rules.appraisers.most)
          return Refuse(number, "APPRAISER " + Shown(appraiser_text) + " IS NOT A TO " +
                                    AppraiserLetter(rules.appraisers.most - 1));
        if (!WholeNumber(trial_text, trial) || trial < 1 || trial > rules.trials.most)
          return Refuse(number,
                        OutsideRule("TRIAL", Shown(trial_text), CountRule{1, rules.trials.most}));
        const Key3 key{appraiser, part - 1, trial - 1};
        // A second reading for the same part, appraiser and trial is refused; neither the first
        // nor the last wins silently.
        if (auto it = crossed.find(key); it != crossed.end())
          return Refuse(number, "PART " + NumText(part) + " APPRAISER " +
                                    AppraiserLetter(appraiser) + " TRIAL " + NumText(trial) +
                                    " IS ALSO ON LINE " + NumText(it->second.second));
        crossed[key] = {*reading, number};
        break;
      }
      case Method::kBias:
        plain.push_back(*reading);
        break;
      case Method::kLinearity: {
        const std::string ref_text = field("REFERENCE");
        const auto ref = ParseReading(ref_text);
        if (ref_text.empty()) return Refuse(number, "THE REFERENCE IS EMPTY");
        if (!ref || !ReadingInRange(*ref))
          return Refuse(number, "REFERENCE " + Shown(ref_text) +
                                    (ref ? " IS OUT OF RANGE" : " IS NOT A NUMBER"));
        pairs.emplace_back(*ref, *reading);
        break;
      }
    }
  }
  // Past this point there is at least one reading, since every line after the header has either
  // added one or been refused. The linearity case relies on it when it takes by_reference.begin().
  if (lines.size() == 1) return Refuse(0, "THE FILE HOLDS NO READING");
  CsvReadings out;
  switch (rules.method) {
    case Method::kRange:
    case Method::kAverageRange: {
      // The counts come from the highest index seen, not from how many differ: parts 1, 2 and 4
      // count as 4, and the loops below then report part 3 as missing.
      for (const auto& [key, value] : crossed) {
        out.appraisers = std::max(out.appraisers, std::get<0>(key) + 1);
        out.parts = std::max(out.parts, std::get<1>(key) + 1);
        out.trials = std::max(out.trials, std::get<2>(key) + 1);
      }
      // Writes the readings by appraiser, then part, with the trial changing fastest, whatever the
      // order of the lines. With 5 parts and 3 trials, the first reading of appraiser B is at
      // index 15.
      for (int a = 0; a < out.appraisers; ++a)
        for (int p = 0; p < out.parts; ++p)
          for (int t = 0; t < out.trials; ++t) {
            auto it = crossed.find(Key3{a, p, t});
            if (it == crossed.end())
              return Refuse(0, "PART " + NumText(p + 1) + " APPRAISER " + AppraiserLetter(a) +
                                   " TRIAL " + NumText(t + 1) + " IS MISSING");
            out.readings.push_back(it->second.first);
          }
      break;
    }
    case Method::kBias:
      // All readings belong to one part and one appraiser, so each line is a further trial, in the
      // file's order.
      out.appraisers = out.parts = 1;
      out.trials = static_cast<int>(plain.size());
      out.readings = plain;
      break;
    case Method::kLinearity: {
      // The map gathers the lines of one reference wherever they stand and puts the references in
      // rising order; within a reference the readings keep the file's order.
      std::map<double, std::vector<double>> by_reference;
      for (auto [ref, reading] : pairs) by_reference[ref].push_back(reading);
      out.appraisers = 1;
      out.parts = static_cast<int>(by_reference.size());
      out.trials = static_cast<int>(by_reference.begin()->second.size());
      for (const auto& [ref, readings] : by_reference) {
        // The lowest reference sets the number of trials. The others must match it, because the
        // readings go into one flat list whose only layout is parts times trials.
        if (static_cast<int>(readings.size()) != out.trials)
          return Refuse(
              0, "REFERENCE " + ValueText(ref, 12) + " HAS " +
                     NumText(static_cast<int>(readings.size())) + " READINGS, REFERENCE " +
                     ValueText(by_reference.begin()->first, 12) + " HAS " + NumText(out.trials));
        out.references.push_back(ref);
        for (double r : readings) out.readings.push_back(r);
      }
      break;
    }
  }
  // Checked last, so a gap in the readings is reported before a count the method does not take.
  for (auto [rule, n] : {std::pair{rules.appraisers, out.appraisers},
                         std::pair{rules.parts, out.parts}, std::pair{rules.trials, out.trials}})
    if (!rule.Allows(n)) return Refuse(0, CountOutside(n, rule));
  return out;
}

// Expects a result without error. The old readings are replaced as a whole, and old references are
// cleared for every method, so none outlive the values they belonged to.
void TakeCsvReadings(GageStudy& s, const CsvReadings& csv) {
  s.appraisers = csv.appraisers;
  s.parts = csv.parts;
  s.trials = csv.trials;
  s.readings.assign(csv.readings.begin(), csv.readings.end());
  s.references.clear();
  if (s.method == Method::kLinearity)
    s.references.assign(csv.references.begin(), csv.references.end());
  s.changed = true;
}

// False comes in two kinds: with a reason, for a file that is absent or too large, and with reason
// left as it was when Guarded reported a failure. A path that begins with "/" is used as a host
// path; others are translated by HostPath.
bool ReadNamedFile(Pc& pc, ErrorTrap& trap, int place, const std::string& path, std::string& bytes,
                   std::string& reason) {
  const bool host_path = !path.empty() && path[0] == '/';
  std::string host;
  if (!Guarded(trap, place, [&] { host = host_path ? path : pc.files().HostPath(path); }))
    return false;
  HostFs& fs = pc.files().host();
  if (!fs.Exists(host) || fs.IsDir(host)) {
    reason = path + " DOES NOT EXIST";
    return false;
  }
  // This first opening only learns the size, so that a huge file is turned away before it is read.
  // If it fails, size stays -1 and passes the limit, and the guarded read below meets the error
  // and raises it.
  int64_t size = -1;
  int handle = -1;
  if (fs.OpenReadOnly(host, handle) == 0) {
    if (fs.Size(handle, size) != 0) size = -1;
    fs.Close(handle);
  }
  if (size > kMaxCsvBytes) {
    reason = path + " IS OVER " + NumText(static_cast<int>(kMaxCsvBytes)) + " BYTES";
    return false;
  }
  return Guarded(trap, place, [&] {
    if (host_path) {
      int h = -1;
      if (int err = fs.OpenReadOnly(host, h))
        throw DosError(DosCodeFromErrno(err, DosOp::kOpenFile, false), path);
      int64_t n = 0;
      int err = fs.Size(h, n);
      if (err == 0) err = fs.ReadAt(h, 0, static_cast<size_t>(n), bytes);
      // Closed before err is looked at, so the handle is released when the size or the read fails
      // too.
      fs.Close(h);
      if (err) throw DosError(DosCodeFromErrno(err, DosOp::kReadWrite, false), path);
    } else {
      bytes = pc.files().ReadFile(path);
    }
  });
}

void ImportReadings(GageProgram& g) {
  TextDisplay& d = g.pc.display();
  DrawGageFrame(g, "IMPORT READINGS");
  d.PrintAt(3, 3, "A CSV FILE: ITS FIRST LINE NAMES THE");
  d.PrintAt(4, 3, "COLUMNS, IN ANY ORDER:");
  d.PrintAt(6, 5, CsvHeader(g.rules.method));
  d.PrintAt(8, 3, "THEN ONE READING A LINE.");
  int row = 10;
  if (g.rules.method == Method::kRange || g.rules.method == Method::kAverageRange) {
    d.PrintAt(row++, 3,
              "PART: 1 TO " + NumText(g.rules.parts.most) + "   APPRAISER: A TO " +
                  AppraiserLetter(g.rules.appraisers.most - 1));
    d.PrintAt(row++, 3,
              "TRIAL: 1" + (g.rules.trials.most > 1 ? " TO " + NumText(g.rules.trials.most)
                                                    : std::string()));
  }
  if (g.rules.method == Method::kLinearity)
    d.PrintAt(row++, 3, "THE SAME NUMBER OF READINGS FOR EACH REFERENCE");
  // The row has already moved past the last line printed, so adding 1 leaves one blank row above
  // this text, however many lines the method needed.
  d.PrintAt(row + 1, 3, "THE FILE'S COUNTS AND VALUES REPLACE THE");
  d.PrintAt(row + 2, 3, "STUDY'S; ITS SET-UP STAYS.");
  d.PrintAt(13, 49, "CSV FILE TO IMPORT:");
  d.PrintAt(22, 49, "<Enter> IMPORT");
  ShowExitLegend(g.pc);
  std::string name;
  const Key last =
      EditField(g.pc, FieldSpec{14, 49, 30, CharClass::kText, {key::kF2}, g.ctx.display}, name);
  name = Trim(name);
  // Leaving with F2 or Esc, or with a blank name, returns without touching the study or its
  // messages.
  if (key::ExtendedCode(last) == key::kF2 || last == Key(1, key::kEsc) || name.empty()) return;
  std::string text, reason;
  if (!ReadNamedFile(g.pc, g.trap, PlaceNumber(Place::kGageReadCsv), name, text, reason)) {
    // Without a reason the messages stay as they are, since the failure went through the trap.
    if (!reason.empty()) g.messages = {reason.substr(0, 30), "NOTHING IMPORTED."};
    return;
  }
  const CsvReadings csv = CheckGageCsv(text, g.rules);
  if (!csv.error.empty()) {
    g.messages = {csv.bad_line > 0 ? "CSV LINE " + NumText(csv.bad_line) + " REFUSED:"
                                   : std::string("CSV FILE REFUSED:")};
    for (std::string& l : WrapText(csv.error, 30)) g.messages.push_back(std::move(l));
    // Keeps the heading and at most two wrapped lines of the error, so with the closing line there
    // are never more than four messages.
    g.messages.resize(std::min<size_t>(g.messages.size(), 3));
    g.messages.push_back("NOTHING IMPORTED.");
    return;
  }
  // Asks only when there is something to lose; any answer but Y keeps the entered readings.
  if (g.study.ValuesEntered() > 0) {
    ShowMessages(g.pc, {"THE FILE'S READINGS REPLACE", "THOSE ENTERED."});
    if (AskYesNo(g.pc, g.ctx, 17) != "Y") {
      g.messages = {"NOTHING IMPORTED."};
      return;
    }
  }
  TakeCsvReadings(g.study, csv);
  // CountsText reads the study, so this must follow TakeCsvReadings to show the new counts.
  g.messages = {NumText(static_cast<int>(csv.readings.size())) + " READINGS IMPORTED:",
                CountsText(g.study, 30)};
}

}  // namespace spc
