// The study menu inside the running data manager: reached from the product menu by PgDn,
// left by F2 and F10.
#include <gtest/gtest.h>

#include <string>

#include "manager/state/current_records.h"
#include "store/coding.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "store/sample_file.h"
#include "store/shared_block.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

constexpr char kLibrary[] = "IRXDATA\\IRX-LIB.A";
// Header and samples each take one record of this length, so a study with one sample is 150 bytes
// long and its first sample starts at byte 75.
constexpr int kRecordLength = 75;  // one characteristic

// Runs the whole data manager on a test machine. Files written by one run stay for the next, but
// each start encodes the fixture's own block again, so the product and study in memory go back to
// what MakeProduct set.
class StudyProgram : public ::testing::Test {
 protected:
  StudyProgram() {
    m.WriteFile("SP.DAT", "\r\nC\r\nC\r\nHEAD\r\n");
    // The run ends when PK-MAN is started, which is how a confirmed quick exit is recognised.
    m.StopAt("PK-MAN");
    m.files().MakeDir("IRXDATA");
    m.files().MakeDir("IRXDATA\\A");
  }

  // Product 5 with one characteristic and `studies` studies, study i with field 1 "OP<i>"
  // and one sample; the block hands it over as the product in memory.
  void MakeProduct(int studies) {
    std::string rec(kProductRecordLength, '\0');
    ProductRecord p;
    p.status = "IRX";
    p.name = "WIDGET";
    p.id = "W-1";
    p.user_labels = {"OPERATOR", "SHIFT", "LOT"};
    p.characteristic_count = 1;
    p.readings_per_sample = 1;
    p.study_count = static_cast<int16_t>(studies);
    EncodeProductRecord(rec, p);
    // Library records are found by product number, so four blank records come before that of
    // product 5.
    m.WriteFile(kLibrary, std::string(4 * kProductRecordLength, '\0') + rec);
    for (int i = 1; i <= studies; ++i) {
      std::string header(kRecordLength, '\0');
      EncodeStudyHeader(header, StudyHeader{{"OP" + std::to_string(i), "", ""}});
      std::string sample(kRecordLength, '\0');
      // The modulus keeps the day at two digits: study 6 is dated 03-06-1994.
      EncodeSampleRecord(sample,
                         SampleRecord{"03-0" + std::to_string(i % 10) + "-1994", "", "", {}});
      m.WriteFile("IRXDATA\\A\\IRX-5." + std::to_string(i), header + sample);
    }
    block.volume_letter = "A";
    block.family_code = "IRX";
    block.product_number = 5;
    block.product_name = "WIDGET          ";
    block.product_id = "W-1     ";
    block.product_user_field1 = "OPERATOR  ";
    block.characteristic_count = 1;
    block.study_count = static_cast<int16_t>(studies);
    // The last study is the current one. With six studies a test must therefore retrieve study 4
    // before editing it, and with two studies a deletion hits study 2.
    block.study_number = static_cast<int16_t>(studies);
  }

  // The script is expected to run out while a screen waits for a key, and that screen is what the
  // tests read.
  RunResult Start(const std::string& keys) {
    m.Keys(keys);
    return m.Run("IRX-MAN", EncodeSharedBlock(block), {}, /*expect_keys_exhausted=*/true);
  }
  int StoredStudyCount() {
    // Reads the count from the library on disk, inside the fifth record, and not from the block.
    return GetInt16(m.ReadFile(kLibrary), 4 * kProductRecordLength + kStudyCountOffset);
  }

  TestMachine m;
  SharedBlock block;
};

TEST_F(StudyProgram, PgDnWithoutAProductStaysOnTheProductMenu) {
  // No block is handed over, so the manager starts without a product. The first run stops on the
  // message and the second dismisses it; both stay on the product menu.
  m.Keys("PgDn");
  m.Run("IRX-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(m.Text(15, 49, 17), "NO PART IN MEMORY");
  EXPECT_EQ(m.Text(1, 15, 12), "PRODUCT MENU");
  m.Keys("PgDn x");
  m.Run("IRX-MAN", std::nullopt, {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(m.Text(15, 49, 30), std::string(30, ' '));
  EXPECT_EQ(m.Text(1, 15, 12), "PRODUCT MENU");
}

TEST_F(StudyProgram, F3OnStudyFourOfSixCreatesStudySeven) {
  MakeProduct(6);
  const std::string study4 = m.ReadFile("IRXDATA\\A\\IRX-5.4");
  // PgDn opens the study menu, option 2 with 4 retrieves study 4, option 1 opens its entry screen
  // and F3 saves. The new number is the count plus one, 6 + 1 = 7, and not the number after the
  // edited study. NEW covers all three letters of OP4.
  Start("PgDn \"2\" Enter \"4\" Enter \"1\" Enter \"NEW\" F3");
  EXPECT_EQ(m.Text(1, 16, 10), "STUDY MENU");
  EXPECT_EQ(m.Text(5, 49, 15), "STUDY NO. :   7");
  EXPECT_EQ(m.Text(6, 49, 23), "OPERATOR  :  NEW       ");
  EXPECT_EQ(m.ReadFile("IRXDATA\\A\\IRX-5.4"), study4);
  const std::string study7 = m.ReadFile("IRXDATA\\A\\IRX-5.7");
  ASSERT_EQ(study7.size(), 75u);
  EXPECT_EQ(study7.substr(0, 10), "NEW       ");
  EXPECT_EQ(StoredStudyCount(), 7);
}

TEST_F(StudyProgram, F2LeadsBackToTheProductMenuAndF10AsksFirst) {
  MakeProduct(1);
  Start("PgDn F10");
  EXPECT_EQ(m.Text(15, 49, 17), "ARE YOU SURE? Y/N");
  // Each start repeats the way in from the product menu. N goes back to the study menu with the
  // question wiped, and Y ends the run.
  Start("PgDn F10 \"N\"");
  EXPECT_EQ(m.Text(1, 16, 10), "STUDY MENU");
  EXPECT_EQ(m.Text(15, 49, 30), std::string(30, ' '));
  Start("PgDn F2");
  EXPECT_EQ(m.Text(1, 15, 12), "PRODUCT MENU");
  RunResult r = Start("PgDn F10 \"Y\"");
  EXPECT_EQ(r.ending, Ending::kStopped);
  EXPECT_EQ(m.starts().back().name, "PK-MAN");
}

TEST_F(StudyProgram, ADeletedStudyListsAsEmpty) {
  MakeProduct(2);
  // Option 3 with F1 deletes study 2, and option 2 then lists the studies without leaving the menu
  // in between. The file keeps two records: the header and the marker at byte 75.
  Start("PgDn \"3\" Enter F1 \"2\" Enter");
  EXPECT_EQ(m.Text(1, 14, 15), "STUDY SELECTION");
  EXPECT_EQ(m.Text(4, 6, 35), "  1    03-01-1994        OP1       ");
  EXPECT_EQ(m.Text(5, 6, 35), "  2    EMPTY                       ");
  const std::string bytes = m.ReadFile("IRXDATA\\A\\IRX-5.2");
  ASSERT_EQ(bytes.size(), 150u);
  EXPECT_EQ(bytes.substr(75, 3), "DLT");
}

}  // namespace
}  // namespace spc::test
