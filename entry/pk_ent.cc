/*
 * Shows the samples of one study as a paged list and lets the user add one, edit one or import
 * many from a CSV file. All of it works on a single Entry, which holds the block handed over by
 * the calling program, the open store, the characteristics and the sample count. Control goes from
 * PkEntMain to Run, which settles an interrupted import or purge before OpenFiles counts anything,
 * then loops between the list, EditSample and Import. A form is kept as text while it is typed;
 * CheckForm turns it into values, and EncodeForm lays these over the bytes already stored. The
 * block goes back to IRX-MAN at the end, even after a failure ended the work early.
 */
#include "entry/pk_ent.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "basic/dates.h"
#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/print_using.h"
#include "basic/round_to.h"
#include "basic/rounding.h"
#include "basic/trim.h"
#include "entry/import_files.h"
#include "entry/sample_csv.h"
#include "handed/disk_error_trap.h"
#include "handed/handed_block.h"
#include "platform/keys.h"
#include "platform/trap.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/corrective_record.h"
#include "store/data_store.h"
#include "store/file_names.h"
#include "store/places.h"
#include "store/purge_files.h"
#include "store/sample_file.h"
#include "ui/edit_field.h"
#include "ui/list_window.h"
#include "ui/screen.h"
#include "ui/screen_pieces.h"
#include "ui/status_header.h"

namespace spc {
namespace {

constexpr int kListRows = 20;  // rows 4..23
constexpr int kFormColumn = 22;
constexpr int kPanel = 49;
constexpr int kMaxSampleNumber = 32767;

// What the form holds for one characteristic of the sample.
struct SlotForm {
  // A new sample starts as T, and under T CheckForm does not let an empty reading pass unchecked
  // as it does under S and F.
  std::string flag = "T";
  std::array<std::string, kMaxReadings> readings{};
  std::string average_code;
  std::string range_code;
};

// Everything here is text as typed or shown, so a half-finished entry can be held; numbers exist
// only in the separate values that CheckForm fills.
struct SampleForm {
  std::string date;
  std::string time;
  std::string comment;
  std::vector<SlotForm> slots;  // characteristic c at [c - 1]
};

// PK-ENT reports its file operations at places of its own.
StorePlaces EntryPlaces() {
  StorePlaces p;
  p.open_characteristics = Place::kEntryOpenCharacteristicFile;
  p.read_characteristic = Place::kEntryReadCharacteristic;
  p.open_samples = Place::kEntryOpenSampleFile;
  p.read_sample = Place::kEntryReadSample;
  p.write_sample = Place::kEntryWriteSample;
  p.count_samples = Place::kEntryCountSamples;
  p.open_corrective = Place::kEntryOpenCorrectiveFile;
  p.read_corrective = Place::kEntryReadCorrective;
  p.write_corrective = Place::kEntryWriteCorrective;
  // Counting the corrective records reports at the same place as reading them, as OpenCorrective
  // does with its own count.
  p.count_corrective = Place::kEntryReadCorrective;
  p.read_volume_label = Place::kEntryReadVolumeLabel;
  return p;
}

// The working state passed to nearly every function below. The chars, length and ns members agree
// with the files only after OpenFiles has run, and ns must be kept in step with each sample added.
struct Entry {
  Pc& pc;
  SharedBlock b;
  DiskErrorTrap trap;
  ScreenContext ctx;
  std::vector<Characteristic> chars;  // characteristic c at [c - 1]
  int readings = 1;
  // In bytes, the same for the header and every sample; OpenFiles sets it from the number of
  // characteristics before any record is read.
  int length = 75;  // sample record length
  int ns = 0;
  // The number, counted from 1, of the sample on the first row of the list.
  int page_first = 1;
  std::vector<std::string> messages;  // shown in the panel from row 15 after the next draw

  // Stands after b and trap because members are initialised in the order they are declared, and
  // the store is built from both.
  DataStore store;

  // VolumeOf reads the member b, not the parameter, which has been moved from by then.
  Entry(Pc& p, SharedBlock block)
      : pc(p), b(std::move(block)), trap(p), store(p, trap, VolumeOf(b), EntryPlaces()) {}
  int n() const { return static_cast<int>(chars.size()); }
};

// Nine places before the point and as many after it as asked: 2 gives "#########.##", while 0
// gives no point at all. ReadingText trims off the blanks this wide mask leaves in front.
std::string ReadingMask(int right) {
  std::string mask(9, '#');
  if (right > 0) mask += "." + std::string(static_cast<size_t>(right), '#');
  return mask;
}

std::string ReadingText(float value, int right) {
  return Trim(PrintUsing(ReadingMask(right), {value}));
}

// --- files -------------------------------------------------------------------------------

void OpenFiles(Entry& e) {
  // The order matters: the sample record length and OpenSamples both need the number of
  // characteristics, so these are loaded first. Their file is closed again, while the sample file
  // stays open for the reads and writes that follow.
  const SharedBlock& b = e.b;
  e.store.OpenCharacteristics(b.product_number);
  e.chars.clear();
  for (int c = 1; c <= b.characteristic_count; ++c) e.chars.push_back(e.store.CharacteristicAt(c));
  e.store.Close(kCharacteristicFile);
  e.length = SampleRecordLength(e.n());
  e.store.OpenSamples(b.product_number, b.study_number, e.n());
  e.ns = e.store.CountSamples();
}

// Record 1 of the sample file is the study header, so sample k is record k + 1: sample 1 is read
// from record 2, and k = 0 gives the header itself.
std::string ReadSampleBytes(Entry& e, int k) {
  return e.store.Get(kSampleFile, int64_t{k} + 1, static_cast<size_t>(e.length),
                     Place::kEntryReadSample);
}

void WriteSampleBytes(Entry& e, int k, const std::string& bytes) {
  // A file without its whole header (an empty one, as opening a missing file leaves it) gets
  // it first: the user fields that are there, blank where the file ends.
  int64_t length = 0;
  // The length is asked for through the store's Run, so that a failure here is reported at a place
  // like that of any other file operation.
  e.store.Run(Place::kEntryCountSamples, [&] { length = e.pc.files().Lof(kSampleFile); });
  if (length < e.length) {
    // Decoding and encoding again brings the user fields that were read back into a header of full
    // length, which must stand before the sample is put behind it.
    std::string header = ReadSampleBytes(e, 0);
    EncodeStudyHeader(header, DecodeStudyHeader(header));
    e.store.Put(kSampleFile, 1, header, Place::kEntryWriteSample);
  }
  e.store.Put(kSampleFile, int64_t{k} + 1, bytes, Place::kEntryWriteSample);
}

std::string CorrectiveName(const Entry& e) {
  return CorrectiveActionFileName(e.store.volume(), e.b.product_number, e.b.study_number);
}

// Opens the corrective action file (creating it) and gives its number of records.
int OpenCorrective(Entry& e) {
  e.store.OpenCorrective(e.b.product_number, e.b.study_number);
  // A negative count is taken as 0, so that WriteCorrectiveBytes starts filling at record 1 and
  // not before it.
  return std::max(e.store.CountRecords(kCorrectiveFile, Place::kEntryReadCorrective), 0);
}

// Record k of the corrective action file, or a blank record when the file has none yet. A
// record the file's end cuts short keeps the bytes that are there (the report program reads
// them as sample k's) and is blank past them.
std::string ReadCorrectiveBytes(Entry& e, int k) {
  const std::string blank(kCorrectiveRecordLength, ' ');
  // This test comes before the opening because OpenCorrective creates a missing file; merely
  // looking at a sample must not leave one behind.
  if (!e.store.Exists(CorrectiveName(e))) return blank;
  OpenCorrective(e);
  int64_t length = 0;
  e.store.Run(Place::kEntryReadCorrective, [&] { length = e.pc.files().Lof(kCorrectiveFile); });
  // This file has no header, so sample k is record k, not k + 1 as in the sample file. For k = 3
  // the record starts after two whole records.
  const int64_t start = int64_t{k - 1} * kCorrectiveRecordLength;
  if (length <= start) return blank;
  std::string bytes;
  if (!e.store.TryGet(kCorrectiveFile, k, 0, Place::kEntryReadCorrective, bytes)) return blank;
  // The number of bytes of this record that lie inside the file. With 10 bytes left after start it
  // is 10, and the rest of the record is overwritten with blanks; a whole record gives the full
  // length and nothing is replaced.
  const auto there =
      static_cast<size_t>(std::min<int64_t>(length - start, kCorrectiveRecordLength));
  bytes.replace(there, bytes.size() - there, blank.substr(there));
  return bytes;
}

// Writes record k; records missing before it are written blank.
void WriteCorrectiveBytes(Entry& e, int k, const std::string& bytes) {
  // With 2 records in the file and k = 5, the loop writes 3 and 4 blank and then 5 with the bytes
  // given. With k = 2 the loop does not run, and the last line overwrites the record in place.
  const int count = OpenCorrective(e);
  for (int r = count + 1; r <= k; ++r) {
    const std::string record = r == k ? bytes : std::string(kCorrectiveRecordLength, ' ');
    e.store.Put(kCorrectiveFile, r, record, Place::kEntryWriteCorrective);
  }
  if (k <= count) e.store.Put(kCorrectiveFile, k, bytes, Place::kEntryWriteCorrective);
}

// The sample record with the form's fields put in; offsets 35..49, readings past the
// product's readings per sample and every byte past the slots stay as they were.
std::string EncodeForm(const Entry& e, std::string bytes, const SampleForm& form,
                       const std::vector<std::array<float, kMaxReadings>>& values) {
  // The record comes in as a copy and is changed field by field, so the caller decides what the
  // untouched bytes are: the stored record for an edit, mostly zero bytes for an import.
  PutText(bytes, kSampleDateOffset, form.date, kSampleDateWidth);
  PutText(bytes, kSampleTimeOffset, form.time, kSampleTimeWidth);
  PutText(bytes, kSampleCommentOffset, form.comment, kSampleCommentWidth);
  for (int c = 1; c <= e.n(); ++c) {
    const size_t slot = SlotOffset(c);
    // Needs a flag of at least one character. CheckForm sees to that for a typed form, and Import
    // builds its flags one character long.
    bytes[slot + kSlotFlagOffset] = form.slots[static_cast<size_t>(c) - 1].flag[0];
    for (int j = 1; j <= e.readings; ++j)
      PutSingle(bytes, slot + ReadingOffset(j), values[static_cast<size_t>(c) - 1][j - 1]);
  }
  return bytes;
}

// One code on one characteristic is enough, whether for the average or for the range.
bool HasCodes(const SampleForm& form) {
  for (const SlotForm& s : form.slots)
    if (!IsNoCode(s.average_code) || !IsNoCode(s.range_code)) return true;
  return false;
}

void WriteCodes(Entry& e, int k, const SampleForm& form) {
  // A study that never had a code gets no corrective action file.
  if (!HasCodes(form) && !e.pc.files().Exists(CorrectiveName(e))) return;
  // The codes are put into the record as it stands, so that what lies outside the codes of this
  // product's characteristics is kept. Once the file exists, a form without codes is written too,
  // or codes the user cleared would come back.
  std::string record = ReadCorrectiveBytes(e, k);
  for (int c = 1; c <= e.n(); ++c) {
    const SlotForm& s = form.slots[static_cast<size_t>(c) - 1];
    EncodeCorrectiveCodes(record, c, CorrectiveCodes{s.average_code, s.range_code});
  }
  WriteCorrectiveBytes(e, k, record);
}

// --- screens -----------------------------------------------------------------------------

void ShowHeaders(Entry& e, int characteristic) {
  const SharedBlock& b = e.b;
  ShowProductHeader(e.pc, e.ctx, b.product_name, b.product_id);
  ShowStudyHeader(e.pc, e.ctx, b.study_number, b.product_user_field1, b.study_user_field1);
  // A characteristic number outside 1..n, which the block may hold, gives an empty name and not a
  // read past the vector.
  const std::string name = characteristic >= 1 && characteristic <= e.n()
                               ? e.chars[static_cast<size_t>(characteristic) - 1].name
                               : std::string();
  // Fifteen blanks are added before the cut to fifteen, so a short name also wipes the end of a
  // longer one shown before it.
  ShowCharacteristicHeader(e.pc, e.ctx, characteristic,
                           std::string(name + std::string(15, ' ')).substr(0, 15));
  e.pc.display().PrintAt(9, kPanel, PrintUsing("SAMPLES IN STUDY: #####", {e.ns}));
}

// Each message from a row of its own, wrapped over as many rows as it needs.
void ShowMessages(Entry& e) {
  // The messages are cleared once shown, so each appears on one drawing of the list only.
  int row = 15;
  for (const std::string& m : e.messages) row = PrintPanelText(e.pc, row, m);
  e.messages.clear();
}

std::string Flags(const Entry& e, const std::string& bytes) {
  std::string flags;
  // One character for each characteristic, in their order, taken straight from the record's bytes.
  for (int c = 1; c <= e.n(); ++c) flags += bytes[SlotOffset(c)];
  // Anything outside the printable range 32..126, such as a zero byte, is shown as a blank, so
  // that each flag keeps its position in the row.
  for (char& f : flags)
    if (static_cast<unsigned char>(f) < 32 || static_cast<unsigned char>(f) > 126) f = ' ';
  return flags;
}

void DrawList(Entry& e) {
  TextDisplay& d = e.pc.display();
  DrawFrame(e.pc, e.ctx, "SAMPLE DATA ENTRY");
  SetNormalColours(e.pc, e.ctx);
  ShowHeaders(e, e.b.characteristic_number);
  d.PrintAt(3, 2, "  NO. DATE       TIME  FLAGS      COMMENT");
  for (int i = 0; i < kListRows; ++i) {
    const int k = e.page_first + i;
    if (k > e.ns) break;
    const std::string bytes = ReadSampleBytes(e, k);
    // No slots are decoded, since the row needs only the date, time and comment; Flags takes the
    // flags from the raw bytes.
    const SampleRecord r = DecodeSampleRecord(bytes, 0);
    d.PrintAt(4 + i, 2,
              PrintUsing("#####", {k}) + " " + r.date + " " + r.time + " " +
                  FitText(Flags(e, bytes), 10) + " " + r.comment.substr(0, 12));
  }
  if (e.ns == 0) d.PrintAt(5, 7, "THE STUDY HAS NO SAMPLES YET.");
  d.PrintAt(13, kPanel, "SAMPLE NO.:");
  d.PrintAt(18, kPanel, "<Enter> EDIT THE SAMPLE TYPED");
  d.PrintAt(19, kPanel, "<F1> ADD A NEW SAMPLE");
  d.PrintAt(20, kPanel, "<F3> IMPORT SAMPLES FROM CSV");
  d.PrintAt(21, kPanel, "<PgUp>/<PgDn> PAGE");
  d.PrintAt(24, kPanel, "<F2> EXIT");
  ShowMessages(e);
}

// The last page: the latest samples.
void LastPage(Entry& e) {
  // With 45 samples the page starts at 26 and shows 26..45. With 7 the sum gives -12, which is
  // raised to 1.
  e.page_first = std::max(e.ns - kListRows + 1, 1);
}

// Date, time, comment, flag and the two codes make the 6. With 3 readings there are 9 fields: the
// readings are 5..7, the average code 8 and the range code 9.
int FieldCount(const Entry& e) {
  return 6 + e.readings;
}

// Row, width and class of form field f (1 date, 2 time, 3 comment, 4 flag, 5.. readings,
// then the two codes).
struct FieldPlace {
  int row;
  int width;
  CharClass chars;
};

// FieldText and the faults of CheckForm use the same numbering, so a field added or moved here
// must change there too. Reading 1 is field 5 and stands on row 11, one row below the flag.
FieldPlace FieldOf(const Entry& e, int f) {
  if (f == 1) return {5, 10, CharClass::kText};
  if (f == 2) return {6, 5, CharClass::kText};
  if (f == 3) return {7, 20, CharClass::kText};
  if (f == 4) return {10, 1, CharClass::kText};
  if (f <= 4 + e.readings) return {10 + (f - 4), 10, CharClass::kNumeric};
  if (f == 5 + e.readings) return {17, 2, CharClass::kText};
  return {18, 2, CharClass::kText};
}

// Gives a reference into the form, so EditField changes the form directly. Fields 1 to 3 belong to
// the whole sample and ignore c.
std::string& FieldText(Entry& e, SampleForm& form, int c, int f) {
  SlotForm& s = form.slots[static_cast<size_t>(c) - 1];
  if (f == 1) return form.date;
  if (f == 2) return form.time;
  if (f == 3) return form.comment;
  if (f == 4) return s.flag;
  if (f <= 4 + e.readings) return s.readings[static_cast<size_t>(f - 5)];
  if (f == 5 + e.readings) return s.average_code;
  return s.range_code;
}

// Cuts text that is too long and fills short text with pad marks, so the field's full width is
// redrawn: "TOP" in a width of 5 gets two marks.
std::string Padded(const std::string& text, int width) {
  std::string out = text.substr(0, static_cast<size_t>(width));
  out.resize(static_cast<size_t>(width), kPadMark);
  return out;
}

void DrawCharacteristicPart(Entry& e, SampleForm& form, int c) {
  TextDisplay& d = e.pc.display();
  const Characteristic& ch = e.chars[static_cast<size_t>(c) - 1];
  // The row is blanked first because names differ in length, and turning from a long one to a
  // short one would leave its tail; row 20 is blanked for the same reason.
  d.PrintAt(9, 2, std::string(46, ' '));
  d.PrintAt(9, 2,
            "CHARACTERISTIC " + NumText(c) + " OF " + NumText(e.n()) + ": " + RightTrim(ch.name));
  // Only field 4 and those after it depend on the characteristic, so turning to another one does
  // not redraw the date, time and comment.
  for (int f = 4; f <= FieldCount(e); ++f) {
    const FieldPlace place = FieldOf(e, f);
    d.PrintAt(place.row, kFormColumn, Padded(FieldText(e, form, c, f), place.width));
  }
  d.PrintAt(20, 2, std::string(46, ' '));
  d.PrintAt(20, 2, "VALUES AS " + RightTrim(MakeValueFormat(ch.digits_left, ch.digits_right)));
  ShowCharacteristicHeader(e.pc, e.ctx, c, FitText(ch.name, 15));
}

void DrawForm(Entry& e, SampleForm& form, int k, bool is_new, int c) {
  TextDisplay& d = e.pc.display();
  DrawFrame(e.pc, e.ctx, is_new ? "ADD A SAMPLE" : "EDIT A SAMPLE");
  SetNormalColours(e.pc, e.ctx);
  ShowHeaders(e, c);
  d.PrintAt(3, 2, "SAMPLE NO. " + NumText(k) + (is_new ? "   (NEW)" : ""));
  d.PrintAt(5, 2, "DATE:");
  d.PrintAt(6, 2, "TIME:");
  d.PrintAt(7, 2, "COMMENT:");
  d.PrintAt(10, 2, "FLAG (T, S or F):");
  for (int j = 1; j <= e.readings; ++j) d.PrintAt(10 + j, 2, "READING " + NumText(j) + ":");
  d.PrintAt(17, 2, "AVG CODE:");
  d.PrintAt(18, 2, "RNG CODE:");
  for (int f = 1; f <= 3; ++f) {
    const FieldPlace place = FieldOf(e, f);
    d.PrintAt(place.row, kFormColumn, Padded(FieldText(e, form, c, f), place.width));
  }
  DrawCharacteristicPart(e, form, c);
  d.PrintAt(18, kPanel, "<F5> ALL F   <F6> ALL S");
  ShowFieldKeysLegend(e.pc);
  d.PrintAt(22, kPanel, "<F1> SAVE THE SAMPLE");
  d.PrintAt(23, kPanel, "<PgUp>/<PgDn> CHARACTERISTIC");
  ShowExitLegend(e.pc);
}

// The date and time are the machine's at the moment the form opens; every slot starts with its
// defaults.
SampleForm NewForm(Entry& e) {
  SampleForm form;
  form.date = e.pc.Date();
  form.time = e.pc.Time();
  form.slots.resize(static_cast<size_t>(e.n()));
  return form;
}

SampleForm LoadForm(Entry& e, int k) {
  SampleForm form;
  const std::string bytes = ReadSampleBytes(e, k);
  const SampleRecord r = DecodeSampleRecord(bytes, e.n());
  form.date = RightTrim(r.date);
  form.time = RightTrim(r.time);
  form.comment = RightTrim(r.comment);
  const std::string codes = ReadCorrectiveBytes(e, k);
  for (int c = 1; c <= e.n(); ++c) {
    const SampleSlot slot = DecodeSlot(r.slots[static_cast<size_t>(c) - 1]);
    SlotForm s;
    s.flag = std::string(1, SampleFlagByte(slot.flag));
    const int right = e.chars[static_cast<size_t>(c) - 1].digits_right;
    for (int j = 1; j <= e.readings; ++j)
      s.readings[static_cast<size_t>(j) - 1] = ReadingText(slot.readings[j - 1], right);
    const CorrectiveCodes cc = DecodeCorrectiveCodes(codes, c);
    // A stored "no code" becomes an empty field, so the user sees nothing to delete and HasCodes
    // sees no code.
    s.average_code = IsNoCode(cc.average) ? "" : RightTrim(cc.average);
    s.range_code = IsNoCode(cc.range) ? "" : RightTrim(cc.range);
    form.slots.push_back(s);
  }
  return form;
}

// A fault of the form: where it is and what to say.
struct FormFault {
  // The characteristic counts from 1 and the field is numbered as in FieldOf. For the date and
  // time the characteristic has no meaning, and EditSample does not turn to it.
  int characteristic = 0;
  int field = 0;
  std::string what;
};

// Checks the form; the readings as values when every field holds.
std::optional<FormFault> CheckForm(Entry& e, SampleForm& form,
                                   std::vector<std::array<float, kMaxReadings>>& values) {
  // Stops at the first fault, going through the date, the time and then each characteristic's flag
  // and readings. On a fault the values may be filled in part and must not be used.
  const auto date = NormaliseDate(form.date);
  if (!date) return FormFault{1, 1, "DATE AS MM-DD-YYYY"};
  const auto time = CheckedTime(form.time);
  if (!time) return FormFault{1, 2, "TIME AS HH:MM"};
  // Every value starts at 0, so a reading left empty under flag S or F is stored as 0.
  values.assign(static_cast<size_t>(e.n()), {});
  for (int c = 1; c <= e.n(); ++c) {
    SlotForm& s = form.slots[static_cast<size_t>(c) - 1];
    if (s.flag != "T" && s.flag != "S" && s.flag != "F") return FormFault{c, 4, "FLAG T, S OR F"};
    const Characteristic& ch = e.chars[static_cast<size_t>(c) - 1];
    for (int j = 1; j <= e.readings; ++j) {
      const std::string& text = s.readings[static_cast<size_t>(j) - 1];
      if (s.flag != "T" && Trim(text).empty()) continue;
      const auto v = CheckedReading(text, ch.digits_left, ch.digits_right);
      if (!v)
        return FormFault{c, 4 + j,
                         "READING " + NumText(j) + " AS " +
                             RightTrim(MakeValueFormat(ch.digits_left, ch.digits_right))};
      values[static_cast<size_t>(c) - 1][static_cast<size_t>(j) - 1] = *v;
    }
  }
  // The normalised date and time go into the form only when everything has passed, so a refused
  // form still shows what the user typed.
  form.date = *date;
  form.time = *time;
  return std::nullopt;
}

// Equal text settles it at once, even when it is no valid reading. Otherwise both must pass
// CheckedReading and give the same number, as 1.5 and 1.50 do when the format takes both; invalid
// text that differs always counts as a change.
bool SameReading(const std::string& a, const std::string& b, const Characteristic& ch) {
  if (Trim(a) == Trim(b)) return true;
  const auto x = CheckedReading(a, ch.digits_left, ch.digits_right);
  const auto y = CheckedReading(b, ch.digits_left, ch.digits_right);
  return x && y && *x == *y;
}

// What of the form differs from `before`, as "DATE, COMMENT, CHAR. 1, 3"; empty when nothing
// does. A reading retyped as the same value is no change.
std::string Changes(const Entry& e, const SampleForm& before, const SampleForm& now) {
  std::vector<std::string> parts;
  // Trailing blanks do not count, since editing a field may leave some behind.
  const auto differ = [](const std::string& a, const std::string& b) {
    return RightTrim(a) != RightTrim(b);
  };
  if (differ(before.date, now.date)) parts.push_back("DATE");
  if (differ(before.time, now.time)) parts.push_back("TIME");
  if (differ(before.comment, now.comment)) parts.push_back("COMMENT");
  std::vector<int> chars;
  for (int c = 1; c <= e.n(); ++c) {
    const SlotForm& a = before.slots[static_cast<size_t>(c) - 1];
    const SlotForm& b = now.slots[static_cast<size_t>(c) - 1];
    bool changed = differ(a.flag, b.flag) || differ(a.average_code, b.average_code) ||
                   differ(a.range_code, b.range_code);
    for (int j = 0; j < e.readings; ++j)
      changed = changed ||
                !SameReading(a.readings[static_cast<size_t>(j)], b.readings[static_cast<size_t>(j)],
                             e.chars[static_cast<size_t>(c) - 1]);
    if (changed) chars.push_back(c);
  }
  // Every one of several is said short, so that the message keeps to the panel's rows.
  if (chars.size() > 1 && static_cast<int>(chars.size()) == e.n()) {
    parts.push_back("EVERY CHAR.");
  } else if (!chars.empty()) {
    // A product with a single characteristic comes here as well, and its change reads "CHAR. 1".
    std::string list = "CHAR. ";
    for (size_t i = 0; i < chars.size(); ++i) list += (i ? ", " : "") + NumText(chars[i]);
    parts.push_back(list);
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out;
}

// F2 on the form: at once when nothing would be lost; otherwise the panel says what would be
// and asks. True to leave.
bool LeaveForm(Entry& e, const SampleForm& before, const SampleForm& now, int k, bool is_new) {
  const std::string changes = Changes(e, before, now);
  if (changes.empty()) return true;
  for (int row = 13; row <= 17; ++row) BlankPanelRow(e.pc, row);
  PrintPanelText(
      e.pc, 13,
      is_new ? "NEW SAMPLE " + NumText(k) + " (" + changes + ") IS NOT SAVED AND WOULD BE LOST."
             : "THE CHANGES TO SAMPLE " + NumText(k) + " (" + changes +
                   ") ARE NOT SAVED AND WOULD BE LOST.");
  // Anything but "Y" keeps the user on the form, with what was typed still in it.
  const bool leave = AskYesNo(e.pc, e.ctx, 17) == "Y";
  for (int row = 13; row <= 16; ++row) BlankPanelRow(e.pc, row);
  return leave;
}

// The form of sample k; true when it was saved.
bool EditSample(Entry& e, int k, bool is_new) {
  // The untouched first state is kept beside the one being edited, so that F2 can tell whether
  // anything would be lost.
  const SampleForm before = is_new ? NewForm(e) : LoadForm(e, k);
  SampleForm form = before;
  // The block's characteristic may be 0 or past the last one. The clamp needs at least one
  // characteristic, which Run has made sure of. Only this local number changes while the user
  // turns pages, never the block's.
  int c = std::clamp<int>(e.b.characteristic_number, 1, e.n());
  int f = 1;
  DrawForm(e, form, k, is_new, c);
  for (;;) {
    const FieldPlace place = FieldOf(e, f);
    std::string& text = FieldText(e, form, c, f);
    Key last;
    last = EditField(e.pc,
                     FieldSpec{place.row,
                               kFormColumn,
                               place.width,
                               place.chars,
                               {key::kCtrlLeft, key::kCtrlRight, key::kF1, key::kF2, key::kPgUp,
                                key::kPgDn, key::kF5, key::kF6},
                               e.b.display()},
                     text);
    const uint8_t code = key::ExtendedCode(last);
    switch (code) {
      case 0:
        // Enter moves to the next field and stays on the last one; it does not save.
        if (last == std::string(1, key::kEnter)) f = std::min(f + 1, FieldCount(e));
        break;
      case key::kCtrlRight:
        f = std::min(f + 1, FieldCount(e));
        break;
      case key::kCtrlLeft:
        f = std::max(f - 1, 1);
        break;
      case key::kPgDn:
      case key::kPgUp: {
        // Another characteristic is turned to for its readings: the cursor goes to its first.
        const int to = std::clamp(c + (code == key::kPgDn ? 1 : -1), 1, e.n());
        if (to == c) break;
        c = to;
        f = 5;
        DrawCharacteristicPart(e, form, c);
        break;
      }
      case key::kF5:
      case key::kF6:
        // Sets the flag of every characteristic of the sample, not only of the one shown.
        for (SlotForm& s : form.slots) s.flag = code == key::kF5 ? "F" : "S";
        DrawCharacteristicPart(e, form, c);
        break;
      case key::kF2:
        if (LeaveForm(e, before, form, k, is_new)) return false;
        break;
      case key::kF1: {
        std::vector<std::array<float, kMaxReadings>> values;
        // Clears what an earlier refused save wrote on these rows before the form is checked
        // again.
        BlankPanelRow(e.pc, 13);
        BlankPanelRow(e.pc, 14);
        BlankPanelRow(e.pc, 15);
        if (auto fault = CheckForm(e, form, values)) {
          ShowInvalidData(e.pc);
          PrintPanelText(e.pc, 15, fault->what);
          // Fields 1 to 3 are on the screen whatever the characteristic, so only a fault in field
          // 4 or later needs the form turned to another one.
          if (fault->characteristic != c && fault->field >= 4) {
            c = fault->characteristic;
            DrawCharacteristicPart(e, form, c);
          }
          f = fault->field;
          break;
        }
        // The record is read again and the form laid over it, so bytes the form does not show
        // survive the save. The codes follow in their own file.
        WriteSampleBytes(e, k, EncodeForm(e, ReadSampleBytes(e, k), form, values));
        WriteCodes(e, k, form);
        // The count goes up only after both writes have returned, so an abandoned new sample is
        // not counted.
        if (is_new) e.ns = k;
        return true;
      }
      default:
        break;
    }
  }
}

void Import(Entry& e) {
  TextDisplay& d = e.pc.display();
  for (int row = 13; row <= 23; ++row) BlankPanelRow(e.pc, row);
  d.PrintAt(13, kPanel, "CSV FILE TO IMPORT:");
  d.PrintAt(22, kPanel, "<Enter> IMPORT");
  d.PrintAt(24, kPanel, "<F2> Exit");
  std::string name;
  Key last;
  last =
      EditField(e.pc, FieldSpec{14, kPanel, 30, CharClass::kText, {key::kF2}, e.b.display()}, name);
  name = Trim(name);
  // F2 or an empty name leaves before any file is touched.
  if (key::ExtendedCode(last) == key::kF2 || name.empty()) return;
  if (!e.pc.files().Exists(name)) {
    e.messages = {"FILE NOT FOUND:", name, "NOTHING IMPORTED."};
    return;
  }
  // A second store over the same files, whose failures can throw AbandonOperation and so give up
  // the import alone, while e.store keeps the program's own trap. It never opens the sample file
  // itself: the Get below reads the one e.store has open.
  ImportTrap trap(e.trap);
  DataStore store(e.pc, trap, e.store.volume(), EntryPlaces());
  const ImportStudy study{e.b.product_number, e.b.study_number, e.n(), e.ns};
  // The samples as the records they become, as many as the study has room for: a file of
  // more is refused whole, so memory stays bounded whatever the file's size.
  const int room = kMaxSampleNumber - e.ns;
  std::string records;
  int64_t taken = 0;
  SampleCsvChecker check(e.chars, e.readings, [&](const ImportedSample& sample) {
    // The counter goes up with every sample, so it is already 1 while the first is handled. Those
    // past the room are dropped here, and the check on the total below then refuses the whole
    // file.
    if (taken++ >= room) return;
    SampleForm form;
    form.date = sample.date;
    form.time = sample.time;
    form.comment = sample.comment;
    form.slots.resize(static_cast<size_t>(e.n()));
    for (size_t c = 0; c < form.slots.size(); ++c)
      form.slots[c].flag = std::string(1, SampleFlagByte(sample.flags[c]));
    // The first lands where the sample file may hold bytes past its last whole record.
    const std::string base = taken == 1
                                 ? store.Get(kSampleFile, int64_t{e.ns} + 2,
                                             static_cast<size_t>(e.length), Place::kEntryReadSample)
                                 : std::string(static_cast<size_t>(e.length), '\0');
    // The records are gathered in memory in the order of the file; the study's files are not
    // written until the whole CSV has been checked.
    records += EncodeForm(e, base, form, sample.readings);
  });
  // Declared outside the try because the closing message needs its number of samples.
  CsvVerdict verdict;
  bool done = false;
  try {
    if (ReadInBlocks(store, name, Place::kEntryReadImportFile,
                     [&](std::string_view block) { return check.Feed(block); })) {
      // ReadInBlocks also gives true when the checker itself stopped the reading, so a bad line
      // comes through here and its verdict is reported.
      verdict = check.Finish();
      if (verdict.error.empty() && e.ns + verdict.samples > kMaxSampleNumber)
        verdict.error = "OVER 32767 SAMPLES IN STUDY";
      if (!verdict.error.empty()) {
        // Nothing has been written yet and the study's sample file is still open, so a refusal can
        // return directly without settling or reopening.
        e.messages = {verdict.bad_line > 0
                          ? "CSV LINE " + std::to_string(verdict.bad_line) + " REFUSED:"
                          : "CSV FILE REFUSED:",
                      verdict.error, "NOTHING IMPORTED."};
        return;
      }
      done = AppendSamplesSafely(store, study, records);
    }
  } catch (const AbandonOperation&) {
    // The user gave the import up at a failure.
  }
  // An abandoned import may leave files open. All are closed before the settling works on them,
  // which is why the sample file is opened again at the end.
  e.pc.files().CloseAll();
  // A stopped import is finished or undone at once; which of the two, the files tell.
  if (!done &&
      SettleInterruptedPurge(e.store, study.product, study.study) != PurgeRecovery::kFinished) {
    // Reached only when the import was not done and the settling did not finish it. If the
    // settling did finish it, the samples are in the study and the user is told so, though a
    // failure came in between.
    e.messages = {trap.last_code() > 0
                      ? "DISK ERROR # " + NumText(trap.last_code()) + " STOPPED THE IMPORT."
                      : "THE IMPORT WAS STOPPED.",
                  "NOTHING IMPORTED."};
  } else {
    e.messages = {NumText(static_cast<int>(verdict.samples)) + " SAMPLES IMPORTED."};
  }
  e.store.OpenSamples(study.product, study.study, e.n());
  // Counted from the file and not added up, so the number is right whether the import went in or
  // was undone.
  e.ns = e.store.CountSamples();
}

// A block that cannot be worked on: the reason, and F2 hands it back.
void Refuse(Entry& e, const std::string& reason) {
  // Works without any study file, as Run may call it before OpenFiles; only the product's header
  // is shown. It returns on F2 alone.
  DrawFrame(e.pc, e.ctx, "SAMPLE DATA ENTRY");
  SetNormalColours(e.pc, e.ctx);
  ShowProductHeader(e.pc, e.ctx, e.b.product_name, e.b.product_id);
  PrintPanelText(e.pc, 15, reason);
  e.pc.display().PrintAt(24, kPanel, "<F2> EXIT");
  while (GetKey(e.pc) != key::Extended(key::kF2)) {
  }
}

void Run(Entry& e) {
  const SharedBlock& b = e.b;
  // These checks come before any file operation, because the product and study numbers choose the
  // files and the count sizes the sample records.
  if (b.product_number <= 0) return Refuse(e, "NO PART IN MEMORY");
  if (b.study_number <= 0) return Refuse(e, "NO STUDY IN MEMORY");
  if (b.characteristic_count < 1 || b.characteristic_count > kMaxCharacteristics)
    return Refuse(e, "THE PRODUCT HAS NO CHARACTERISTIC");
  // An import or purge cut off in this study is finished or undone before anything counts or
  // reads its samples.
  switch (SettleInterruptedPurge(e.store, b.product_number, b.study_number)) {
    case PurgeRecovery::kNothing:
      break;
    case PurgeRecovery::kUndone:
      e.messages = {"THE LAST IMPORT OR PURGE WAS INTERRUPTED; THE STUDY IS KEPT AS BEFORE."};
      break;
    case PurgeRecovery::kFinished:
      e.messages = {"THE LAST IMPORT OR PURGE WAS INTERRUPTED; IT HAS NOW BEEN COMPLETED."};
      break;
  }
  OpenFiles(e);
  // A deleted study is known by a mark in the date of its first sample, so a study without samples
  // cannot show one.
  if (e.ns >= 1 && IsDeletedStudyMark(DecodeSampleRecord(ReadSampleBytes(e, 1), 0).date))
    return Refuse(e, "DELETED STUDY IN MEMORY");
  LastPage(e);
  for (;;) {
    DrawList(e);
    // Asks again without drawing the list while nothing on it has changed, so that a message such
    // as "NO SUCH SAMPLE." stays until the next key that ends the field.
    for (bool redraw = false; !redraw;) {
      std::string text;
      Key last;
      last = EditField(e.pc,
                       FieldSpec{13,
                                 63,
                                 5,
                                 CharClass::kNumeric,
                                 {key::kF1, key::kF2, key::kF3, key::kPgUp, key::kPgDn},
                                 b.display()},
                       text);
      BlankPanelRow(e.pc, 15);
      BlankPanelRow(e.pc, 16);
      BlankPanelRow(e.pc, 17);
      switch (key::ExtendedCode(last)) {
        case key::kF2:
          return;
        case key::kF1:
          // Sample numbers are 16-bit wherever the package keeps them.
          if (e.ns >= kMaxSampleNumber) {
            e.messages = {"THE STUDY IS FULL: NO", "SAMPLE CAN BE ADDED TO IT."};
            redraw = true;
            break;
          }
          // The result is not needed: a saved sample has already raised ns, and LastPage then
          // moves to the page that ends with it.
          EditSample(e, e.ns + 1, true);
          LastPage(e);
          redraw = true;
          break;
        case key::kF3:
          Import(e);
          LastPage(e);
          redraw = true;
          break;
        case key::kPgDn:
          // The page turns only if a sample would stand on it: from page 1, 20 samples stay where
          // they are and 21 lead to a page starting at 21.
          if (e.page_first + kListRows <= e.ns) {
            e.page_first += kListRows;
            redraw = true;
          }
          break;
        case key::kPgUp:
          if (e.page_first > 1) {
            // A page that starts at 26 goes back to 6, and from there to 1, not to -14.
            e.page_first = std::max(e.page_first - kListRows, 1);
            redraw = true;
          }
          break;
        default: {
          if (Trim(text).empty()) break;
          const double typed = LeadingNumber(text);
          // Rounded to the nearest whole number, with halves going to the even one in the default
          // rounding mode: 2.5 gives 2 and 3.5 gives 4. The range test is made on 64 bits, before
          // the number is narrowed to int.
          const int64_t k = static_cast<int64_t>(std::nearbyint(typed));
          if (k < 1 || k > e.ns) {
            e.pc.display().PrintAt(15, kPanel, "NO SUCH SAMPLE.");
            break;
          }
          EditSample(e, static_cast<int>(k), false);
          // The page is left where it was, so the edited sample is shown again in its place if it
          // is on it.
          redraw = true;
          break;
        }
      }
    }
  }
}

}  // namespace

void PkEntMain(Pc& pc) {
  Entry e(pc, HandedBlockOrPackageMenu(pc, "PK-ENT"));
  TextDisplay& d = pc.display();
  // Only the working copy is clamped; the block keeps its own number and is handed back with it.
  e.readings = std::clamp<int>(e.b.readings_per_sample, 1, kMaxReadings);
  // The volume label is 20 blanks for now. It is read inside the try below, because that reading
  // can fail and end the program's work.
  e.ctx = ScreenContext{e.b.display(),     e.b.colour_set,
                        e.b.family_code,   SetDisplayAttributes(pc, e.b.display(), e.b.colour_set),
                        e.b.volume_letter, std::string(20, ' ')};
  try {
    e.ctx.volume_label = HandedVolumeLabel(pc, e.trap, e.b, Place::kEntryReadVolumeLabel);
    Run(e);
  } catch (const ProgramEnd&) {
    // The user gave up after a failure: the block goes back all the same.
  }
  pc.files().CloseAll();
  const int c = e.b.characteristic_number;
  // Tells the next program whether the block already names a characteristic of the product or the
  // first one is to be taken; a number of 0 or past the count gives the second.
  e.b.handoff_code = c >= 1 && c <= e.b.characteristic_count ? handoff::kSamplesMenu
                                                             : handoff::kSamplesFirstCharacteristic;
  d.Cls();
  // Run under the trap, so that a failure to start the next program is reported at a place of its
  // own.
  Guarded(e.trap, PlaceNumber(Place::kEntryHandBack),
          [&] { pc.StartProgram("IRX-MAN", EncodeSharedBlock(e.b)); });
}

}  // namespace spc
