/*
 * Saves gage studies as binary files and opens them again, with the screens for both. SaveStudy
 * asks for a name and passes it to WriteStudy, which encodes g.study and puts the file in place.
 * OpenStudy lists what SavedStudyNames finds and hands the choice to LoadStudy, which replaces
 * g.study only after DecodeStudyFile has accepted every byte it checks. Encoding and decoding
 * share the offsets below and the order of the values, so a change to one needs the same change in
 * the other.
 */
#include "gage/study_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/rounding.h"
#include "basic/trim.h"
#include "store/coding.h"
#include "store/places.h"
#include "ui/edit_field.h"
#include "ui/list_window.h"
#include "ui/screen_pieces.h"

namespace spc {
namespace {

constexpr char kMagic[] = "SPCG";
constexpr int16_t kVersion = 1;

// Offsets of the header (docs/gage-study-file.md).
constexpr size_t kMagicAt = 0;
constexpr size_t kVersionAt = 4;
constexpr size_t kStudyTypeAt = 6;
// Each text field starts where the one before ends: the gage id takes 20 bytes from 8, so the
// description is at 28. A change to a width in study.h moves every offset after it.
constexpr size_t kGageIdAt = 8;
constexpr size_t kDescriptionAt = 28;
constexpr size_t kCharacteristicAt = 48;
constexpr size_t kUnitsAt = 68;
constexpr size_t kDateAt = 76;
// One byte of flags; the byte after it stays 0, and the doubles start at 88.
constexpr size_t kGivenAt = 86;
constexpr size_t kToleranceAt = 88;
constexpr size_t kProcessSigmaAt = 96;
constexpr size_t kReferenceAt = 104;
constexpr size_t kAppraisersAt = 112;
constexpr size_t kPartsAt = 114;
constexpr size_t kTrialsAt = 116;
constexpr size_t kValueCountAt = 118;

// Bits of the byte at kGivenAt: a study with a tolerance and a reference but no process sigma
// stores 1 + 4 = 5.
constexpr uint8_t kToleranceGiven = 1, kProcessSigmaGiven = 2, kReferenceGiven = 4;
constexpr char kEntered = 'Y', kNotEntered = 'N';

// The cast matters because isalnum is undefined for negative char values. Dots and backslashes are
// refused, so a name cannot alter the folder or extension that StudyFilePath builds.
bool NameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// A mark byte, then the double. The mark tells an entered 0 from a value not entered, which is
// also stored as 0.
void PutValue(std::string& out, const std::optional<double>& v) {
  std::string field(kStudyFileValue, '\0');
  field[0] = v ? kEntered : kNotEntered;
  PutDouble(field, 1, v.value_or(0));
  out += field;
}

}  // namespace

// The header starts as zeros, so bytes no field writes are 0. The values follow it: the references
// of a linearity study first, then the readings in the order of GageStudy::Index.
std::string EncodeStudyFile(const GageStudy& s) {
  std::string out(kStudyFileHeader, '\0');
  out.replace(kMagicAt, 4, kMagic);
  PutInt16(out, kVersionAt, kVersion);
  PutInt16(out, kStudyTypeAt, RulesOf(s.method).study_type);
  PutText(out, kGageIdAt, s.gage_id, kGageIdWidth);
  PutText(out, kDescriptionAt, s.description, kDescriptionWidth);
  PutText(out, kCharacteristicAt, s.characteristic, kCharacteristicWidth);
  PutText(out, kUnitsAt, s.units, kUnitsWidth);
  PutText(out, kDateAt, s.date, kDateWidth);
  out[kGivenAt] = static_cast<char>((s.tolerance ? kToleranceGiven : 0) |
                                    (s.process_sigma ? kProcessSigmaGiven : 0) |
                                    (s.reference ? kReferenceGiven : 0));
  PutDouble(out, kToleranceAt, s.tolerance.value_or(0));
  PutDouble(out, kProcessSigmaAt, s.process_sigma.value_or(0));
  PutDouble(out, kReferenceAt, s.reference.value_or(0));
  PutInt16(out, kAppraisersAt, static_cast<int16_t>(s.appraisers));
  PutInt16(out, kPartsAt, static_cast<int16_t>(s.parts));
  PutInt16(out, kTrialsAt, static_cast<int16_t>(s.trials));
  // The count covers empty places too, so the length of the file depends on the counts of the
  // study and not on how much was entered.
  PutInt16(out, kValueCountAt, static_cast<int16_t>(s.ValuesWanted()));
  if (s.method == Method::kLinearity)
    for (const auto& r : s.references) PutValue(out, r);
  for (const auto& r : s.readings) PutValue(out, r);
  return out;
}

// Sets error only when it returns nothing. The checks build on each other: the header must be
// whole before its fields are read, and the counts must be right before they size anything.
std::optional<GageStudy> DecodeStudyFile(std::string_view bytes, Method method,
                                         std::string& error) {
  const MethodRules& rules = RulesOf(method);
  const std::string b(bytes);
  if (b.size() < kStudyFileHeader || b.compare(kMagicAt, 4, kMagic) != 0) {
    error = "IT IS NO STUDY FILE";
    return std::nullopt;
  }
  if (GetInt16(b, kVersionAt) != kVersion) {
    error = "ITS VERSION IS " + NumText(GetInt16(b, kVersionAt)) + ", NOT 1";
    return std::nullopt;
  }
  // The extension alone does not decide the method: a file of another program renamed to this
  // one's extension is refused here.
  if (const int16_t type = GetInt16(b, kStudyTypeAt); type != rules.study_type) {
    error = "IT IS A STUDY OF TYPE " + NumText(type) + ", NOT " + NumText(rules.study_type);
    return std::nullopt;
  }
  // The default counts NewStudy gives hold only until SetCounts puts in those of the file.
  GageStudy s = NewStudy(method, RightTrim(GetText(b, kDateAt, kDateWidth)));
  s.gage_id = RightTrim(GetText(b, kGageIdAt, kGageIdWidth));
  s.description = RightTrim(GetText(b, kDescriptionAt, kDescriptionWidth));
  s.characteristic = RightTrim(GetText(b, kCharacteristicAt, kCharacteristicWidth));
  s.units = RightTrim(GetText(b, kUnitsAt, kUnitsWidth));
  const auto given = static_cast<uint8_t>(b[kGivenAt]);
  // A clear flag gives nothing, whatever the eight bytes hold.
  const auto number = [&](uint8_t flag, size_t at) -> std::optional<double> {
    if (!(given & flag)) return std::nullopt;
    return GetDouble(b, at);
  };
  s.tolerance = number(kToleranceGiven, kToleranceAt);
  s.process_sigma = number(kProcessSigmaGiven, kProcessSigmaAt);
  s.reference = number(kReferenceGiven, kReferenceAt);
  for (const auto& v : {s.tolerance, s.process_sigma, s.reference})
    if (v && (!std::isfinite(*v) || !ReadingInRange(*v))) {
      error = "A VALUE OF ITS SET-UP IS NO NUMBER";
      return std::nullopt;
    }
  // ReadingInRange lets 0 and negative values through, which suits a reference value but not these
  // two.
  if ((s.tolerance && *s.tolerance <= 0) || (s.process_sigma && *s.process_sigma <= 0)) {
    error = "ITS TOLERANCE OR PROCESS SIGMA IS NOT ABOVE 0";
    return std::nullopt;
  }
  const int a = GetInt16(b, kAppraisersAt), p = GetInt16(b, kPartsAt), t = GetInt16(b, kTrialsAt);
  // Tested before SetCounts, which would otherwise size its vectors by whatever numbers a damaged
  // file holds, negative ones included.
  if (std::string why = CountError(rules, a, p, t); !why.empty()) {
    error = "ITS COUNTS ARE WRONG: " + why;
    return std::nullopt;
  }
  SetCounts(s, a, p, t);
  const int n = GetInt16(b, kValueCountAt);
  // The stored count repeats what the three counts already fix, so a difference means a damaged
  // header.
  if (n != s.ValuesWanted()) {
    error = "IT SAYS IT HOLDS " + NumText(n) + " VALUES, NOT " + NumText(s.ValuesWanted());
    return std::nullopt;
  }
  const size_t length = kStudyFileHeader + static_cast<size_t>(n) * kStudyFileValue;
  // With the length exact, the reads in next below cannot run past the end and need no test of
  // their own.
  if (b.size() != length) {
    error = "IT IS " + NumText(static_cast<int>(b.size())) + " BYTES LONG, NOT " +
            NumText(static_cast<int>(length));
    return std::nullopt;
  }
  size_t at = kStudyFileHeader;
  // Reads one value and moves on to the next. A place marked N stays empty and its number is
  // ignored; a mark other than Y or N, or a number out of range, gives false.
  const auto next = [&](std::optional<double>& v) {
    const char mark = b[at];
    const double d = GetDouble(b, at + 1);
    at += kStudyFileValue;
    if (mark == kNotEntered) return true;
    if (mark != kEntered || !std::isfinite(d) || !ReadingInRange(d)) return false;
    v = d;
    return true;
  };
  bool good = true;
  // next stands before good so that it is called for each value and the position keeps moving; one
  // bad value leaves good false to the end.
  if (method == Method::kLinearity)
    for (auto& r : s.references) good = next(r) && good;
  for (auto& r : s.readings) good = next(r) && good;
  if (!good) {
    error = "A VALUE IN IT IS NO READING";
    return std::nullopt;
  }
  return s;
}

bool ValidStudyName(std::string_view name) {
  // The test for empty is needed because all_of is true for an empty range.
  return !name.empty() && name.size() <= kStudyNameWidth &&
         std::all_of(name.begin(), name.end(), NameCharacter);
}

// Drops characters a file name may not hold, then cuts to the width: "Gage 12-A/3" gives
// "GAGE12-A". The result is empty when the id has no usable character, so it is only a suggestion
// that still has to pass ValidStudyName.
std::string StudyNameFrom(std::string_view gage_id) {
  std::string name;
  for (char c : gage_id)
    if (NameCharacter(c) && name.size() < kStudyNameWidth) name += c;
  return UpperCase(name);
}

std::string StudyFilePath(const MethodRules& rules, std::string_view name) {
  return std::string(kStudyFolder) + "\\" + std::string(name) + "." + rules.extension;
}

// Stops at the first step that fails and returns false.
bool WriteStudy(GageProgram& g, const std::string& name) {
  DosFiles& files = g.pc.files();
  if (!files.Exists(kStudyFolder) &&
      !Guarded(g.trap, PlaceNumber(Place::kGageMakeFolder), [&] { files.MakeDir(kStudyFolder); }))
    return false;
  const std::string path = StudyFilePath(g.rules, name);
  // The .TMP file lies in the same folder; SavedStudyNames passes over one left behind because its
  // extension differs.
  const std::string part = std::string(kStudyFolder) + "\\" + name + ".TMP";
  const std::string bytes = EncodeStudyFile(g.study);
  // The new file is written whole beside the old one and then takes its name in one step: a
  // failure midway leaves the study saved before as it was.
  if (!Guarded(g.trap, PlaceNumber(Place::kGageWriteStudy), [&] { files.WriteFile(part, bytes); }))
    return false;
  if (!Guarded(g.trap, PlaceNumber(Place::kGageReplaceStudy), [&] { files.Replace(part, path); }))
    return false;
  // Set only after the replace, so after a failure the study keeps its old name and still counts
  // as changed.
  g.study.name = name;
  g.study.changed = false;
  return true;
}

// On failure reason says why and g.study is left alone. A loaded study counts as unchanged, since
// NewStudy leaves changed false and decoding does not set it.
bool LoadStudy(GageProgram& g, const std::string& name, std::string& reason) {
  const std::string path = StudyFilePath(g.rules, name);
  if (!g.pc.files().Exists(path)) {
    reason = path + " DOES NOT EXIST";
    return false;
  }
  std::string bytes;
  if (!Guarded(g.trap, PlaceNumber(Place::kGageReadStudy),
               [&] { bytes = g.pc.files().ReadFile(path); })) {
    reason = path + " CANNOT BE READ";
    return false;
  }
  std::string error;
  std::optional<GageStudy> s = DecodeStudyFile(bytes, g.rules.method, error);
  if (!s) {
    reason = path + ": " + error;
    return false;
  }
  s->name = name;
  g.study = std::move(*s);
  return true;
}

// Gives the names in upper case, sorted, without folder or extension. A missing folder gives an
// empty list and no error.
std::vector<std::string> SavedStudyNames(GageProgram& g) {
  std::vector<std::string> names;
  if (!g.pc.files().Exists(kStudyFolder)) return names;
  std::vector<std::string> listed;
  Guarded(g.trap, PlaceNumber(Place::kGageListStudies), [&] {
    const std::string dir = g.pc.files().HostPath(kStudyFolder);
    // Cleared inside the guarded body, so that running the body again would not list files twice.
    listed.clear();
    if (int err = g.pc.files().host().List(dir, listed))
      throw DosError(DosCodeFromErrno(err, DosOp::kOpenFile, false), kStudyFolder);
  });
  const std::string ending = std::string(".") + g.rules.extension;
  for (const std::string& file : listed) {
    const std::string upper = UpperCase(file);
    // A file called just ".GRF" has no name before the extension and is skipped; "gage1.grf" gives
    // "GAGE1".
    if (upper.size() <= ending.size() || !upper.ends_with(ending)) continue;
    const std::string name = upper.substr(0, upper.size() - ending.size());
    if (ValidStudyName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // unique removes only neighbours, so the sort must come first. Doubles arise where the host
  // keeps "a.grf" and "A.GRF" apart.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Returns true only when the study was written. Invalid names and a refused replacement lead back
// to the name field with the typed text kept.
bool SaveStudy(GageProgram& g) {
  TextDisplay& d = g.pc.display();
  DrawGageFrame(g, "SAVE STUDY");
  d.PrintAt(3, 3, "THE STUDY IS SAVED IN THE FOLDER " + std::string(kStudyFolder));
  d.PrintAt(4, 3, std::string("AS NAME.") + g.rules.extension + ", AND OPENED AGAIN WITH");
  d.PrintAt(5, 3, "OPTION 8 OF THE MENU.");
  d.PrintAt(7, 3, "A NAME: 1 TO 8 LETTERS, DIGITS, - OR _");
  d.PrintAt(13, 49, "STUDY NAME:");
  d.PrintAt(22, 49, "<Enter> SAVE");
  ShowExitLegend(g.pc);
  std::string name = g.study.name.empty() ? StudyNameFrom(g.study.gage_id) : g.study.name;
  for (;;) {
    const Key last = EditField(
        g.pc,
        FieldSpec{
            13, 61, static_cast<int>(kStudyNameWidth), CharClass::kText, {key::kF2}, g.ctx.display},
        name);
    name = Trim(name);
    // Tested before the name is, so the screen can be left while the field holds an invalid name.
    if (key::ExtendedCode(last) == key::kF2 || last == Key(1, key::kEsc)) return false;
    if (!ValidStudyName(name)) {
      ShowMessages(g.pc, {"A NAME IS 1 TO 8 LETTERS,", "DIGITS, - OR _."});
      continue;
    }
    ClearMessageRows(g.pc);
    // Saving again under the study's own name replaces its file without asking; the question is
    // for the file of some other study.
    if (name != g.study.name && g.pc.files().Exists(StudyFilePath(g.rules, name))) {
      ShowMessages(g.pc, {StudyFilePath(g.rules, name) + " IS THERE;", "IT IS REPLACED."});
      if (AskYesNo(g.pc, g.ctx, 17) != "Y") {
        ClearMessageRows(g.pc);
        continue;
      }
    }
    if (!WriteStudy(g, name)) return false;
    g.messages = {"SAVED AS " + StudyFilePath(g.rules, name) + "."};
    return true;
  }
}

// Returns true only when g.study was replaced. The list is fetched first, so the warning about
// unsaved changes does not appear when there is nothing to open.
bool OpenStudy(GageProgram& g) {
  TextDisplay& d = g.pc.display();
  const std::vector<std::string> names = SavedStudyNames(g);
  if (names.empty()) {
    g.messages = {"NO STUDY IS SAVED IN " + std::string(kStudyFolder) + "."};
    return false;
  }
  if (g.study.changed) {
    DrawGageFrame(g, "OPEN STUDY");
    ShowMessages(g.pc, {"THE STUDY IN MEMORY IS NOT", "SAVED; ITS CHANGES ARE LOST."});
    if (AskYesNo(g.pc, g.ctx, 17) != "Y") return false;
  }
  // The gage id of each file, read once for the list.
  std::vector<std::string> ids;
  // ids keeps one entry for each name, at the same index. A failed read leaves bytes empty, which
  // DecodeStudyFile refuses, so that file is listed as damaged and the numbering holds.
  for (const std::string& name : names) {
    std::string bytes, error;
    Guarded(g.trap, PlaceNumber(Place::kGageReadStudy),
            [&] { bytes = g.pc.files().ReadFile(StudyFilePath(g.rules, name)); });
    const std::optional<GageStudy> s = DecodeStudyFile(bytes, g.rules.method, error);
    ids.push_back(s ? s->gage_id : "(DAMAGED)");
  }
  const int count = static_cast<int>(names.size());
  int first = 0;
  for (;;) {
    DrawGageFrame(g, "OPEN STUDY");
    d.PrintAt(3, kListColumn, "NO.  NAME      GAGE ID");
    int shown = 0;
    // The numbers run on through all pages, so a number means the same study whichever page is
    // shown.
    for (int i = first; i < count && shown < kListRowsPerPage; ++i, ++shown)
      d.PrintAt(kListFirstRow + shown, kListColumn,
                PrintUsing("###  ", {i + 1}) + FitText(names[static_cast<size_t>(i)], 10) +
                    ids[static_cast<size_t>(i)]);
    ShowListLegend(g.pc);
    if (first + shown >= count) d.PrintAt(20, 49, "ALL STUDIES LISTED    ");
    ShowMessages(g.pc, {});
    // Asks until a study opens or the screen is left; only F1 breaks out, to draw the list again.
    for (;;) {
      std::string text;
      const Key last = EditField(
          g.pc, FieldSpec{13, 63, 3, CharClass::kNumeric, {key::kF1, key::kF2}, g.ctx.display},
          text);
      const uint8_t code = key::ExtendedCode(last);
      if (code == key::kF2 || last == Key(1, key::kEsc)) return false;
      if (code == key::kF1) {
        // Goes to the next page, or from the last back to the first. With 25 studies and 10 rows
        // to a page, first would run 0, 10, 20 and then 0.
        first = first + kListRowsPerPage < count ? first + kListRowsPerPage : 0;
        break;
      }
      const int n = RoundHalfEven(LeadingNumber(text));
      if (n < 1 || n > count) continue;
      std::string reason;
      // The file is read afresh here. If that fails, the reason is shown, the study in memory
      // stays and another number can be typed.
      if (LoadStudy(g, names[static_cast<size_t>(n - 1)], reason)) {
        g.messages = {"OPENED " + StudyFilePath(g.rules, g.study.name) + "."};
        return true;
      }
      ShowMessage(g.pc, reason);
    }
  }
}

}  // namespace spc
