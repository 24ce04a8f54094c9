#include "translation/pk_base.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::TestMachine;

// Three retrieved rows of characteristic 2 of product 12, study 3: a value, a deleted sample
// and a comment with a comma.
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

TEST(Translation, CsvOfTheRows) {
  EXPECT_EQ(TranslationFileBase(Rows()), "P12S3C2");
  EXPECT_EQ(TranslationCsv(Rows()),
            "ROW,DATE,TIME,COMMENT,FLAG,READING1,READING2,VALUE,MRANGE\r\n"
            "1,03-01-1994,08:01,,T,10.25,11.25,10.25,0.00\r\n"
            "2,03-02-1994,08:02,\"TOOL, NEW\",F,50.00,51.00,50.00,39.75\r\n"
            "3,03-03-1994,08:03,\"SAY \"\"HI\"\"\",T,11.00,12.00,11.00,0.75\r\n");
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

TEST(Translation, WritesTheFilesIntoTheFolderAndHandsBack) {
  TestMachine m;
  m.StopAt("IRX-MAN");
  SharedBlock sent = Rows();
  sent.reserved[9] = 'K';
  m.Keys("Del Del Del Del Del Del Del Del \"OUT\\\\P12\" F1 F2");
  m.Run("PK-BASE", EncodeSharedBlock(sent));
  ASSERT_EQ(m.starts().size(), 1u) << m.Screen();
  std::string error;
  SharedBlock back = *DecodeSharedBlock(m.starts()[0].block.value_or(""), error);
  EXPECT_EQ(back.handoff_code, handoff::kTranslation);
  EXPECT_EQ(back, *DecodeSharedBlock(EncodeSharedBlock(sent), error));

  EXPECT_EQ(m.ReadFile("OUT\\P12\\P12S3C2.CSV"), TranslationCsv(Rows()));
  EXPECT_EQ(ReadDbf(m.dir() + "/OUT/P12/P12S3C2.DBF"),
            "ROW,DATE,TIME,COMMENT,FLAG,READING1,READING2,VALUE,MRANGE\n"
            "1|'03-01-1994'|'08:01'|''|'T'|10.25|11.25|10.25|0.0\n"
            "2|'03-02-1994'|'08:02'|'TOOL, NEW'|'F'|50.0|51.0|50.0|39.75\n"
            "3|'03-03-1994'|'08:03'|'SAY \"HI\"'|'T'|11.0|12.0|11.0|0.75\n");
}

// The header of a dBASE file carries the day it was last written: years since 1900, month, day.
TEST(Translation, TheDbfCarriesTheDayItWasWritten) {
  TestMachine m;
  m.StopAt("IRX-MAN");
  m.SetDate("02-29-2000");
  m.Keys("Del Del Del Del Del Del Del Del \"OUT\" F1 F2");
  m.Run("PK-BASE", EncodeSharedBlock(Rows()));
  const std::string dbf = m.ReadFile("OUT\\P12S3C2.DBF");
  ASSERT_GE(dbf.size(), 4u);
  EXPECT_EQ(dbf.substr(0, 4), std::string("\x03\x64\x02\x1d"));
}

TEST(Translation, NothingToWriteWithoutRetrievedSamples) {
  TestMachine m;
  m.StopAt("IRX-MAN");
  SharedBlock sent = Rows();
  sent.retrieved_count = 0;
  m.Keys("F1 Enter F2");
  m.Run("PK-BASE", EncodeSharedBlock(sent));
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_FALSE(m.Exists("TRANSLAT"));
  m.Keys("");
  m.Run("PK-BASE", EncodeSharedBlock(sent), {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(m.Text(7, 2, 38), "NO SAMPLES TO TRANSLATE: A STUDY NEEDS");
}

}  // namespace
}  // namespace spc
