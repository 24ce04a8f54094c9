/*
 * Turns the samples of a handed-over block into a dBASE file and a CSV file, then passes the block
 * on. PkBaseMain sets up one Translation, which the drawing, key loop and writing steps share, and
 * Run calls Write as often as the user presses F1. The dBASE file comes straight from the rows the
 * block carries, while the CSV needs the other characteristics too and so reads the characteristic
 * and sample files again. Disk work goes through the one trap in Translation, and giving up after
 * a failure still leads to the hand-back.
 */
#include "translation/pk_base.h"

#include <shapefil.h>

#include <algorithm>
#include <optional>
#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/trim.h"
#include "handed/disk_error_trap.h"
#include "handed/handed_block.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "stats/capability.h"
#include "stats/control_chart_values.h"
#include "stats/individuals.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/retrieval.h"
#include "store/sample_export.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

// Left column of the right-hand panel, where the key legends and the messages of Write are
// printed.
constexpr int kPanel = 49;
// Sets both the length of the PRINT USING mask and the width of the numeric dBASE fields, so the
// two change together.
constexpr int kNumberWidth = 16;

// The upper bound of 8 also keeps the mask in Number valid: 16 - 8 - 1 still leaves 7 places
// before the point.
int Decimals(int digits_right) {
  return std::clamp(digits_right, 0, 8);
}

int Decimals(const SharedBlock& b) {
  return Decimals(b.digits_right);
}

// Bounds the loops that index the readings, so a damaged count in the block can't run past them; a
// count of 0 is taken as 1.
int Readings(const SharedBlock& b) {
  return std::clamp<int>(b.readings_per_sample, 1, kMaxReadings);
}

// A negative count becomes 0, which Draw and Run treat as nothing to translate.
int Rows(const SharedBlock& b) {
  return std::clamp<int>(b.retrieved_count, 0, kMaxSamples);
}

// With 2 decimals the mask is 13 marks, a point and 2 marks, 16 characters in all; with 0 decimals
// it is 15 marks and no point. Trim then drops the blanks that pad the number on the left.
std::string Number(float value, int decimals) {
  std::string mask(kNumberWidth - decimals - 1, '#');
  if (decimals > 0) mask += "." + std::string(static_cast<size_t>(decimals), '#');
  return Trim(PrintUsing(mask, {value}));
}

// A value of a note: empty where the field holds the not-specified mark or nothing.
std::string NoteNumber(std::optional<float> value, int decimals) {
  if (!value || *value == kNotSpecified) return "";
  return Number(*value, decimals);
}

// A text field: in double quotes where it holds a comma or a quote, or begins with a blank
// that a reader would drop otherwise.
std::string CsvText(const std::string& text) {
  // Trailing blanks go before the test, so they never cause quoting by themselves. A quote inside
  // the text is doubled: 5" BORE is written as "5"" BORE".
  const std::string t = RightTrim(text);
  if (t.find_first_of(",\"") == std::string::npos && (t.empty() || t[0] != ' ')) return t;
  std::string out = "\"";
  for (char c : t) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// One characteristic over the samples, by the retrieval's rules.
struct CharacteristicColumn {
  std::vector<bool> gives_row;               // per record
  std::vector<std::optional<float>> ranges;  // per record: the moving range, where one exists
  std::optional<ControlValues> limits;       // none while calculated from fewer than 2 samples
};

// Works on packed lists that hold just the records giving a row, with rows[r] leading back to the
// record. If record 1 of records 0 to 2 is left out, rows is {0, 2} and the range computed at r =
// 1 lands in ranges[2]. The characteristic number c counts from 1.
CharacteristicColumn ColumnOf(const StudySamples& st, int c, bool deleted_shown) {
  const Characteristic& ch = st.characteristics[static_cast<size_t>(c) - 1];
  CharacteristicColumn col;
  col.gives_row.assign(st.records.size(), false);
  col.ranges.assign(st.records.size(), std::nullopt);
  std::vector<size_t> rows;
  std::vector<SampleFlag> flags;
  std::vector<float> values;
  int valid = 0;
  for (size_t i = 0; i < st.records.size(); ++i) {
    const SampleFlag flag = FlagIn(st.records[i], c);
    if (!GivesRow(flag, deleted_shown)) continue;
    col.gives_row[i] = true;
    rows.push_back(i);
    flags.push_back(flag);
    // Only the first reading enters the mean and the moving ranges; TranslationCsv writes the
    // other readings without any part in this arithmetic.
    values.push_back(DecodeSlot(st.records[i].slots[static_cast<size_t>(c) - 1]).readings[0]);
    if (flag == SampleFlag::kValid) ++valid;
  }
  const IndividualsSummary summary = MeanAndMovingRanges(flags, values, valid);
  // The rows that have a moving range: a deleted row after the first, and a valid row after
  // the first valid one. The others hold 0 in the arithmetic; the file shows them empty.
  bool valid_before = false;
  // For the flags deleted, valid, valid only the last row gets a range: the first has no row
  // before it, and the second has no valid one before it. A deleted row never sets valid_before.
  for (size_t r = 0; r < rows.size(); ++r) {
    const bool has =
        flags[r] == SampleFlag::kDeleted ? r > 0 : flags[r] == SampleFlag::kValid && valid_before;
    if (has) col.ranges[rows[r]] = summary.moving_ranges[r];
    if (flags[r] == SampleFlag::kValid) valid_before = true;
  }
  // An entered lower limit is enough to have limits with any number of valid samples. Without one
  // they rest on the average moving range, which takes two valid samples to exist.
  if (ch.lcl_x != kNotSpecified || valid >= 2)
    col.limits = ComputeControlValues(summary.mean, summary.average_moving_range, ch.lcl_x,
                                      ch.ucl_x, ch.ucl_r);
  return col;
}

// An empty field still gets its comma, so the values stay under their headings.
std::string NoteLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + CsvText(fields[i]);
  return line + "\r\n";
}

// The twelve fields must keep the order of the "CHAR." heading note in TranslationCsv. Nominal
// value and tolerances are filled for bilateral tolerancing only; for other types just the
// resulting limits are given.
std::string CharacteristicNote(int c, const Characteristic& ch, const CharacteristicColumn& col) {
  const int decimals = Decimals(ch.digits_right);
  const ToleranceLimits tolerance =
      LimitsOfTolerance(ch.specified_value, ch.tolerance_plus, ch.tolerance_minus);
  const bool bilateral = tolerance.type == Tolerancing::kBilateral;
  std::vector<std::string> fields = {
      std::string(1, kCsvNoteMark) + "C" + NumText(c),
      RightTrim(ch.name),
      RightTrim(ch.units),
      bilateral ? NoteNumber(ch.specified_value, decimals) : "",
      bilateral ? NoteNumber(ch.tolerance_plus, decimals) : "",
      bilateral ? NoteNumber(ch.tolerance_minus, decimals) : "",
      NoteNumber(tolerance.upper, decimals),
      NoteNumber(tolerance.lower, decimals),
      ch.lcl_x == kNotSpecified ? "CALCULATED" : "ENTERED",
  };
  const std::optional<ControlValues>& limits = col.limits;
  // Missing limits take the not-specified mark, which NoteNumber turns into empty fields, so the
  // line keeps its length.
  for (float v : {limits ? limits->lcl : kNotSpecified, limits ? limits->ucl : kNotSpecified,
                  limits ? limits->uclr : kNotSpecified})
    fields.push_back(NoteNumber(v, decimals));
  return NoteLine(fields);
}

// Makes every folder of a DOS path that is not there yet.
void MakeFolders(Pc& pc, ErrorTrap& trap, const std::string& folder) {
  // Goes from the outermost folder inwards, since a folder can only be made inside one that
  // exists. For C:\DATA\OUT it passes over C:, then checks C:\DATA and C:\DATA\OUT. A leading,
  // doubled or trailing separator gives an empty part, which is passed over too.
  std::string path;
  size_t start = 0;
  while (start <= folder.size()) {
    size_t end = folder.find_first_of("\\/", start);
    if (end == std::string::npos) end = folder.size();
    path = folder.substr(0, end);
    const std::string part = folder.substr(start, end - start);
    const bool drive_or_root = part.empty() || (part.size() == 2 && part[1] == ':');
    if (!drive_or_root && !pc.files().Exists(path)) {
      Guarded(trap, PlaceNumber(Place::kTranslationMakeFolder), [&] { pc.files().MakeDir(path); });
    }
    start = end + 1;
  }
}

// PK-BASE reports the reads of the CSV at places of its own.
StorePlaces TranslationPlaces() {
  StorePlaces p;
  p.open_characteristics = Place::kTranslationOpenCharacteristicFile;
  p.read_characteristic = Place::kTranslationReadCharacteristic;
  p.open_samples = Place::kTranslationOpenSampleFile;
  p.read_sample = Place::kTranslationReadSamples;
  p.count_samples = Place::kTranslationReadSamples;
  return p;
}

// State of one run. PkBaseMain must fill the block and the screen context before Run draws; the
// folder is edited in place and so keeps its text from one write to the next.
struct Translation {
  Pc& pc;
  SharedBlock b;
  DiskErrorTrap trap;
  ScreenContext ctx;
  std::string folder = "TRANSLAT";
  explicit Translation(Pc& p) : pc(p), trap(p) {}
};

// Prints only the label of the folder; the field under it appears when Run starts the editor.
// Without rows the F1 legend is left out, matching Run, which then takes F2 alone.
void Draw(Translation& t) {
  TextDisplay& d = t.pc.display();
  const SharedBlock& b = t.b;
  DrawFrame(t.pc, t.ctx, "dBASE/Lotus TRANSLATION");
  SetNormalColours(t.pc, t.ctx);
  ShowProductHeader(t.pc, t.ctx, b.product_name, b.product_id);
  ShowStudyHeader(t.pc, t.ctx, b.study_number, b.product_user_field1, b.study_user_field1);
  ShowCharacteristicHeader(t.pc, t.ctx, b.characteristic_number, b.characteristic_name);
  ShowSampleRangeHeader(t.pc, t.ctx, b.range_from, b.range_to, b.range_start_date,
                        b.range_end_date);
  d.PrintAt(4, 2, "SAMPLES RETRIEVED: " + NumText(Rows(b)));
  d.PrintAt(5, 2, "VALID SAMPLES:     " + NumText(static_cast<int>(b.non_deleted_count)));
  if (Rows(b) == 0) {
    d.PrintAt(7, 2, "NO SAMPLES TO TRANSLATE: A STUDY NEEDS");
    d.PrintAt(8, 2, "2 OR MORE NON-DELETED SAMPLES.");
  } else {
    d.PrintAt(7, 2, "FOLDER FOR THE FILES:");
    d.PrintAt(10, 2,
              "dBASE III: " + TranslationFileBase(b) + ".DBF, CHARACTERISTIC " +
                  NumText(static_cast<int>(b.characteristic_number)));
    d.PrintAt(11, 2, "CSV:       " + TranslationCsvBase(b) + ".CSV, EVERY CHARACTERISTIC");
    d.PrintAt(22, kPanel, "<F1> WRITE THE FILES");
  }
  d.PrintAt(24, kPanel, "<F2> EXIT");
}

void Write(Translation& t) {
  TextDisplay& d = t.pc.display();
  // Clears the messages of an earlier try, so an old "FILES WRITTEN INTO" can't be taken for the
  // result of this one.
  for (int row = 15; row <= 18; ++row) BlankPanelRow(t.pc, row);
  const std::string folder = Trim(t.folder);
  if (folder.empty()) {
    d.PrintAt(15, kPanel, "NAME A FOLDER FIRST.");
    return;
  }
  // The folders must exist before either file is created in them.
  MakeFolders(t.pc, t.trap, folder);
  const std::string base = folder + "\\" + TranslationFileBase(t.b);
  // The library names its file with ".dbf"; the package's names are upper case.
  const std::string host = t.pc.files().HostPath(folder) + "/" + TranslationFileBase(t.b);
  Guarded(t.trap, PlaceNumber(Place::kTranslationWriteDbf), [&] {
    // The library reports failure as a plain false; throwing it as a DosError inside the guarded
    // body brings it to the trap like any DOS failure.
    if (!WriteTranslationDbf(host + ".dbf", t.b, t.pc.Date()))
      throw DosError(dos::kDeviceIo, base + ".DBF");
    HostFs& fs = t.pc.files().host();
    if (fs.Exists(host + ".DBF")) fs.Remove(host + ".DBF");
    if (int err = fs.Rename(host + ".dbf", host + ".DBF"); err != 0)
      throw DosError(DosCodeFromErrno(err, DosOp::kRename, false), base + ".DBF");
  });
  // The block has rows for one characteristic only, so the samples for the CSV are read from the
  // data files.
  DataStore store(t.pc, t.trap, VolumeOf(t.b), TranslationPlaces());
  const StudySamples samples = ReadStudySamples(store, t.b);
  const std::string csv = TranslationCsv(t.b, samples);
  Guarded(t.trap, PlaceNumber(Place::kTranslationWriteCsv),
          [&] { t.pc.files().WriteFile(folder + "\\" + TranslationCsvBase(t.b) + ".CSV", csv); });
  d.PrintAt(15, kPanel, "FILES WRITTEN INTO");
  // Thirty characters from column 49 end at column 78; a longer folder name is cut on the screen
  // only.
  d.PrintAt(16, kPanel, folder.substr(0, 30));
}

void Run(Translation& t) {
  Draw(t);
  for (;;) {
    if (Rows(t.b) == 0) {
      // Swallows every key but F2, as there is nothing to edit or write.
      while (GetKey(t.pc) != key::Extended(key::kF2)) {
      }
      return;
    }
    Key last;
    // Enter and Esc end the edit too but match neither code below, so the field simply opens again
    // with its text kept. The same happens after F1, which lets the user write once more into
    // another folder.
    last = EditField(
        t.pc, FieldSpec{8, 2, 44, CharClass::kText, {key::kF1, key::kF2}, t.b.display()}, t.folder);
    const uint8_t code = key::ExtendedCode(last);
    if (code == key::kF2) return;
    if (code == key::kF1) Write(t);
  }
}

}  // namespace

// Draw and Write both take the name from here, so the screen shows the name that is written. The
// characteristic is part of it so that translating characteristic 2 after 1 doesn't replace the
// first file.
std::string TranslationFileBase(const SharedBlock& b) {
  return "P" + NumText(static_cast<int>(b.product_number)) + "S" +
         NumText(static_cast<int>(b.study_number)) + "C" +
         NumText(static_cast<int>(b.characteristic_number));
}

std::string TranslationCsvBase(const SharedBlock& b) {
  return "P" + NumText(static_cast<int>(b.product_number)) + "S" +
         NumText(static_cast<int>(b.study_number));
}

// The count is clamped once and then used both for reading the characteristics and for opening the
// samples, so the two agree. The characteristic file is closed before the sample file is opened.
StudySamples ReadStudySamples(DataStore& store, const SharedBlock& b) {
  StudySamples st;
  const int n = std::clamp<int>(b.characteristic_count, 0, kMaxCharacteristics);
  store.OpenCharacteristics(b.product_number);
  for (int c = 1; c <= n; ++c) st.characteristics.push_back(store.CharacteristicAt(c));
  store.Close(kCharacteristicFile);
  store.OpenSamples(b.product_number, b.study_number, n);
  st.first = std::max<int>(b.range_from, 1);
  // The end of the range may lie past the file: with 12 samples stored, an end of 20 stops at 12.
  const int last = std::min(RetrievalEnd(b.range_from, b.range_to), store.CountSamples());
  st.records = store.ReadSamples(st.first, last);
  store.Close(kSampleFile);
  return st;
}

// Computes all columns before writing anything, because the notes at the top already give control
// limits that depend on every sample.
std::string TranslationCsv(const SharedBlock& b, const StudySamples& st) {
  const int n = static_cast<int>(st.characteristics.size());
  const int readings = Readings(b);
  const bool shown = DeletedSamplesShown(b.display_flags);
  std::vector<CharacteristicColumn> columns;
  for (int c = 1; c <= n; ++c) columns.push_back(ColumnOf(st, c, shown));

  const std::string note(1, kCsvNoteMark);
  // With no records this is one less than the first number; the note then gives the first number
  // twice instead of a range running backwards.
  const int last = st.first + static_cast<int>(st.records.size()) - 1;
  std::string out =
      NoteLine({note + "PRODUCT", NumText(static_cast<int>(b.product_number)),
                RightTrim(b.product_name), RightTrim(b.product_id)}) +
      NoteLine({note + "STUDY", NumText(static_cast<int>(b.study_number))}) +
      NoteLine({note + "SAMPLES", NumText(st.first), NumText(std::max(last, st.first)),
                shown ? "DELETED SAMPLES SHOWN" : "DELETED SAMPLES LEFT OUT"}) +
      NoteLine({note + "CHAR.", "NAME", "UNITS", "NOMINAL VALUE", "TOLERANCE +", "TOLERANCE -",
                "UPPER TOL. LIMIT", "LOWER TOL. LIMIT", "CONTROL LIMITS", "LCL.X", "UCL.X",
                "UCL.R"});
  for (int c = 1; c <= n; ++c)
    out += CharacteristicNote(c, st.characteristics[static_cast<size_t>(c) - 1],
                              columns[static_cast<size_t>(c) - 1]);
  // The lines below must follow this heading: four fields for the sample, then flag, readings and
  // moving range per characteristic, which makes 5 fields each at 3 readings.
  out += NoteLine(SampleExportColumns(n, readings));

  for (size_t i = 0; i < st.records.size(); ++i) {
    bool any = false;
    for (const CharacteristicColumn& col : columns) any = any || col.gives_row[i];
    if (!any) continue;
    const SampleRecord& r = st.records[i];
    // The number comes from the record's position, so a sample left out leaves a gap: from first =
    // 5 with the second record dropped, the lines are numbered 5, 7 and so on.
    out += NumText(st.first + static_cast<int>(i)) + "," + CsvText(r.date) + "," + CsvText(r.time) +
           "," + CsvText(r.comment);
    for (int c = 1; c <= n; ++c) {
      const CharacteristicColumn& col = columns[static_cast<size_t>(c) - 1];
      const int decimals = Decimals(st.characteristics[static_cast<size_t>(c) - 1].digits_right);
      const SampleSlot slot = DecodeSlot(r.slots[static_cast<size_t>(c) - 1]);
      out += ",";
      // The flag is written even where the characteristic gives no row, and the commas of its
      // empty readings remain, so later characteristics keep their columns.
      out += SampleFlagByte(FlagIn(r, c));
      for (int j = 1; j <= readings; ++j)
        out += "," + (col.gives_row[i] ? Number(slot.readings[j - 1], decimals) : "");
      const std::optional<float>& range = col.ranges[i];
      out += "," + (range ? Number(*range, decimals) : "");
    }
    out += "\r\n";
  }
  return out;
}

bool WriteTranslationDbf(const std::string& host_path, const SharedBlock& b,
                         const std::string& date) {
  // Code page 437, the one the texts are in.
  DBFHandle dbf = DBFCreateEx(host_path.c_str(), "LDID/1");
  if (dbf == nullptr) return false;
  // The library's own default is a fixed day; the header should say when the file was made.
  if (date.size() == 10) {
    // The library wants the year counted from 1900: 03-15-1994 is passed as 94, 3, 15. A date of
    // another length leaves the library's default in place.
    const int year = static_cast<int>(LeadingNumber(date.substr(6, 4)));
    DBFSetLastModifiedDate(dbf, year - 1900, static_cast<int>(LeadingNumber(date.substr(0, 2))),
                           static_cast<int>(LeadingNumber(date.substr(3, 2))));
  }
  const int decimals = Decimals(b);
  // The order in which fields are added is the order in which the row loop fills them through
  // field++, so a new field has to go into both at the same place.
  bool ok = DBFAddField(dbf, "ROW", FTInteger, 3, 0) >= 0 &&
            DBFAddField(dbf, "DATE", FTString, 10, 0) >= 0 &&
            DBFAddField(dbf, "TIME", FTString, 5, 0) >= 0 &&
            DBFAddField(dbf, "COMMENT", FTString, 20, 0) >= 0 &&
            DBFAddField(dbf, "FLAG", FTString, 1, 0) >= 0;
  for (int j = 1; ok && j <= Readings(b); ++j) {
    const std::string name = "READING" + NumText(j);
    ok = DBFAddField(dbf, name.c_str(), FTDouble, kNumberWidth, decimals) >= 0;
  }
  ok = ok && DBFAddField(dbf, "VALUE", FTDouble, kNumberWidth, decimals) >= 0 &&
       DBFAddField(dbf, "MRANGE", FTDouble, kNumberWidth, decimals) >= 0;
  // Rows and readings in the block count from 1 but dBASE records from 0, so row 1 goes into
  // record 0. The three texts of a row count from 0 and fill DATE, TIME and COMMENT.
  for (int i = 1; ok && i <= Rows(b); ++i) {
    const size_t row = static_cast<size_t>(i);
    const int record = i - 1;
    int field = 0;
    ok = DBFWriteIntegerAttribute(dbf, record, field++, i) != 0;
    for (size_t t = 0; ok && t < 3; ++t)
      ok = DBFWriteStringAttribute(dbf, record, field++,
                                   RightTrim(b.sample_texts[row][t]).c_str()) != 0;
    ok = ok && DBFWriteStringAttribute(dbf, record, field++, b.sample_flags[row].c_str()) != 0;
    // Numbers go through their decimal text, so the file holds the value as the screens show it.
    for (int j = 1; ok && j <= Readings(b); ++j)
      ok = DBFWriteDoubleAttribute(
               dbf, record, field++,
               LeadingNumber(Number(b.readings[row][static_cast<size_t>(j)], decimals))) != 0;
    ok = ok &&
         DBFWriteDoubleAttribute(dbf, record, field++,
                                 LeadingNumber(Number(b.individual_values[row], decimals))) != 0 &&
         DBFWriteDoubleAttribute(dbf, record, field++,
                                 LeadingNumber(Number(b.moving_ranges[row], decimals))) != 0;
  }
  // Reached after a failed write as well, because `ok` only stops further work; an early return
  // above would leave the file open.
  DBFClose(dbf);
  return ok;
}

void PkBaseMain(Pc& pc) {
  Translation t(pc);
  t.b = HandedBlockOrPackageMenu(pc, "PK-BASE");
  TextDisplay& d = pc.display();
  // Has to follow the block, from which it copies its values. The label stays 20 blanks until it
  // is read below, where the trap is in reach.
  t.ctx = ScreenContext{t.b.display(),     t.b.colour_set,
                        t.b.family_code,   SetDisplayAttributes(pc, t.b.display(), t.b.colour_set),
                        t.b.volume_letter, std::string(20, ' ')};
  try {
    // Stands inside the try so that giving up on the label also returns the block.
    t.ctx.volume_label = HandedVolumeLabel(pc, t.trap, t.b, Place::kTranslationReadVolumeLabel);
    Run(t);
  } catch (const ProgramEnd&) {
    // The user gave up after a failure: the block goes back all the same.
  }
  // Set on every way out of the try, whether files were written or the user just left with F2.
  t.b.handoff_code = handoff::kTranslation;
  d.Cls();
  Guarded(t.trap, PlaceNumber(Place::kTranslationHandBack),
          [&] { pc.StartProgram("IRX-MAN", EncodeSharedBlock(t.b)); });
}

}  // namespace spc
