#include "translation/pk_base.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "entry/sample_csv.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::TestMachine;

// Three retrieved rows of characteristic 2 of product 12, study 3, as the data manager hands
// them over: a value, a deleted sample and a comment with a comma. The dBASE file is made of
// them.
SharedBlock Rows() {
  SharedBlock b;
  b.volume_letter = "A";
  b.product_number = 12;
  b.study_number = 3;
  b.characteristic_number = 2;
  b.characteristic_count = 2;
  b.characteristic_name = "LENGTH";
  b.digits_right = 2;
  b.readings_per_sample = 2;
  b.display_type = "C";
  b.colour_set = "C";
  b.family_code = "IRX";
  b.display_flags = "T";
  b.data_root = "";
  b.handoff_code = handoff::kTranslation;
  const char* comments[] = {"", "TOOL, NEW", "SAY \"HI\""};
  const float values[] = {10.25f, 50, 11};
  const float ranges[] = {0, 39.75f, 0.75f};
  const char* flags[] = {"T", "F", "T"};
  for (size_t i = 1; i <= 3; ++i) {
    b.sample_texts[i] = {
        "03-0" + std::to_string(i) + "-1994", "08:0" + std::to_string(i),
        std::string(comments[i - 1]) + std::string(20 - std::string(comments[i - 1]).size(), ' ')};
    b.sample_flags[i] = flags[i - 1];
    b.readings[i][1] = values[i - 1];
    b.readings[i][2] = values[i - 1] + 1;
    b.individual_values[i] = values[i - 1];
    b.moving_ranges[i] = ranges[i - 1];
  }
  b.retrieved_count = 3;
  b.non_deleted_count = 2;
  return b;
}

// One sample record of two characteristics, as PK-ENT writes it.
struct Slot {
  char flag;
  float r1, r2;
};
std::string Record(const std::string& date, const std::string& time, const std::string& comment,
                   Slot c1, Slot c2) {
  std::string r(static_cast<size_t>(SampleRecordLength(2)), '\0');
  PutText(r, kSampleDateOffset, date, kSampleDateWidth);
  PutText(r, kSampleTimeOffset, time, kSampleTimeWidth);
  PutText(r, kSampleCommentOffset, comment, kSampleCommentWidth);
  int c = 1;
  for (const Slot& s : {c1, c2}) {
    r[SlotOffset(c)] = s.flag;
    PutSingle(r, SlotOffset(c) + ReadingOffset(1), s.r1);
    PutSingle(r, SlotOffset(c) + ReadingOffset(2), s.r2);
    ++c;
  }
  return r;
}

// Product 12 of two characteristics: DIAMETER (2.2 digits, 10.00 +0.50 -0.50, limits
// calculated) and FLATNESS (1.3, an upper tolerance limit of 0.100, control limits entered); two
// readings per sample. Study 3 holds samples 1 to 10; the range 4 to 9 has every kind of
// flag of each characteristic, and comments a reader would misread unquoted.
class Translation : public ::testing::Test {
 protected:
  Translation() {
    m.StopAt("IRX-MAN");
    m.files().MakeDir("IRXDATA");
    m.files().MakeDir("IRXDATA\\A");
    WriteCharacteristics(12);
    const std::string filler = Record("03-01-1994", "07:00", "OUTSIDE", {'T', 1, 1}, {'T', 0, 0});
    std::string study(static_cast<size_t>(SampleRecordLength(2)), ' ');
    for (int k = 1; k <= 3; ++k) study += filler;
    study += Record("03-04-1994", "08:04", "", {'T', 10.1f, 10.2f}, {'F', 0.05f, 0.051f});
    study += Record("03-05-1994", "08:05", "TOOL, NEW", {'F', 10.9f, 10.95f}, {'T', 0.06f, 0.061f});
    study += Record("03-06-1994", "", " SAY \"HI\"", {'S', 0, 0}, {'F', 0.07f, 0.071f});
    study += Record("03-07-1994", "08:07", "#7", {'T', 10.3f, 10.4f}, {'F', 0.04f, 0.041f});
    study += Record("03-08-1994", "08:08", "LOT 8", {'T', 10.05f, 10}, {'T', 0.055f, 0.056f});
    study += Record("03-09-1994", "08:09", "GONE", {'F', 11, 11.1f}, {'F', 0.045f, 0.046f});
    study += filler;
    m.WriteFile("IRXDATA\\A\\IRX-12.3", study);
  }

  void WriteCharacteristics(int product) {
    Characteristic diameter;
    diameter.name = "DIAMETER";
    diameter.units = "MM";
    diameter.digits_left = 2;
    diameter.digits_right = 2;
    diameter.specified_value = 10;
    diameter.tolerance_plus = 0.5f;
    diameter.tolerance_minus = -0.5f;
    Characteristic flatness;
    flatness.name = "FLATNESS";
    flatness.units = "MM";
    flatness.digits_left = 1;
    flatness.digits_right = 3;
    flatness.specified_value = kNotSpecified;
    flatness.tolerance_plus = 0.1f;
    flatness.tolerance_minus = kNotSpecified;
    flatness.lcl_x = 0.01f;
    flatness.ucl_x = 0.09f;
    flatness.ucl_r = 0.05f;
    std::string file;
    for (const Characteristic& c : {diameter, flatness}) {
      std::string rec(kCharacteristicRecordLength, '\0');
      EncodeCharacteristicRecord(rec, c);
      file += rec;
    }
    m.WriteFile("IRXDATA\\A\\IRX-" + std::to_string(product), file);
  }

  // The block the data manager hands over for the range from..to.
  static SharedBlock Block(int from, int to, const std::string& display_flags) {
    SharedBlock b = Rows();
    b.product_name = "WIDGET";
    b.product_id = "W-1";
    b.range_from = static_cast<int16_t>(from);
    b.range_to = static_cast<int16_t>(to);
    b.display_flags = display_flags;
    return b;
  }

  // PK-BASE writes its files into the folder it offers, TRANSLAT.
  void Export(const SharedBlock& b) {
    m.Keys("F1 F2");
    m.Run("PK-BASE", EncodeSharedBlock(b));
    ASSERT_EQ(m.starts().back().name, "IRX-MAN") << m.Screen();
  }

  TestMachine m;
};

TEST_F(Translation, TheCsvHoldsEveryCharacteristicOfTheRange) {
  const std::string notes =
      "#PRODUCT,12,WIDGET,W-1\r\n"
      "#STUDY,3\r\n";
  const std::string characteristics =
      "#CHAR.,NAME,UNITS,NOMINAL VALUE,TOLERANCE +,TOLERANCE -,UPPER TOL. LIMIT,LOWER TOL. LIMIT,"
      "CONTROL LIMITS,LCL.X,UCL.X,UCL.R\r\n"
      "#C1,DIAMETER,MM,10.00,0.50,-0.50,10.50,9.50,CALCULATED,9.55,10.75,0.74\r\n"
      "#C2,FLATNESS,MM,,,,0.100,,ENTERED,0.010,0.090,0.050\r\n"
      "SAMPLE,DATE,TIME,COMMENT,C1 FLAG,C1 READING1,C1 READING2,C1 MRANGE,"
      "C2 FLAG,C2 READING1,C2 READING2,C2 MRANGE\r\n";
  struct Case {
    const char* display_flags;
    std::string csv;
  };
  const Case cases[] = {
      // The moving range: none on the first row, a deleted row's against the row before, a
      // valid row's against the valid row before, none on a skipped row or the first valid one.
      {"T", notes + "#SAMPLES,4,9,DELETED SAMPLES SHOWN\r\n" + characteristics +
                "4,03-04-1994,08:04,,T,10.10,10.20,,F,0.050,0.051,\r\n"
                "5,03-05-1994,08:05,\"TOOL, NEW\",F,10.90,10.95,0.80,T,0.060,0.061,\r\n"
                "6,03-06-1994,,\" SAY \"\"HI\"\"\",S,0.00,0.00,,F,0.070,0.071,0.010\r\n"
                "7,03-07-1994,08:07,#7,T,10.30,10.40,0.20,F,0.040,0.041,0.030\r\n"
                "8,03-08-1994,08:08,LOT 8,T,10.05,10.00,0.25,T,0.055,0.056,0.005\r\n"
                "9,03-09-1994,08:09,GONE,F,11.00,11.10,0.95,F,0.045,0.046,0.010\r\n"},
      // A deleted sample gives its characteristic no row: its readings are left out, and a
      // sample deleted for every characteristic has no line.
      {"FN", notes + "#SAMPLES,4,9,DELETED SAMPLES LEFT OUT\r\n" + characteristics +
                 "4,03-04-1994,08:04,,T,10.10,10.20,,F,,,\r\n"
                 "5,03-05-1994,08:05,\"TOOL, NEW\",F,,,,T,0.060,0.061,\r\n"
                 "6,03-06-1994,,\" SAY \"\"HI\"\"\",S,0.00,0.00,,F,,,\r\n"
                 "7,03-07-1994,08:07,#7,T,10.30,10.40,0.20,F,,,\r\n"
                 "8,03-08-1994,08:08,LOT 8,T,10.05,10.00,0.25,T,0.055,0.056,0.005\r\n"},
  };
  for (const Case& c : cases) {
    Export(Block(4, 9, c.display_flags));
    EXPECT_EQ(m.ReadFile("TRANSLAT\\P12S3.CSV"), c.csv) << c.display_flags;
  }
}

// The range as a retrieval takes it: at most 100 samples from its first, and no sample past
// the end of the file.
TEST_F(Translation, TheCsvEndsWhereTheRetrievalEnds) {
  std::string study(static_cast<size_t>(SampleRecordLength(2)), ' ');
  for (int k = 1; k <= 150; ++k)
    study += Record("03-01-1994", "", std::to_string(k), {'T', 1, 1}, {'T', 0, 0});
  m.WriteFile("IRXDATA\\A\\IRX-12.3", study);
  struct Case {
    int from, to;
    int first, last;
  };
  const Case cases[] = {{1, 150, 1, 100}, {120, 200, 120, 150}, {7, 7, 7, 7}};
  for (const Case& c : cases) {
    Export(Block(c.from, c.to, "T"));
    const std::string csv = m.ReadFile("TRANSLAT\\P12S3.CSV");
    // The sample number of each line after the heading.
    std::vector<int> numbers;
    const std::string heading = "C2 MRANGE\r\n";
    for (size_t at = csv.find(heading) + heading.size(); at < csv.size();
         at = csv.find("\r\n", at) + 2)
      numbers.push_back(std::stoi(csv.substr(at, csv.find(',', at) - at)));
    ASSERT_FALSE(numbers.empty()) << c.from;
    EXPECT_EQ(numbers.front(), c.first) << c.from;
    EXPECT_EQ(numbers.back(), c.last) << c.from;
    EXPECT_EQ(numbers.size(), static_cast<size_t>(c.last - c.first + 1)) << c.from;
    EXPECT_NE(csv.find("#SAMPLES," + std::to_string(c.first) + "," + std::to_string(c.last) + ","),
              std::string::npos)
        << c.from;
  }
}

// What a DBF reader finds in a file: its field names, then one line per record.
std::string ReadDbf(const std::string& path) {
  const std::string command =
      "/usr/bin/python3 -c 'import sys\nfrom dbfread import DBF\nt = DBF(sys.argv[1])\n"
      "print(\",\".join(t.field_names))\nfor r in t: print(\"|\".join(repr(v) for v in "
      "r.values()))' " +
      path;
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// The dBASE file holds the rows the data manager retrieved, as it always has.
TEST_F(Translation, WritesTheFilesIntoTheFolderAndHandsBack) {
  SharedBlock sent = Block(4, 9, "T");
  sent.reserved[9] = 'K';
  m.Keys("Del Del Del Del Del Del Del Del \"OUT\\\\P12\" F1 F2");
  m.Run("PK-BASE", EncodeSharedBlock(sent));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  std::string error;
  SharedBlock back = *DecodeSharedBlock(m.starts()[0].block.value_or(""), error);
  EXPECT_EQ(back.handoff_code, handoff::kTranslation);
  EXPECT_EQ(back, *DecodeSharedBlock(EncodeSharedBlock(sent), error));

  EXPECT_NE(m.ReadFile("OUT\\P12\\P12S3.CSV").find("\r\n4,03-04-1994,08:04,,T,10.10"),
            std::string::npos);
  EXPECT_FALSE(m.Exists("OUT\\P12\\P12S3C2.CSV"));
  EXPECT_EQ(ReadDbf(m.dir() + "/OUT/P12/P12S3C2.DBF"),
            "ROW,DATE,TIME,COMMENT,FLAG,READING1,READING2,VALUE,MRANGE\n"
            "1|'03-01-1994'|'08:01'|''|'T'|10.25|11.25|10.25|0.0\n"
            "2|'03-02-1994'|'08:02'|'TOOL, NEW'|'F'|50.0|51.0|50.0|39.75\n"
            "3|'03-03-1994'|'08:03'|'SAY \"HI\"'|'T'|11.0|12.0|11.0|0.75\n");
}

// The header of a dBASE file carries the day it was last written: years since 1900, month, day.
TEST_F(Translation, TheDbfCarriesTheDayItWasWritten) {
  m.SetDate("02-29-2000");
  m.Keys("Del Del Del Del Del Del Del Del \"OUT\" F1 F2");
  m.Run("PK-BASE", EncodeSharedBlock(Block(4, 9, "T")));
  const std::string dbf = m.ReadFile("OUT\\P12S3C2.DBF");
  ASSERT_GE(dbf.size(), 4u);
  EXPECT_EQ(dbf.substr(0, 4), std::string("\x03\x64\x02\x1d"));
}

TEST_F(Translation, NothingToWriteWithoutRetrievedSamples) {
  SharedBlock sent = Block(4, 9, "T");
  sent.retrieved_count = 0;
  m.Keys("F1 Enter F2");
  m.Run("PK-BASE", EncodeSharedBlock(sent));
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_FALSE(m.Exists("TRANSLAT"));
  m.Keys("");
  m.Run("PK-BASE", EncodeSharedBlock(sent), {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(m.Text(7, 2, 38), "NO SAMPLES TO TRANSLATE: A STUDY NEEDS");
}

// A study exported by PK-BASE and imported by PK-ENT into a new study, of the same product
// or of another of the same characteristics, gives the same samples: their dates, times,
// comments, flags and readings byte for byte, whatever values and texts they hold.
TEST_F(Translation, AnExportImportedIntoANewStudyGivesTheSameSamples) {
  const int kSamples = 110;
  const std::string comments[] = {"",
                                  "LOT 7, SHIFT 2",
                                  "SAY \"HI\"",
                                  " LEADING",
                                  "#NOT A NOTE",
                                  "12345678901234567890",
                                  "A,B,\"C\"",
                                  "X"};
  const std::string times[] = {"", "00:00", "23:59", "08:15"};
  const char flags[] = {'T', 'T', 'S', 'T', 'F', 'T', 'T'};
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  // A reading of `left` and `right` digits as PK-ENT stores what is typed; the largest of
  // either sign for `extreme`.
  auto reading = [&](int left, int right, int extreme = 0) {
    const int scale = right == 2 ? 100 : 1000;
    const int top = (left == 2 ? 100 : 10) * scale - 1;
    const int units = extreme != 0 ? extreme * top : static_cast<int>(next() % (2 * top + 1)) - top;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", right, units / static_cast<double>(scale));
    return *CheckedReading(text, left, right);
  };
  std::string study(static_cast<size_t>(SampleRecordLength(2)), ' ');
  for (int k = 1; k <= kSamples; ++k) {
    const int extreme = k == 3 ? 1 : (k == 4 ? -1 : 0);
    const Slot c1{flags[next() % 7], reading(2, 2, extreme), reading(2, 2, -extreme)};
    Slot c2{flags[next() % 7], reading(1, 3, extreme), reading(1, 3, -extreme)};
    if (c2.flag == 'S' && k % 2) c2.r1 = c2.r2 = 0;
    const int year = k == 1 ? 1980 : (k == 2 ? 2099 : 1990 + k % 20);
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", 1 + k % 12, 1 + k % 28, year);
    study += Record(date, times[k % 4], comments[k % 8], c1, c2);
  }
  m.WriteFile("IRXDATA\\A\\IRX-12.3", study);
  WriteCharacteristics(13);

  struct Case {
    int product, study;
    int from, to;
    int first, last;  // the samples exported
  };
  const Case cases[] = {{12, 4, 5, 150, 5, 104}, {13, 1, 21, 200, 21, kSamples}};
  for (const Case& c : cases) {
    Export(Block(c.from, c.to, "T"));
    SharedBlock to = Block(1, 1, "T");
    to.product_number = static_cast<int16_t>(c.product);
    to.study_number = static_cast<int16_t>(c.study);
    to.characteristic_number = 1;
    m.Keys("F3 \"TRANSLAT\\\\P12S3.CSV\" Enter");
    m.Run("PK-ENT", EncodeSharedBlock(to), {}, /*expect_keys_exhausted=*/true);
    const int count = c.last - c.first + 1;
    EXPECT_EQ(m.Text(15, 49, 30), FitText(std::to_string(count) + " SAMPLES IMPORTED.", 30))
        << m.Screen();

    const std::string got =
        m.ReadFile("IRXDATA\\A\\IRX-" + std::to_string(c.product) + "." + std::to_string(c.study));
    const size_t length = static_cast<size_t>(SampleRecordLength(2));
    ASSERT_EQ(got.size(), length * static_cast<size_t>(count + 1)) << c.product;
    for (int i = 0; i < count; ++i) {
      const std::string want = study.substr(length * static_cast<size_t>(c.first + i), length);
      const std::string have = got.substr(length * static_cast<size_t>(i + 1), length);
      const std::string what = "sample " + std::to_string(c.first + i);
      const size_t texts = kSampleCommentOffset + kSampleCommentWidth;  // date, time, comment
      EXPECT_EQ(have.substr(0, texts), want.substr(0, texts)) << what;
      for (int ch = 1; ch <= 2; ++ch) {
        // The flag and readings 1 and 2.
        EXPECT_EQ(have.substr(SlotOffset(ch), 1 + 2 * kReadingWidth),
                  want.substr(SlotOffset(ch), 1 + 2 * kReadingWidth))
            << what << " characteristic " << ch;
      }
    }
  }
}

}  // namespace
}  // namespace spc
