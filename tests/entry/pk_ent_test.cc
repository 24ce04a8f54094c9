#include "entry/pk_ent.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "basic/round_to.h"
#include "basic/trim.h"
#include "entry/sample_csv.h"
#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/corrective_record.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::TestMachine;

TEST(CheckedReading, Cases) {
  struct Case {
    const char* text;
    int left, right;
    std::optional<float> want;
  };
  const Case cases[] = {
      {"12.5", 2, 1, 12.5f},
      {" 12.5 ", 2, 1, 12.5f},
      {"012.5", 2, 1, 12.5f},  // a leading zero is no digit of the value
      {"-3.25", 1, 2, -3.25f},
      {"+7", 1, 0, 7.0f},
      {".5", 0, 1, 0.5f},
      {"5.", 1, 0, 5.0f},
      {"12.345", 2, 3, RoundTo(12.345f, 3)},
      {"12.55", 2, 1, std::nullopt},
      {"123", 2, 1, std::nullopt},
      {"", 2, 1, std::nullopt},
      {"-", 2, 1, std::nullopt},
      {".", 2, 1, std::nullopt},
      {"1E3", 4, 0, std::nullopt},
      {"1.2.3", 2, 2, std::nullopt},
      {"1 2", 2, 2, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckedReading(c.text, c.left, c.right), c.want) << c.text;
}

TEST(CheckedTime, Cases) {
  struct Case {
    const char* text;
    std::optional<std::string> want;
  };
  const Case cases[] = {{"8:05", "08:05"},       {"23:59", "23:59"},
                        {"00:00", "00:00"},      {"", ""},
                        {"24:00", std::nullopt}, {"12:60", std::nullopt},
                        {"1205", std::nullopt},  {"7:5", std::nullopt},
                        {":30", std::nullopt},   {"1a:00", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(CheckedTime(c.text), c.want) << c.text;
}

TEST(SplitCsvLine, Quotes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitCsvLine("a,\"b,c\",d"), (V{"a", "b,c", "d"}));
  EXPECT_EQ(SplitCsvLine("\"x\"\"y\",,"), (V{"x\"y", "", ""}));
  EXPECT_EQ(SplitCsvLine(""), (V{""}));
  EXPECT_EQ(SplitCsvLine("\"open,1"), std::nullopt);
}

std::vector<Characteristic> TwoCharacteristics() {
  Characteristic a;
  a.digits_left = 2;
  a.digits_right = 1;
  Characteristic b;
  b.digits_left = 1;
  b.digits_right = 3;
  return {a, b};
}

TEST(CheckSampleCsv, WholeFileOrTheFirstBadLine) {
  struct Case {
    const char* name;
    std::string text;
    int bad_line;  // 0: accepted, or refused as a whole
    const char* error;
    size_t samples;
  };
  const std::string header = "DATE,TIME,COMMENT,D1,D2,L1,L2\r\n";
  const std::string good = "3/7/94,8:00,first,12.5,12.4,0.051,0.052\r\n";
  const Case cases[] = {
      {"header and CR LF", header + good + good + "\r\n\r\n", 0, "", 2},
      // Spreadsheets put a byte order mark before the first field of a UTF-8 file.
      {"byte order mark", "\xEF\xBB\xBF" + header + good, 0, "", 1},
      {"byte order mark, no header", "\xEF\xBB\xBF" + good, 0, "", 1},
      {"no header, LF", "03-07-1994,08:00,,1,2,0,0\n", 0, "", 1},
      {"field count", header + good + "03-07-1994,08:00,x,1,2,3\r\n", 3, "6 FIELDS, NOT 7", 0},
      {"blank line inside", good + "\r\n" + good, 2, "1 FIELDS, NOT 7", 0},
      {"a header later", good + header, 2, "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD", 0},
      {"bad date", "02-30-1994,08:00,,1,2,0,0\n", 1, "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD", 0},
      {"bad time", "03-07-1994,8.00,,1,2,0,0\n", 1, "TIME IS NOT HH:MM", 0},
      {"long comment", "03-07-1994,08:00,123456789012345678901,1,2,0,0\n", 1,
       "COMMENT OVER 20 CHARACTERS", 0},
      {"too many digits", good + "03-07-1994,08:00,,1,2,0.0511,0\n", 2,
       "CHAR. 2 READING 1 BAD VALUE", 0},
      {"too big", "03-07-1994,08:00,,1,100,0,0\n", 1, "CHAR. 1 READING 2 BAD VALUE", 0},
      {"quote", "03-07-1994,08:00,\"a,b,1,2,0,0\n", 1, "A QUOTE IS NOT CLOSED", 0},
      {"header alone", header, 0, "THE FILE HOLDS NO SAMPLE", 0},
      {"doubled quotes", "3/7/94,8:00,\"SAY \"\"HI\"\"\",12.5,12.4,0.051,0.052\n", 0, "", 1},
      // Only the CR just before the LF ends the line; another is part of the last field.
      {"CR CR LF", "3/7/94,8:00,,12.5,12.4,0.051,0.052\r\r\n", 1, "CHAR. 2 READING 2 BAD VALUE", 0},
      {"CR at the very end", "3/7/94,8:00,,12.5,12.4,0.051,0.052\r", 0, "", 1},
      {"blanks only inside", good + "   \n" + good, 2, "1 FIELDS, NOT 7", 0},
      {"part of a byte order mark", "\xEF\xBB", 1, "1 FIELDS, NOT 7", 0},
      {"a byte order mark alone", "\xEF\xBB\xBF", 0, "THE FILE HOLDS NO SAMPLE", 0},
      {"empty", "", 0, "THE FILE HOLDS NO SAMPLE", 0},
      {"ISO date", "1994-03-07,08:00,,1,2,0,0\n", 0, "", 1},
      {"ISO date out of range", "1979-03-07,08:00,,1,2,0,0\n", 1,
       "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD", 0},
      // Notes at the start are passed over, and counted as lines.
      {"notes, then a header", "#PRODUCT,5\r\n#,x\r\n" + header + good, 0, "", 1},
      {"notes, no header", "#PRODUCT,5\n" + good, 0, "", 1},
      {"a note after a sample", good + "#NOTE,,,,,,\n", 2, "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD",
       0},
      {"a note after the header", header + "#NOTE,,,,,,\n" + good, 2,
       "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD", 0},
  };
  for (const Case& c : cases) {
    const ImportCheck got = CheckSampleCsv(c.text, TwoCharacteristics(), 2);
    EXPECT_EQ(got.bad_line, c.bad_line) << c.name;
    EXPECT_EQ(got.error, c.error) << c.name;
    EXPECT_EQ(got.samples.size(), c.samples) << c.name;
  }
  const ImportCheck ok =
      CheckSampleCsv("3/7/94,8:00,\"lot 7, a\",12.5,-3,0.051,1\n", TwoCharacteristics(), 2);
  ASSERT_EQ(ok.samples.size(), 1u);
  EXPECT_EQ(ok.samples[0].date, "03-07-1994");
  EXPECT_EQ(ok.samples[0].time, "08:00");
  EXPECT_EQ(ok.samples[0].comment, "LOT 7, A");
  EXPECT_EQ(ok.samples[0].readings[0][0], 12.5f);
  EXPECT_EQ(ok.samples[0].readings[0][1], -3.0f);
  EXPECT_EQ(ok.samples[0].readings[1][0], RoundTo(0.051f, 3));
  EXPECT_EQ(ok.samples[0].readings[1][1], 1.0f);
  EXPECT_EQ(ok.samples[0].flags, (std::vector<SampleFlag>{SampleFlag::kValid, SampleFlag::kValid}));
}

// The form PK-BASE exports: known by its heading, which must name the columns of this
// product; each characteristic's flag is taken, a sample that is not valid may lack its
// readings, and the sample number and moving ranges are not read.
TEST(CheckSampleCsv, TheExportForm) {
  const std::string heading =
      "SAMPLE,DATE,TIME,COMMENT,C1 FLAG,C1 READING1,C1 READING2,C1 MRANGE,"
      "C2 FLAG,C2 READING1,C2 READING2,C2 MRANGE\r\n";
  const std::string notes = "#PRODUCT,5,WIDGET\r\n#CHAR.,NAME,UNITS\r\n#C1,DIAMETER,MM\r\n";
  struct Case {
    const char* name;
    std::string text;
    int bad_line;
    const char* error;
  };
  const Case cases[] = {
      {"notes and heading", notes + heading + "7,03-07-1994,08:00,A,T,12.5,12.4,,S,0.051,0,x\r\n",
       0, ""},
      {"heading in lower case, no notes",
       "sample,date,time,comment,c1 flag,c1 reading1,c1 reading2,c1 mrange,"
       "c2 flag,c2 reading1,c2 reading2,c2 mrange\n1,3/7/94,,,T,1,2,0,T,0,0,0\n",
       0, ""},
      {"a column too few", notes + "SAMPLE,DATE,TIME,COMMENT,C1 FLAG,C1 READING1,C1 MRANGE\n", 4,
       "7 FIELDS, NOT 12"},
      {"a column of another name",
       "SAMPLE,DATE,TIME,COMMENT,C1 FLAG,C1 READING1,C1 READING3,C1 MRANGE,"
       "C2 FLAG,C2 READING1,C2 READING2,C2 MRANGE\n",
       1, "FIELD 7 IS NOT C1 READING2"},
      {"a line of the plain form", heading + "3/7/94,8:00,,12.5,12.4,0.051,0.052\n", 2,
       "7 FIELDS, NOT 12"},
      {"no flag", heading + "1,3/7/94,,,,1,2,,T,0,0,\n", 2, "CHAR. 1 FLAG IS NOT T, S OR F"},
      {"a flag of another letter", heading + "1,3/7/94,,,T,1,2,,X,0,0,\n", 2,
       "CHAR. 2 FLAG IS NOT T, S OR F"},
      {"a valid sample without a reading", heading + "1,3/7/94,,,T,1,,,T,0,0,\n", 2,
       "CHAR. 1 READING 2 BAD VALUE"},
      {"a skipped one with a bad reading", heading + "1,3/7/94,,,T,1,2,,S,0.0001,,\n", 2,
       "CHAR. 2 READING 1 BAD VALUE"},
      {"a bad date", heading + "1,1994-02-30,,,T,1,2,,T,0,0,\n", 2,
       "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD"},
      {"heading alone", notes + heading, 0, "THE FILE HOLDS NO SAMPLE"},
      {"a second heading", heading + heading, 2, "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    const ImportCheck got = CheckSampleCsv(c.text, TwoCharacteristics(), 2);
    EXPECT_EQ(got.bad_line, c.bad_line) << c.name;
    EXPECT_EQ(got.error, c.error) << c.name;
  }

  const ImportCheck ok =
      CheckSampleCsv(notes + heading + "99,1994-03-07,8:00,\"  LOT 7, A  \",f,,,,S,0.051,,9.9\r\n",
                     TwoCharacteristics(), 2);
  ASSERT_EQ(ok.samples.size(), 1u) << ok.error;
  const ImportedSample& got = ok.samples[0];
  EXPECT_EQ(got.date, "03-07-1994");
  EXPECT_EQ(got.time, "08:00");
  EXPECT_EQ(got.comment, "  LOT 7, A");  // blanks inside quotes count, except at the end
  EXPECT_EQ(got.flags, (std::vector<SampleFlag>{SampleFlag::kDeleted, SampleFlag::kSkipped}));
  EXPECT_EQ(got.readings[0][0], 0.0f);
  EXPECT_EQ(got.readings[0][1], 0.0f);
  EXPECT_EQ(got.readings[1][0], RoundTo(0.051f, 3));
  EXPECT_EQ(got.readings[1][1], 0.0f);
}

// The verdict does not depend on where the pieces fed end: a byte order mark, a CR LF or a
// doubled quote cut in two reads as it does whole.
TEST(SampleCsvChecker, TheSameVerdictWhereverThePiecesEnd) {
  const std::string good = "3/7/94,8:00,\"A, \"\"B\"\"\",12.5,12.4,0.051,0.052\r\n";
  const std::string texts[] = {
      "\xEF\xBB\xBF"
      "DATE,TIME,COMMENT,D1,D2,L1,L2\r\n" +
          good + good + "\r\n\r\n",
      good + "3/7/94,8:00,,12.5,12.4,0.051,0.052\r\r\n",
      good + "\r\n \r\n" + good,
      good + "3/7/94,8:00,\"open,12.5,12.4,0.051,0.052\n",
      good + "3/7/94,8:00,,12.5,12.4,0.051,0.052\r",
      "\xEF\xBB",
      "\xEF\xBB\xBF",
      "#P,\"5, A\"\r\nSAMPLE,DATE,TIME,COMMENT,C1 FLAG,C1 READING1,C1 READING2,C1 MRANGE,"
      "C2 FLAG,C2 READING1,C2 READING2,C2 MRANGE\r\n"
      "1,1994-03-07,8:00,\" A \"\"B\"\" \",T,12.5,12.4,,F,,,\r\n",
  };
  for (const std::string& text : texts) {
    const ImportCheck whole = CheckSampleCsv(text, TwoCharacteristics(), 2);
    for (size_t piece = 1; piece <= 9; ++piece) {
      std::vector<std::string> comments;
      SampleCsvChecker check(TwoCharacteristics(), 2,
                             [&](const ImportedSample& s) { comments.push_back(s.comment); });
      for (size_t at = 0; at < text.size(); at += piece) check.Feed(text.substr(at, piece));
      const CsvVerdict got = check.Finish();
      EXPECT_EQ(got.bad_line, whole.bad_line) << text << " in pieces of " << piece;
      EXPECT_EQ(got.error, whole.error) << text << " in pieces of " << piece;
      if (whole.error.empty()) {
        ASSERT_EQ(comments.size(), whole.samples.size()) << text << " in pieces of " << piece;
        for (size_t i = 0; i < comments.size(); ++i)
          EXPECT_EQ(comments[i], whole.samples[i].comment);
      }
    }
  }
}

// A line is checked without being held whole: a field far longer than any value is refused
// with the message its field gives, blanks around a value are not counted, and a line of
// very many fields is counted. Nothing after the first bad line is taken.
TEST(SampleCsvChecker, KeepsNoMoreOfALineThanItsFieldsNeed) {
  struct Case {
    const char* name;
    std::string line;
    const char* error;
  };
  const std::string blanks(3 * kMaxCsvField, ' ');
  std::string many_fields = "3/7/94";
  for (int i = 1; i < 100000; ++i) many_fields += ",1";
  const Case cases[] = {
      {"blanks around a reading", "3/7/94,8:00,," + blanks + "12.5" + blanks + ",12.4,0.051,0", ""},
      {"blanks inside a comment", "3/7/94,8:00,A" + blanks + "B,12.5,12.4,0.051,0",
       "COMMENT OVER 20 CHARACTERS"},
      {"a long date", std::string(1 << 20, '1') + ",8:00,,12.5,12.4,0.051,0",
       "DATE IS NOT MM-DD-YYYY OR YYYY-MM-DD"},
      {"a long time", "3/7/94," + std::string(5000, '9') + ",,12.5,12.4,0.051,0",
       "TIME IS NOT HH:MM"},
      {"a long reading", "3/7/94,8:00,,12.5," + std::string(5000, '1') + ",0.051,0",
       "CHAR. 1 READING 2 BAD VALUE"},
      {"many fields", many_fields, "100000 FIELDS, NOT 7"},
  };
  for (const Case& c : cases) {
    int taken = 0;
    SampleCsvChecker check(TwoCharacteristics(), 2, [&](const ImportedSample& s) {
      ++taken;
      EXPECT_EQ(s.readings[0][0], 12.5f);
    });
    const std::string good = "3/7/94,8:00,,12.5,12.4,0.051,0\n";
    EXPECT_TRUE(check.Feed(good)) << c.name;
    const bool more = check.Feed(c.line + "\n" + good);
    const CsvVerdict got = check.Finish();
    EXPECT_EQ(got.error, c.error) << c.name;
    EXPECT_EQ(more, got.error.empty()) << c.name;
    EXPECT_EQ(got.bad_line, got.error.empty() ? 0 : 2) << c.name;
    EXPECT_EQ(taken, got.error.empty() ? 3 : 1) << c.name;
    EXPECT_EQ(got.samples, taken) << c.name;
  }
}

// Product 5 of two characteristics (2.1 and 1.3 digits), two readings per sample, study 1
// holding one sample made byte by byte with bytes no field owns.
class Entry : public ::testing::Test {
 protected:
  static constexpr int kLength = 100;  // 25 x 2 + 50

  Entry() {
    m.StopAt("IRX-MAN");
    m.files().MakeDir("IRXDATA");
    m.files().MakeDir("IRXDATA\\A");
    std::string chars;
    const std::vector<Characteristic> list = TwoCharacteristics();
    const char* names[] = {"DIAMETER", "FLATNESS"};
    for (size_t c = 0; c < 2; ++c) {
      std::string rec(kCharacteristicRecordLength, '\0');
      Characteristic ch = list[c];
      ch.name = names[c];
      EncodeCharacteristicRecord(rec, ch);
      chars += rec;
    }
    m.WriteFile("IRXDATA\\A\\IRX-5", chars);
    first_ = std::string(kLength, '\0');
    PutText(first_, 0, "01-02-1994", 10);
    PutText(first_, 10, "07:00", 5);
    PutText(first_, 15, "FIRST", 20);
    PutText(first_, 35, "UNKNOWN BYTES..", 15);
    first_[50] = 'T';
    PutSingle(first_, 51, 12.5f);
    PutSingle(first_, 55, 12.4f);
    PutSingle(first_, 59, 99.0f);  // reading 3, past the readings per sample
    first_[75] = 'S';
    PutSingle(first_, 76, 0.05f);
    sample_file_ = std::string(kLength, ' ') + first_;
    m.WriteFile(kSamples, sample_file_);
    codes_ = std::string(45, ' ');
    codes_[0] = '*';
    EncodeCorrectiveCodes(codes_, 1, CorrectiveCodes{"C1", "R1"});
    codes_.replace(41, 4, "ZZZZ");
    m.WriteFile(kCodes, codes_);
  }

  SharedBlock Block() const {
    SharedBlock b;
    b.volume_letter = "A";
    b.product_number = 5;
    b.study_number = 1;
    b.study_count = 1;
    b.characteristic_number = 1;
    b.characteristic_count = 2;
    b.readings_per_sample = 2;
    b.product_name = "WIDGET";
    b.product_user_field1 = "OPERATOR";
    b.data_root = "";
    b.display_type = "C";
    b.colour_set = "C";
    b.family_code = "IRX";
    return b;
  }

  test::RunResult Run(const std::string& keys, SharedBlock b) {
    m.Keys(keys);
    return m.Run("PK-ENT", EncodeSharedBlock(b), {}, /*expect_keys_exhausted=*/true);
  }
  test::RunResult Run(const std::string& keys) { return Run(keys, Block()); }

  // A CSV of `rows` good samples, ROW 1 to ROW n, and the records they become.
  void WriteRows(const std::string& name, int rows) {
    std::string csv = "DATE,TIME,COMMENT,D1,D2,F1,F2\r\n";
    for (int i = 1; i <= rows; ++i)
      csv += "3/7/94,8:00,ROW " + std::to_string(i) + ",12.5,12.4,0.051,0.052\r\n";
    m.WriteFile(name, csv);
  }
  static std::string Records(int rows) {
    std::string out;
    for (int i = 1; i <= rows; ++i) {
      std::string r(kLength, '\0');
      PutText(r, 0, "03-07-1994", 10);
      PutText(r, 10, "08:00", 5);
      PutText(r, 15, "ROW " + std::to_string(i), 20);
      r[50] = 'T';
      PutSingle(r, 51, 12.5f);
      PutSingle(r, 55, RoundTo(12.4f, 1));
      r[75] = 'T';
      PutSingle(r, 76, RoundTo(0.051f, 3));
      PutSingle(r, 80, RoundTo(0.052f, 3));
      out += r;
    }
    return out;
  }
  // The new files an import or purge builds beside the study's own.
  void ExpectNoLeftovers(const std::string& when) {
    EXPECT_FALSE(m.Exists("IRXDATA\\A\\Ixx-5.1")) << when;
    EXPECT_FALSE(m.Exists("IRXDATA\\A\\IxxX-5.1")) << when;
  }
  // The panel's message rows 15 to 17.
  std::string Messages() const {
    return RightTrim(m.Text(15, 49, 30)) + "|" + RightTrim(m.Text(16, 49, 30)) + "|" +
           RightTrim(m.Text(17, 49, 30));
  }

  SharedBlock HandedBack() {
    std::string error;
    auto b = DecodeSharedBlock(m.starts().back().block.value_or(""), error);
    EXPECT_TRUE(b) << error;
    return b.value_or(SharedBlock{});
  }

  static constexpr const char* kSamples = "IRXDATA\\A\\IRX-5.1";
  static constexpr const char* kCodes = "IRXDATA\\A\\IRXX-5.1";
  TestMachine m;
  std::string first_;
  std::string sample_file_;
  std::string codes_;
};

TEST_F(Entry, ListsTheSamples) {
  Run("");
  EXPECT_EQ(m.Text(1, 12, 17), "SAMPLE DATA ENTRY");
  EXPECT_EQ(m.Text(3, 2, 41), "  NO. DATE       TIME  FLAGS      COMMENT");
  EXPECT_EQ(m.Text(4, 2, 41), "    1 01-02-1994 07:00 TS         FIRST  ");
  EXPECT_EQ(m.Text(3, 49, 15), "PRODUCT: WIDGET");
  EXPECT_EQ(m.Text(9, 49, 23), "SAMPLES IN STUDY:     1");
  EXPECT_EQ(m.Text(13, 49, 11), "SAMPLE NO.:");
  EXPECT_EQ(m.Text(24, 49, 9), "<F2> EXIT");
}

TEST_F(Entry, ATypedSampleLandsByteForByte) {
  // Date as the system gives it; time typed over the system's.
  Run("F1 Enter \"09:30\" Enter \"lot a\" Enter Enter \"12.5\" Enter \"12.6\" Enter \"a1\" "
      "PgDn \"0.05\" Enter \"0.06\" F1 F2");
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  EXPECT_EQ(m.starts()[0].name, "IRX-MAN");
  EXPECT_EQ(HandedBack().handoff_code, handoff::kSamplesMenu);

  std::string want(kLength, '\0');
  PutText(want, 0, "06-15-1994", 10);
  PutText(want, 10, "09:30", 5);
  PutText(want, 15, "LOT A", 20);
  want[50] = 'T';
  PutSingle(want, 51, 12.5f);
  PutSingle(want, 55, RoundTo(12.6f, 1));
  want[75] = 'T';
  PutSingle(want, 76, RoundTo(0.05f, 3));
  PutSingle(want, 80, RoundTo(0.06f, 3));
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + want);

  std::string record(45, ' ');
  EncodeCorrectiveCodes(record, 1, CorrectiveCodes{"A1", ""});
  EXPECT_EQ(m.ReadFile(kCodes), codes_ + record);
}

TEST_F(Entry, AnEditKeepsTheBytesNoFieldOwns) {
  // Sample 1: comment, characteristic 2 deleted, the codes of characteristic 1 cleared.
  Run("\"1\" Enter Enter Enter \"SECOND\" PgDn Ctrl+Left \"F\" PgUp Ctrl+Right Ctrl+Right "
      "Del Del Enter Del Del F1 F2");
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  std::string want = first_;
  PutText(want, 15, "SECOND", 20);
  want[75] = 'F';
  EXPECT_EQ(m.ReadFile(kSamples), std::string(kLength, ' ') + want);
  std::string codes = codes_;
  EncodeCorrectiveCodes(codes, 1, CorrectiveCodes{"", ""});
  EXPECT_EQ(m.ReadFile(kCodes), codes);  // entry mark and bytes 41..44 kept
}

// PgDn and PgUp turn to the next or previous characteristic with the cursor on its first
// reading; at the last or first one they leave the cursor where it is.
TEST_F(Entry, TurningToACharacteristicPutsTheCursorOnItsFirstReading) {
  Run("\"1\" Enter PgDn \"0.07\" Enter PgDn \"0.08\" PgUp \"12.6\" PgUp \"12.7\" F1 F2");
  std::string want = first_;
  PutSingle(want, 51, RoundTo(12.7f, 1));
  PutSingle(want, 76, RoundTo(0.07f, 3));
  PutSingle(want, 80, RoundTo(0.08f, 3));  // PgDn at the last characteristic stayed on reading 2
  EXPECT_EQ(m.ReadFile(kSamples), std::string(kLength, ' ') + want);
}

// F2 on the form leaves at once when nothing would be lost; otherwise the panel says what
// would be, and asks.
TEST_F(Entry, F2FromAChangedSampleSaysWhatWouldBeLost) {
  struct Case {
    const char* name;
    const char* keys;
    const char* message;  // rows 13 to 16; empty: the form was left at once
  };
  const Case cases[] = {
      {"nothing changed", "\"1\" Enter Enter F2", ""},
      {"a new sample untouched", "F1 F2", ""},
      {"a reading retyped as it was", "\"1\" Enter Enter Enter Enter Enter \"012.5\" F2", ""},
      {"the comment", "\"1\" Enter Enter Enter \"OTHER\" F2",
       "THE CHANGES TO SAMPLE 1|(COMMENT) ARE NOT SAVED AND|WOULD BE LOST.|"},
      {"the date and a flag", "\"1\" Enter \"3/4/94\" PgDn Ctrl+Left \"F\" F2",
       "THE CHANGES TO SAMPLE 1 (DATE,|CHAR. 2) ARE NOT SAVED AND|WOULD BE LOST.|"},
      {"a code", "\"1\" Enter PgDn Ctrl+Right Ctrl+Right \"X\" F2",
       "THE CHANGES TO SAMPLE 1 (CHAR.|2) ARE NOT SAVED AND WOULD BE|LOST.|"},
      {"every flag", "\"1\" Enter F5 F2",
       "THE CHANGES TO SAMPLE 1 (EVERY|CHAR.) ARE NOT SAVED AND WOULD|BE LOST.|"},
      {"a new sample", "F1 Enter \"09:30\" Enter Enter Enter \"12.5\" F2",
       "NEW SAMPLE 2 (TIME, CHAR. 1)|IS NOT SAVED AND WOULD BE|LOST.|"},
  };
  auto rows = [&] {
    std::string out;
    for (int row = 13; row <= 16; ++row)
      out += (row > 13 ? "|" : "") + RightTrim(m.Text(row, 49, 30));
    return out;
  };
  for (const Case& c : cases) {
    Run(c.keys);
    if (*c.message == 0) {
      EXPECT_EQ(m.Text(1, 12, 17), "SAMPLE DATA ENTRY") << c.name;
    } else {
      EXPECT_EQ(rows(), c.message) << c.name;
      EXPECT_EQ(m.Text(17, 49, 17), "ARE YOU SURE? Y/N") << c.name;
    }
    EXPECT_EQ(m.ReadFile(kSamples), sample_file_) << c.name;
  }

  // N goes back to the form with the change, and F1 saves it; Y leaves without it.
  Run("\"1\" Enter Enter Enter \"OTHER\" F2 \"N\"");
  EXPECT_EQ(m.Text(1, 14, 13), "EDIT A SAMPLE");
  EXPECT_EQ(rows() + RightTrim(m.Text(17, 49, 30)), "|||");
  Run("\"1\" Enter Enter Enter \"OTHER\" F2 \"Y\"");
  EXPECT_EQ(m.Text(1, 12, 17), "SAMPLE DATA ENTRY");
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_);
  Run("\"1\" Enter Enter Enter \"OTHER\" F2 \"N\" F1");
  EXPECT_EQ(m.Text(4, 2, 41), "    1 01-02-1994 07:00 TS         OTHER  ");
  EXPECT_EQ(m.ReadFile(kSamples).substr(kLength + 15, 5), "OTHER");
}

// A corrective action file cut short inside sample 2's record: the bytes that are there are
// sample 2's, as the report program reads them, and an edit keeps them.
TEST_F(Entry, APartRecordOfCodesIsReadAndKept) {
  m.WriteFile(kSamples, sample_file_ + first_);
  const std::string part = std::string("*\0\0R2", 5) + std::string(10, ' ');
  m.WriteFile(kCodes, codes_ + part);
  Run("\"2\" Enter");
  EXPECT_EQ(m.Text(3, 2, 12), "SAMPLE NO. 2");
  EXPECT_EQ(m.Text(18, 22, 2), "R2");
  Run("\"2\" Enter F1 F2");
  EXPECT_EQ(m.ReadFile(kCodes), codes_ + "*  R2" + std::string(40, ' '));
}

// A study whose sample file is empty (opening a missing file makes it so) gets a header of
// three blank user fields before its first sample, not zero bytes.
TEST_F(Entry, TheFirstSampleOfAnEmptyFileWritesABlankHeader) {
  m.WriteFile(kSamples, "");
  Run("F1 F6 F1 F2");
  const std::string file = m.ReadFile(kSamples);
  ASSERT_EQ(file.size(), 2u * kLength);
  EXPECT_EQ(file.substr(0, kLength), std::string(30, ' ') + std::string(kLength - 30, '\0'));
  EXPECT_EQ(file.substr(kLength, 10), "06-15-1994");
}

TEST_F(Entry, AValueBeyondTheDigitsIsRefused) {
  Run("F1 Enter Enter Enter Enter \"123\" F1");
  EXPECT_EQ(m.Text(13, 49, 26), "INVALID DATA.  Correct and");
  EXPECT_EQ(m.Text(15, 49, 17), "READING 1 AS ##.#");
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_);
  // A skipped sample needs no readings.
  Run("F1 F6 F1 F2");
  EXPECT_EQ(m.ReadFile(kSamples).size(), sample_file_.size() + kLength);
}

TEST_F(Entry, ImportWritesEverySampleOrNone) {
  m.WriteFile("BAD.CSV",
              "DATE,TIME,COMMENT,D1,D2,F1,F2\r\n"
              "3/7/94,8:00,ONE,12.5,12.4,0.051,0.052\r\n"
              "3/8/94,8:00,TWO,12.5,12.4,0.0511,0.052\r\n");
  Run("F3 \"bad.csv\" Enter");
  EXPECT_EQ(m.Text(15, 49, 19), "CSV LINE 3 REFUSED:");
  EXPECT_EQ(m.Text(16, 49, 27), "CHAR. 2 READING 1 BAD VALUE");
  EXPECT_EQ(m.Text(17, 49, 17), "NOTHING IMPORTED.");
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_);
  EXPECT_EQ(m.ReadFile(kCodes), codes_);

  m.WriteFile("GOOD.CSV",
              "3/7/94,8:00,\"one, two\",12.5,12.4,0.051,0.052\n"
              "03-08-1994,,,1,2,3,4\n");
  Run("F3 \"GOOD.CSV\" Enter F2");
  std::string one(kLength, '\0');
  PutText(one, 0, "03-07-1994", 10);
  PutText(one, 10, "08:00", 5);
  PutText(one, 15, "ONE, TWO", 20);
  one[50] = 'T';
  PutSingle(one, 51, 12.5f);
  PutSingle(one, 55, RoundTo(12.4f, 1));
  one[75] = 'T';
  PutSingle(one, 76, RoundTo(0.051f, 3));
  PutSingle(one, 80, RoundTo(0.052f, 3));
  std::string two(kLength, '\0');
  PutText(two, 0, "03-08-1994", 10);
  PutText(two, 10, "", 5);
  PutText(two, 15, "", 20);
  two[50] = 'T';
  PutSingle(two, 51, 1);
  PutSingle(two, 55, 2);
  two[75] = 'T';
  PutSingle(two, 76, 3);
  PutSingle(two, 80, 4);
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + one + two);
  EXPECT_EQ(m.ReadFile(kCodes), codes_);  // imports carry no codes
}

// A file of many blocks is read and checked block by block: every sample lands in order, and
// a bad line far into it is refused with its own number.
TEST_F(Entry, ALargeFileIsImportedOrRefusedWhole) {
  WriteRows("BIG.CSV", 3000);  // about 130 KB
  Run("F3 \"BIG.CSV\" Enter");
  EXPECT_EQ(Messages(), "3000 SAMPLES IMPORTED.||");
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + Records(3000));
  EXPECT_EQ(m.ReadFile(kCodes), codes_);
  ExpectNoLeftovers("imported");

  m.WriteFile(kSamples, sample_file_);
  std::string csv = m.ReadFile("BIG.CSV");
  csv.replace(csv.find("ROW 2999,12.5"), 13, "ROW 2999,125.");  // line 3000: the heading is 1
  m.WriteFile("BIG.CSV", csv);
  Run("F3 \"BIG.CSV\" Enter");
  EXPECT_EQ(Messages(), "CSV LINE 3000 REFUSED:|CHAR. 1 READING 1 BAD VALUE|NOTHING IMPORTED.");
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_);
  ExpectNoLeftovers("refused");
}

// The disk fills up at every write of an import in turn, and stays full; F2 at the disk-full
// prompt gives the import up: the study is as it was, and the message says nothing was
// imported. F10 once there is room again goes on with the very write that failed.
TEST_F(Entry, AFullDiskAndF2LeaveTheStudyAsItWas) {
  WriteRows("BIG.CSV", 1500);  // more records than one write takes
  m.faults().Fail(FaultyFs::Op::kWrite, "IRXDATA", ENOSPC, -1);
  Run("F3 \"BIG.CSV\" Enter");
  EXPECT_EQ(m.Text(25, 3, 32), "DISK ERROR #  61  AT LINE #  424");
  m.faults().Clear();

  bool went_through = false;
  for (int pass = 0; !went_through; ++pass) {
    ASSERT_LT(pass, 50) << "the import never went through";
    const std::string when = "after " + std::to_string(pass) + " writes";
    m.faults().Clear();
    m.WriteFile(kSamples, sample_file_);
    m.WriteFile(kCodes, codes_);
    m.faults().Fail(FaultyFs::Op::kWrite, "IRXDATA", ENOSPC, -1, pass);
    Run("F3 \"BIG.CSV\" Enter F2");
    went_through = m.faults().hits(0) == 0;
    if (went_through) break;
    EXPECT_EQ(Messages(), "DISK ERROR # 61 STOPPED THE|IMPORT.|NOTHING IMPORTED.") << when;
    EXPECT_EQ(m.ReadFile(kSamples), sample_file_) << when;
    EXPECT_EQ(m.ReadFile(kCodes), codes_) << when;
    ExpectNoLeftovers(when);
  }
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + Records(1500));

  m.faults().Clear();
  m.WriteFile(kSamples, sample_file_);
  m.faults().Fail(FaultyFs::Op::kWrite, "IRXDATA", ENOSPC, 1, 2);
  Run("F3 \"BIG.CSV\" Enter F10");
  EXPECT_EQ(Messages(), "1500 SAMPLES IMPORTED.||");
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + Records(1500));
  ExpectNoLeftovers("F10");
}

// A failure in putting the new files in place, given up with F2: before the sample file is
// replaced nothing is imported; after it the import is finished at once.
TEST_F(Entry, AFailedReplacementIsUndoneOrFinished) {
  struct Case {
    int pass;  // renames that go through first
    const char* messages;
    bool imported;
  };
  const Case cases[] = {
      {0, "DISK ERROR # 57 STOPPED THE|IMPORT.|NOTHING IMPORTED.", false},
      {1, "2 SAMPLES IMPORTED.||", true},
  };
  WriteRows("TWO.CSV", 2);
  for (const Case& c : cases) {
    m.faults().Clear();
    m.WriteFile(kSamples, sample_file_);
    m.faults().Fail(FaultyFs::Op::kRename, "IRXDATA", EIO, 1, c.pass);
    Run("F3 \"TWO.CSV\" Enter F2");
    EXPECT_EQ(m.faults().hits(0), 1) << c.pass;
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + (c.imported ? Records(2) : ""));
    EXPECT_EQ(m.ReadFile(kCodes), codes_);
    ExpectNoLeftovers(c.messages);
  }
}

// The program stops dead after every possible number of changes to the disk in an import (the
// fault layer's kill: nothing more reaches the disk). The next start of PK-ENT on the study
// finds it as it was, or holding every sample of the file, and says so when it had to finish
// or undo the import.
TEST_F(Entry, AnImportKilledAnywhereIsSettledAtTheNextOpening) {
  WriteRows("THREE.CSV", 3);
  int undone = 0;
  for (int n = 0;; ++n) {
    ASSERT_LT(n, 100) << "the import never ran to its end";
    const std::string when = "killed after " + std::to_string(n) + " changes";
    m.faults().Clear();
    m.WriteFile(kSamples, sample_file_);
    m.WriteFile(kCodes, codes_);
    m.faults().KillAfter(n);
    Run("F3 \"THREE.CSV\" Enter F2 F2 F2");
    const bool killed = m.faults().killed();
    m.faults().Clear();
    while (m.front_end().pending() > 0) m.front_end().TakeRemaining();

    const bool left = m.Exists("IRXDATA\\A\\Ixx-5.1") || m.Exists("IRXDATA\\A\\IxxX-5.1");
    Run("");
    const std::string after = m.ReadFile(kSamples);
    const bool imported = after != sample_file_;
    if (imported) {
      EXPECT_EQ(after, sample_file_ + Records(3)) << when;
    }
    EXPECT_EQ(m.ReadFile(kCodes), codes_) << when;
    ExpectNoLeftovers(when);
    if (left) {
      undone += imported ? 0 : 1;
      EXPECT_EQ(Messages(), imported ? "THE LAST IMPORT OR PURGE WAS|INTERRUPTED; IT HAS NOW BEEN|"
                                       "COMPLETED."
                                     : "THE LAST IMPORT OR PURGE WAS|INTERRUPTED; THE STUDY IS "
                                       "KEPT|AS BEFORE.")
          << when;
    }
    if (!killed) break;
  }
  EXPECT_GT(undone, 0);
}

// Fails the n-th file operation of a run that imports, for every n until the run goes
// through, given up with F2 each time; failing twice, the undoing fails too, and F2 there
// ends the program. The study opened again is as it was or holds every sample of the file,
// and what was left behind is settled and said.
TEST_F(Entry, AFailureAtAnyPointLosesNothing) {
  WriteRows("THREE.CSV", 3);
  for (int times : {1, 2}) {
    int kept = 0, imported_at_once = 0, settled_later = 0;
    bool went_through = false;
    for (int n = 0; !went_through; ++n) {
      ASSERT_LT(n, 200) << "the import never went through";
      const std::string when =
          std::to_string(times) + " failures after " + std::to_string(n) + " operations";
      m.faults().Clear();
      m.WriteFile(kSamples, sample_file_);
      m.WriteFile(kCodes, codes_);
      m.faults().Fail(FaultyFs::Op::kAny, "", EIO, times, n);
      Run("F3 \"THREE.CSV\" Enter F2 F2 F2");
      went_through = m.faults().hits(0) == 0;
      m.faults().Clear();
      while (m.front_end().pending() > 0) m.front_end().TakeRemaining();
      const bool at_once = m.ReadFile(kSamples) != sample_file_;
      const bool left = m.Exists("IRXDATA\\A\\Ixx-5.1") || m.Exists("IRXDATA\\A\\IxxX-5.1");

      Run("");
      const std::string after = m.ReadFile(kSamples);
      const bool imported = after != sample_file_;
      if (imported) {
        EXPECT_EQ(after, sample_file_ + Records(3)) << when;
      }
      EXPECT_EQ(m.ReadFile(kCodes), codes_) << when;
      ExpectNoLeftovers(when);
      if (left) {
        ++settled_later;
        EXPECT_NE(Messages(), "||") << when;
      } else if (!went_through) {
        (at_once ? imported_at_once : kept)++;
      }
    }
    EXPECT_GT(kept, 0) << times;
    EXPECT_GT(imported_at_once, 0) << times;
    if (times == 2) {
      EXPECT_GT(settled_later, 0);
    }
  }
}

// The records of the corrective action file up to the study's last sample are kept as they
// are (a record held in part too); one past it would give a new sample codes of an old one.
TEST_F(Entry, AnImportedSampleGetsNoOldCodes) {
  struct Case {
    const char* name;
    std::string codes;
    std::string want;
  };
  std::string stale(45, ' ');
  EncodeCorrectiveCodes(stale, 2, CorrectiveCodes{"X9", "Y9"});
  const std::string part = std::string("*\0\0R2", 5);
  const Case cases[] = {
      {"whole records", codes_, codes_},
      {"a record past the last sample", codes_ + stale, codes_},
      {"a part record past it", codes_ + part, codes_},
      {"an empty file", "", ""},
  };
  WriteRows("ONE.CSV", 1);
  for (const Case& c : cases) {
    m.WriteFile(kSamples, sample_file_);
    m.WriteFile(kCodes, c.codes);
    Run("F3 \"ONE.CSV\" Enter \"2\" Enter");
    EXPECT_EQ(m.Text(3, 2, 12), "SAMPLE NO. 2") << c.name;
    EXPECT_EQ(m.Text(17, 22, 2), "\xFE\xFE") << c.name;  // no code
    EXPECT_EQ(m.ReadFile(kCodes), c.want) << c.name;
  }
  // A study without a corrective action file gets none.
  m.WriteFile(kSamples, sample_file_);
  m.files().Delete(kCodes);
  Run("F3 \"ONE.CSV\" Enter");
  EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + Records(1));
  EXPECT_FALSE(m.Exists(kCodes));
}

// PK-ENT opening a study settles what an import or purge cut off in it left: undone while the
// new sample file is there, finished when only the new corrective action file is left.
TEST_F(Entry, OpeningTheStudySettlesWhatAnImportLeft) {
  struct Case {
    bool new_samples, new_codes, samples_replaced;
    const char* messages;
    bool imported;
  };
  const Case cases[] = {
      {true, false, false, "THE LAST IMPORT OR PURGE WAS|INTERRUPTED; THE STUDY IS KEPT|AS BEFORE.",
       false},
      {true, true, false, "THE LAST IMPORT OR PURGE WAS|INTERRUPTED; THE STUDY IS KEPT|AS BEFORE.",
       false},
      {false, true, true, "THE LAST IMPORT OR PURGE WAS|INTERRUPTED; IT HAS NOW BEEN|COMPLETED.",
       true},
      {false, false, false, "||", false},
  };
  std::string codes = codes_;
  EncodeCorrectiveCodes(codes, 1, CorrectiveCodes{"N1", "N2"});
  for (const Case& c : cases) {
    m.WriteFile(kSamples, c.samples_replaced ? sample_file_ + Records(2) : sample_file_);
    m.WriteFile(kCodes, codes_);
    if (c.new_samples)
      m.WriteFile("IRXDATA\\A\\Ixx-5.1", (sample_file_ + Records(2)).substr(0, 250));
    if (c.new_codes) m.WriteFile("IRXDATA\\A\\IxxX-5.1", codes);
    Run("");
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(m.ReadFile(kSamples), sample_file_ + (c.imported ? Records(2) : ""));
    EXPECT_EQ(m.ReadFile(kCodes), c.imported ? codes : codes_);
    EXPECT_EQ(m.Text(9, 49, 23),
              c.imported ? "SAMPLES IN STUDY:     3" : "SAMPLES IN STUDY:     1");
    ExpectNoLeftovers(c.messages);
  }
}

// Sample numbers are 16-bit whole numbers everywhere in the package: a study holds at most
// 32767 samples, and neither an import nor a new sample goes past that.
TEST_F(Entry, AStudyHoldsAtMost32767Samples) {
  std::string full = sample_file_;
  for (int k = 2; k <= 32766; ++k) full += first_;
  m.WriteFile(kSamples, full);
  m.WriteFile("TWO.CSV", "3/7/94,8:00,,1,2,0,0\n3/8/94,8:00,,1,2,0,0\n");
  Run("F3 \"TWO.CSV\" Enter");
  EXPECT_EQ(m.Text(15, 49, 17), "CSV FILE REFUSED:");
  EXPECT_EQ(m.Text(16, 49, 27), "OVER 32767 SAMPLES IN STUDY");
  EXPECT_EQ(m.Text(17, 49, 17), "NOTHING IMPORTED.");
  EXPECT_EQ(m.ReadFile(kSamples).size(), full.size());

  m.WriteFile("ONE.CSV", "3/7/94,8:00,,1,2,0,0\n");
  Run("F3 \"ONE.CSV\" Enter");
  EXPECT_EQ(m.Text(15, 49, 20), "1 SAMPLES IMPORTED. ");
  EXPECT_EQ(m.ReadFile(kSamples).size(), full.size() + kLength);

  Run("F1");
  EXPECT_EQ(m.Text(1, 12, 17), "SAMPLE DATA ENTRY");
  EXPECT_EQ(m.Text(15, 49, 22), "THE STUDY IS FULL: NO ");
  EXPECT_EQ(m.Text(16, 49, 26), "SAMPLE CAN BE ADDED TO IT.");
  EXPECT_EQ(m.ReadFile(kSamples).size(), full.size() + kLength);
}

TEST_F(Entry, HandsBackWithCodeOneWithoutACurrentCharacteristic) {
  SharedBlock b = Block();
  b.characteristic_number = 0;
  b.reserved[3] = 'Q';
  Run("F2", b);
  ASSERT_EQ(m.starts().size(), 1u);
  SharedBlock back = HandedBack();
  EXPECT_EQ(back.handoff_code, handoff::kSamplesFirstCharacteristic);
  back.handoff_code = b.handoff_code;
  std::string error;
  EXPECT_EQ(back, *DecodeSharedBlock(EncodeSharedBlock(b), error));
}

TEST_F(Entry, RefusesADeletedStudy) {
  std::string marker(kLength, '\0');
  PutText(marker, 0, "DLT", 10);
  m.WriteFile(kSamples, std::string(kLength, ' ') + marker);
  Run("x F2");
  EXPECT_EQ(m.starts().size(), 1u);
  Run("");
  EXPECT_EQ(m.Text(15, 49, 23), "DELETED STUDY IN MEMORY");
}

// A reason longer than the panel's 30 columns goes on over its rows, not over the frame.
TEST_F(Entry, ARefusalIsWrappedInThePanel) {
  SharedBlock b = Block();
  b.characteristic_count = 0;
  Run("", b);
  EXPECT_EQ(m.Text(15, 49, 30), "THE PRODUCT HAS NO            ");
  EXPECT_EQ(m.Text(16, 49, 30), "CHARACTERISTIC                ");
  EXPECT_EQ(m.Char(15, 80), 0xBA);
  EXPECT_EQ(m.Char(16, 1), 0xBA);
}

TEST_F(Entry, DamagedBlockLeavesForThePackageMenu) {
  m.StopAt("PK-MAN");
  m.Keys("x");
  m.Run("PK-ENT", std::string("SPCB\x01\x00\xff\xff\xff\x7f", 10));
  EXPECT_EQ(m.Text(12, 1, 48), "PK-ENT: the shared block handed over is damaged:");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
}

}  // namespace
}  // namespace spc
