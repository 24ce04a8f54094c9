/*
 * Stands in for four gage study programs that differ only in name, role and study type. A start
 * with a handoff shows the transfer block that came back and leaves for the package menu. Any
 * other start builds a block, from a results file named as the first argument or from values typed
 * on the screen, and passes it encoded to CALXFER. A file that cannot be read or used is reported
 * instead, and nothing is handed over.
 */
#include "outside/gage_study.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include "basic/number_text.h"
#include "basic/trim.h"
#include "store/coding.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

struct GageStudy {
  const char* name;
  const char* role;
  int16_t study_type;
};

constexpr GageStudy kGrQuick{"GR-QUICK", "gage study, short method", study::kShortMethod};
constexpr GageStudy kGrFull{"GR-FULL", "gage study, long method", study::kLongMethod};
constexpr GageStudy kGrBias{"GR-BIAS", "gage study, gage accuracy", study::kGageAccuracy};
constexpr GageStudy kGrSlope{"GR-SLOPE", "gage study, gage linearity", study::kGageLinearity};

// One line for each value of a TransferBlock, in the order of its fields; ParseGageStudyInput
// indexes the lines up to 11, so the two must change together.
constexpr size_t kInputLines = 12;
constexpr int kFieldColumn = 22;

// Text starts at column 3 and is cut to 76 characters, so it ends at column 78 at the latest and
// cannot wrap to the next row.
void Line(Pc& pc, int row, std::string_view text) {
  pc.display().PrintAt(row, 3, text.substr(0, 76));
}

void ShowTitle(Pc& pc, const GageStudy& study) {
  TextDisplay& d = pc.display();
  d.SetActivePage(0);
  d.SetVisiblePage(0);
  d.Color(7, 0);
  d.Cls();
  Line(pc, 2, std::string(study.name) + " - " + study.role + " (stand-in)");
}

// StartProgram does not come back, which is what lets this function and ShowReturn be noreturn.
[[noreturn]] void KeyThenPackageMenu(Pc& pc) {
  Line(pc, 22, "A key leaves for the package menu.");
  GetKey(pc);
  pc.StartProgram("PK-MAN", std::nullopt);
}

// Started again by CALXFER: shows what came back, then leaves for the package menu.
[[noreturn]] void ShowReturn(Pc& pc, const GageStudy& study) {
  ShowTitle(pc, study);
  std::string error;
  // The handoff is dereferenced without a test, so the caller must have checked that there is one.
  // A block that fails to decode is shown as damaged, with the decoder's reason.
  auto block = DecodeTransferBlock(*pc.handoff(), error);
  if (!block) {
    Line(pc, 4, "Returned to, but the transfer block handed back is damaged:");
    Line(pc, 5, error);
  } else {
    Line(pc, 4, "Returned from CALXFER with the transfer block:");
    const std::string type = NumText(block->study_type) + " " + StudyTypeName(block->study_type);
    Line(pc, 6, "Data directory     " + block->default_directory);
    Line(pc, 7, "Study type         " + type);
    Line(pc, 8, "Result text A      " + RightTrim(block->result_a));
  }
  KeyThenPackageMenu(pc);
}

// A results file named by a DOS path, or by a host path when it begins with "/".
std::string ReadInputFile(Pc& pc, const std::string& path) {
  if (path.empty() || path[0] != '/') return pc.files().ReadFile(path);
  HostFs& fs = pc.files().host();
  int handle = -1;
  // Host errors are turned into DosError here, so RunGageStudy needs one catch for both kinds of
  // path.
  if (int err = fs.OpenReadOnly(path, handle))
    throw DosError(DosCodeFromErrno(err, DosOp::kOpenFile, false), path);
  int64_t size = 0;
  std::string bytes;
  int err = fs.Size(handle, size);
  if (err == 0) err = fs.ReadAt(handle, 0, static_cast<size_t>(size), bytes);
  // The handle is closed before the error is looked at, so a failed size or read does not leave it
  // open.
  fs.Close(handle);
  if (err) throw DosError(DosCodeFromErrno(err, DosOp::kReadWrite, false), path);
  return bytes;
}

// Longer text is cut to the size of the array, and shorter text leaves the remaining bytes zero.
UnusedBytes RawBytes(std::string_view text) {
  UnusedBytes bytes{};
  text.copy(bytes.data(), std::min(text.size(), bytes.size()));
  return bytes;
}

// One editable value on the screen. The text pointer leads into the caller's block, so an edit
// changes the block at once and no copying back is needed.
struct Field {
  int row;
  const char* label;
  std::string* text;
  int width;
};

// The values typed on the stand-in's own screen. False when the user leaves with F2 or Esc.
bool TypeBlock(Pc& pc, const GageStudy& study, TransferBlock& b) {
  ShowTitle(pc, study);
  Line(pc, 4, "Type the results to hand to CALXFER.");
  // The order here is the order in which Enter visits the fields. The study type is shown on row 9
  // but is not in the table, so it cannot be edited.
  const Field fields[] = {
      {6, "Data directory", &b.default_directory, 40},
      {7, "Colour set", &b.colour_set, 1},
      {8, "First transfer", &b.first_transfer, 1},
      {11, "Result text A", &b.result_a, kResultTextWidth},
      {12, "Result text B", &b.result_b, kResultTextWidth},
      {13, "Result text C", &b.result_c, kResultTextWidth},
      {14, "Result text D", &b.result_d, kResultTextWidth},
      {15, "Result text E", &b.result_e, kResultTextWidth},
      {16, "Result text F", &b.result_f, kShortResultTextWidth},
  };
  TextDisplay& d = pc.display();
  for (const Field& f : fields) {
    Line(pc, f.row, f.label);
    d.PrintAt(f.row, kFieldColumn, FitText(*f.text, f.width));
  }
  // "Study type" and nine blanks make 19 characters from column 3, which puts the value at column
  // 22 in line with the fields.
  Line(pc, 9,
       std::string("Study type") + std::string(9, ' ') + NumText(b.study_type) + " " +
           StudyTypeName(b.study_type));
  Line(pc, 19, "<Enter> Next Field    <Ctrl>+<Left> Prev Field");
  Line(pc, 20, "<F1> Start CALXFER    <F2> Package menu");
  constexpr int kCount = static_cast<int>(std::size(fields));
  for (int i = 0;;) {
    const Field& f = fields[i];
    Key last;
    EditField(pc, f.row, kFieldColumn, *f.text, f.width, "st;<", "C", last, "");
    d.PrintAt(f.row, kFieldColumn, FitText(*f.text, f.width));
    switch (key::ExtendedCode(last)) {
      case key::kF1:
        return true;
      case key::kF2:
        return false;
      case key::kCtrlLeft:
        // Adding kCount before the remainder keeps the index from going negative: from field 0 of
        // 9, (0 + 9 - 1) % 9 gives 8, the last field.
        i = (i + kCount - 1) % kCount;
        break;
      // Esc leaves like F2; any other key moves on, and from the last field back to the first.
      default:
        if (last == Key(1, key::kEsc)) return false;
        i = (i + 1) % kCount;
    }
  }
}

// Every path ends in starting another program. The handoff is tested before the arguments, so a
// return from CALXFER is shown even if arguments are present.
void RunGageStudy(Pc& pc, const GageStudy& study) {
  if (pc.handoff()) ShowReturn(pc, study);
  TransferBlock block;
  block.study_type = study.study_type;
  if (!pc.args().empty()) {
    const std::string& path = pc.args()[0];
    std::string headline;
    std::string error;
    try {
      const std::string text = ReadInputFile(pc, path);
      if (!ParseGageStudyInput(text, study.study_type, block, error))
        headline = "The results file " + path + " cannot be used:";
    } catch (const DosError& e) {
      headline = "The results file " + path + " cannot be read:";
      error = "DOS error " + std::to_string(e.code());
    }
    // A headline is set only when reading or parsing failed, so it also serves as the failure
    // flag.
    if (!headline.empty()) {
      ShowTitle(pc, study);
      Line(pc, 4, headline);
      Line(pc, 5, error + ".");
      KeyThenPackageMenu(pc);
    }
  } else {
    // These defaults are for typing only. A results file replaces the whole block, so a line it
    // leaves empty stays empty.
    block.default_directory = "C:\\";
    block.first_transfer = "N";
    if (!TypeBlock(pc, study, block)) pc.StartProgram("PK-MAN", std::nullopt);
  }
  pc.StartProgram("CALXFER", EncodeTransferBlock(block));
}

}  // namespace

// Reads one value per line, ended by LF or CR LF. On failure the block is left untouched and error
// holds a phrase without a full stop, which the caller adds.
bool ParseGageStudyInput(std::string_view text, int16_t own_study_type, TransferBlock& block,
                         std::string& error) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // A newline at the very end adds no empty line: "a\nb\n" gives two lines, while "a\n\n" gives
    // two as well, the second empty.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  if (lines.size() > kInputLines) {
    error = "it has " + std::to_string(lines.size()) + " lines; a transfer block has " +
            std::to_string(kInputLines) + " values";
    return false;
  }
  // A short file is allowed; the values it lacks become empty.
  lines.resize(kInputLines);
  int16_t study_type = own_study_type;
  if (const std::string& t = lines[4]; !t.empty()) {
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), study_type);
    // The whole line must be the number: "3x" stops before the end and " 3" does not start, while
    // 40000 is out of range for 16 bits. All three are refused with the same message.
    if (ec != std::errc() || end != t.data() + t.size()) {
      error = "line 5, the study type \"" + t + "\", is not a whole number";
      return false;
    }
  }
  block = TransferBlock{lines[0],   RawBytes(lines[1]), lines[2],  lines[3],
                        study_type, RawBytes(lines[5]), lines[6],  lines[7],
                        lines[8],   lines[9],           lines[10], lines[11]};
  return true;
}

void GrQuickMain(Pc& pc) {
  RunGageStudy(pc, kGrQuick);
}
void GrFullMain(Pc& pc) {
  RunGageStudy(pc, kGrFull);
}
void GrBiasMain(Pc& pc) {
  RunGageStudy(pc, kGrBias);
}
void GrSlopeMain(Pc& pc) {
  RunGageStudy(pc, kGrSlope);
}

}  // namespace spc
