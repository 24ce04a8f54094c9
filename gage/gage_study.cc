#include "gage/gage_study.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <vector>

#include "basic/number_text.h"
#include "basic/trim.h"
#include "platform/cp437.h"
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

constexpr size_t kInputLines = 12;
// Widths of result texts A to F, lines 7 to 12.
constexpr size_t kResultWidths[] = {kResultTextWidth, kResultTextWidth, kResultTextWidth,
                                    kResultTextWidth, kResultTextWidth, kShortResultTextWidth};
constexpr int kFieldColumn = 22;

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

[[noreturn]] void KeyThenPackageMenu(Pc& pc) {
  Line(pc, 22, "A key leaves for the package menu.");
  GetKey(pc);
  try {
    pc.StartProgram("PK-MAN", std::nullopt);
  } catch (const DosError&) {
    Line(pc, 22, "PROGRAM PK-MAN NOT FOUND. A key ends the program.");
    GetKey(pc);
    pc.EndProgram(1);
  }
}

// Started again by CALXFER: shows what came back, then leaves for the package menu.
[[noreturn]] void ShowReturn(Pc& pc, const GageStudy& study) {
  ShowTitle(pc, study);
  std::string error;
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

// A results file holds twelve short lines; anything much longer is no results file.
constexpr int64_t kMaxResultsFileBytes = 65536;

// A results file named by a DOS path, or by a host path when it begins with "/". False, with
// the reason, for a file too large to be one; it is then not read.
bool ReadInputFile(Pc& pc, const std::string& path, std::string& bytes, std::string& reason) {
  const std::string host = path.empty() || path[0] != '/' ? pc.files().HostPath(path) : path;
  HostFs& fs = pc.files().host();
  int handle = -1;
  if (int err = fs.OpenReadOnly(host, handle)) {
    const bool parent_missing = err == ENOENT && !fs.IsDir(host.substr(0, host.rfind('/') + 1));
    throw DosError(DosCodeFromErrno(err, DosOp::kOpenFile, parent_missing), path);
  }
  int64_t size = 0;
  int err = fs.Size(handle, size);
  if (err == 0 && size > kMaxResultsFileBytes) {
    fs.Close(handle);
    reason = "it is " + std::to_string(size) + " bytes long; a results file has at most " +
             std::to_string(kMaxResultsFileBytes);
    return false;
  }
  if (err == 0) err = fs.ReadAt(handle, 0, static_cast<size_t>(size), bytes);
  fs.Close(handle);
  if (err) throw DosError(DosCodeFromErrno(err, DosOp::kReadWrite, false), path);
  return true;
}

// Why a file could not be read, naming it.
std::string UnreadableReason(const std::string& path, int code) {
  const std::string error = "(DOS error " + std::to_string(code) + ")";
  switch (code) {
    case dos::kFileNotFound:
      return path + " does not exist " + error;
    case dos::kPathNotFound:
      return "the directory of " + path + " does not exist " + error;
    default:
      return error.substr(1, error.size() - 2);
  }
}

// One line of UTF-8 as code page 437 bytes. False, with the reason, for bytes that are not
// UTF-8 or a character the code page lacks. ASCII, control characters included, stays as it
// is.
bool Utf8ToCp437(std::string_view line, size_t line_number, std::string& out, std::string& error) {
  out.clear();
  const std::string where = "line " + std::to_string(line_number);
  for (size_t i = 0; i < line.size();) {
    const auto lead = static_cast<uint8_t>(line[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    size_t extra = 0;
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      ch = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      ch = lead & 0x07;
    } else {
      error = where + " is not UTF-8 text";
      return false;
    }
    if (i + extra >= line.size()) {
      error = where + " is not UTF-8 text";
      return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      const auto cont = static_cast<uint8_t>(line[i + k]);
      if ((cont & 0xC0) != 0x80) {
        error = where + " is not UTF-8 text";
        return false;
      }
      ch = ch << 6 | (cont & 0x3F);
    }
    // Over-long forms, surrogates and values past U+10FFFF are no UTF-8.
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (ch < least[extra] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
      error = where + " is not UTF-8 text";
      return false;
    }
    const std::optional<uint8_t> byte = UnicodeToCp437(ch);
    if (!byte) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
      error = where + " holds the character " + code + ", which code page 437 does not have";
      return false;
    }
    out += static_cast<char>(*byte);
    i += extra + 1;
  }
  return true;
}

UnusedBytes RawBytes(std::string_view text) {
  UnusedBytes bytes{};
  text.copy(bytes.data(), std::min(text.size(), bytes.size()));
  return bytes;
}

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
  Line(pc, 9,
       std::string("Study type") + std::string(9, ' ') + NumText(b.study_type) + " " +
           StudyTypeName(b.study_type));
  Line(pc, 19, "<Enter> Next Field    <Ctrl>+<Left> Prev Field");
  Line(pc, 20, "<F1> Start CALXFER    <F2> Package menu");
  constexpr int kCount = static_cast<int>(std::size(fields));
  for (int i = 0;;) {
    const Field& f = fields[i];
    Key last;
    last = EditField(pc,
                     FieldSpec{f.row,
                               kFieldColumn,
                               f.width,
                               CharClass::kText,
                               {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2},
                               DisplayType::kMonochrome},
                     *f.text);
    d.PrintAt(f.row, kFieldColumn, FitText(*f.text, f.width));
    switch (key::ExtendedCode(last)) {
      case key::kF1:
        return true;
      case key::kF2:
        return false;
      case key::kCtrlLeft:
        i = (i + kCount - 1) % kCount;
        break;
      default:
        if (last == Key(1, key::kEsc)) return false;
        i = (i + 1) % kCount;
    }
  }
}

void RunGageStudy(Pc& pc, const GageStudy& study) {
  if (pc.handoff()) ShowReturn(pc, study);
  TransferBlock block;
  block.study_type = study.study_type;
  if (!pc.args().empty()) {
    const std::string& path = pc.args()[0];
    std::string headline;
    std::string error;
    try {
      std::string text;
      if (!ReadInputFile(pc, path, text, error) ||
          !ParseGageStudyInput(text, study.study_type, block, error))
        headline = "The results file " + path + " cannot be used:";
    } catch (const DosError& e) {
      headline = "The results file " + path + " cannot be read:";
      error = UnreadableReason(path, e.code());
    }
    if (!headline.empty()) {
      ShowTitle(pc, study);
      Line(pc, 4, headline);
      Line(pc, 5, error + ".");
      KeyThenPackageMenu(pc);
    }
  } else {
    block.default_directory = "C:\\";
    block.first_transfer = "N";
    if (!TypeBlock(pc, study, block)) pc.StartProgram("PK-MAN", std::nullopt);
  }
  try {
    pc.StartProgram("CALXFER", EncodeTransferBlock(block));
  } catch (const DosError&) {
    ShowTitle(pc, study);
    Line(pc, 4, "PROGRAM CALXFER NOT FOUND.");
    Line(pc, 5, "The results were not transferred.");
    KeyThenPackageMenu(pc);
  }
}

}  // namespace

bool ParseGageStudyInput(std::string_view text, int16_t own_study_type, TransferBlock& block,
                         std::string& error) {
  // Editors of some systems begin a UTF-8 file with a byte order mark; it is no character.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  // Empty lines after the last value carry nothing.
  while (lines.size() > kInputLines && lines.back().empty()) lines.pop_back();
  if (lines.size() > kInputLines) {
    error = "it has " + std::to_string(lines.size()) + " lines; a transfer block has " +
            std::to_string(kInputLines) + " values";
    return false;
  }
  lines.resize(kInputLines);
  // Lines 2 and 6 are bytes no program reads: taken as they stand. The others are texts.
  for (size_t n = 1; n <= kInputLines; ++n) {
    if (n == 2 || n == 6) continue;
    std::string& line = lines[n - 1];
    std::string converted;
    if (!Utf8ToCp437(line, n, converted, error)) return false;
    line = std::move(converted);
    const size_t width = n >= 7 ? kResultWidths[n - 7] : kMaxTransferText;
    if (line.size() > width) {
      error = "line " + std::to_string(n) + " is " + std::to_string(line.size()) +
              " characters long; its value has at most " + std::to_string(width);
      return false;
    }
  }
  int16_t study_type = own_study_type;
  if (const std::string& t = lines[4]; !t.empty()) {
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), study_type);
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
