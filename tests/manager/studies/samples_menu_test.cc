/*
 * Drives the samples menu with scripted keys and checks the destination it returns, the text it
 * draws and the state it leaves in s. The fixture lays a characteristic file and a three-sample
 * study on disk, and its runner feeds one key script per call. State, files and screen outlast a
 * call, so a test can run the menu once to look at a screen and again to go on from the same
 * state. Entry is covered as well as the options: a missing or deleted study turns the user away,
 * while a pending one is emptied.
 */
#include "manager/studies/samples_menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/purge_files.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

class SamplesMenu : public StudyFixture {
 protected:
  // SetProduct has to come first, because WriteStudy takes the product number and the
  // characteristic count from s to form the file name and the record length. Study 2 of 2 is made
  // current and gets three samples, so the range 2 to 3 used further down lies inside it.
  SamplesMenu() {
    SetProduct(5, 2, 2);
    s.shared.study_number = 2;
    s.shared.product_name = "BRACKET";
    s.shared.product_id = "B-100";
    s.shared.product_user_field1 = "OPERATOR";
    s.shared.study_user_field1 = "ANNA";
    std::string bytes;
    for (const char* name : {"DIAMETER", "LENGTH"}) {
      std::string rec(kCharacteristicRecordLength, '\0');
      Characteristic c;
      c.name = name;
      EncodeCharacteristicRecord(rec, c);
      bytes += rec;
    }
    files().WriteFile(CharacteristicFileName(VolumeOf(s.shared), 5), bytes);
    WriteStudy(2, "ANNA", 3);
  }
  // An empty optional means that the menu asked for another key after the script ran out, so it
  // had not left. The screen then still shows what the user would be looking at, which is how
  // tests with an empty script read it.
  std::optional<Destination> Run(const std::string& keys) {
    tpc.Keys(keys);
    try {
      return RunSamplesMenu(pc(), s);
    } catch (const KeysExhausted&) {
      return std::nullopt;
    }
  }
};

TEST_F(SamplesMenu, MenuScreen) {
  EXPECT_EQ(Run(""), std::nullopt);
  EXPECT_EQ(s.menu_level, 3);
  EXPECT_EQ(display().visible_page(), 2);
  EXPECT_EQ(Text(1, 15, 12), "SAMPLES MENU");
  const char* lines[] = {"1. ENTER/EDIT/DELETE SAMPLES",
                         "2. PURGE SAMPLES FROM DATABASE",
                         "3. CHANGE SAMPLE RANGE",
                         "4. CHANGE CHARACTERISTIC",
                         "5. REPORT PARAMETERS",
                         "6. SET CONTROL LIMITS",
                         "7. dBASE/Lotus TRANSLATION ROUTINES"};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(Text(4 + i, 2, static_cast<int>(std::string(lines[i]).size())), lines[i]);
  EXPECT_EQ(Text(12, 2, 14), "<PgDn> REPORTS");
  EXPECT_EQ(Text(13, 49, 13), "ENTER OPTION:");
  EXPECT_EQ(Text(24, 49, 28), "<F2> EXIT   <F10> QUICK EXIT");
  EXPECT_EQ(Text(3, 49, 16), "PRODUCT: BRACKET");
  EXPECT_EQ(Text(5, 49, 15), "STUDY NO. :   2");
  // No characteristic was current: characteristic 1 is made current and shown.
  EXPECT_EQ(s.shared.characteristic_number, 1);
  EXPECT_EQ(Text(7, 49, 22), "CHARACTERISTIC NO.:  1");
  EXPECT_EQ(Text(8, 49, 22), "CHAR. MEAS. : DIAMETER");
  EXPECT_EQ(s.product_status, "IRX");
}

TEST_F(SamplesMenu, KeysAndOptionsLeadOn) {
  struct Case {
    const char* keys;
    Destination want;
  };
  // The last row enters nothing, 0, 9 and 8 in turn. None of them may lead anywhere, so the
  // closing F2 is what returns the destination. The check on pending_keys below proves that the
  // menu read the script to its end and did not leave on an earlier key.
  const Case cases[] = {
      {"F2", Destination::kStudyMenu},
      {"F10", Destination::kExitConfirmation},
      {"PgDn", Destination::kReporting},
      {"\"1\" Enter", Destination::kDataEntry},
      {"\"7\" Enter", Destination::kTranslation},
      {"Enter \"0\" Enter \"9\" Enter \"8\" Enter F2", Destination::kStudyMenu},
  };
  for (const Case& c : cases) {
    // A nonzero code is put back before each run, so that a run starts as if handed over from
    // another level.
    s.shared.handoff_code = 3;
    EXPECT_EQ(Run(c.keys), c.want) << c.keys;
    EXPECT_EQ(tpc.pending_keys(), 0u) << c.keys;
  }
  Run("PgDn");
  EXPECT_EQ(s.shared.handoff_code, 0);
}

TEST_F(SamplesMenu, RefusedWithoutAStudyOrWithADeletedOne) {
  struct Case {
    int study;
    const char* marker;
    const char* message;
  };
  // The two refusals differ in state: study number 0 gives the first message, and a current study
  // whose marker text is DLT gives the second. The second needs pending_reuse to be false, since a
  // pending deleted study is let in and emptied.
  const Case cases[] = {{0, "", "NO STUDY IN MEMORY"}, {2, "DLT", "DELETED STUDY IN MEMORY"}};
  for (const Case& c : cases) {
    s.shared.study_number = static_cast<int16_t>(c.study);
    s.marker_text = c.marker;
    s.pending_reuse = false;
    EXPECT_EQ(Run(""), std::nullopt);
    EXPECT_EQ(Text(15, 49, static_cast<int>(std::string(c.message).size())), c.message);
    // Any key acknowledges the message; the x then leads back to the study menu with the message
    // code cleared.
    EXPECT_EQ(Run("x"), Destination::kStudyMenu);
    EXPECT_EQ(s.message_code, 0);
  }
}

TEST_F(SamplesMenu, APendingDeletedStudyIsEmptiedForNewData) {
  // The file starts as two records, a header and the DLT marker, and must end as one header with
  // three blank 10-byte fields. The range chosen earlier is dropped with the old samples, but the
  // study keeps its number.
  WriteStudy(2, "", 0, /*deleted=*/true);
  s.marker_text = "DLT";
  s.pending_reuse = true;
  s.shared.range_chosen = 1;
  EXPECT_EQ(Run(""), std::nullopt);
  EXPECT_EQ(Text(1, 15, 12), "SAMPLES MENU");
  EXPECT_FALSE(s.pending_reuse);
  EXPECT_FALSE(s.shared.range_chosen);
  EXPECT_EQ(s.marker_text, "");
  const std::string bytes = SampleBytes(2);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(L()));  // the header alone
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, ' '));
  EXPECT_EQ(s.shared.study_number, 2);
}

TEST_F(SamplesMenu, ChangeCharacteristicKeepsTheRange) {
  s.shared.characteristic_number = 1;
  s.shared.characteristic_name = "DIAMETER";
  s.shared.range_chosen = 1;
  s.shared.range_from = 2;
  s.shared.range_to = 3;
  EXPECT_EQ(Run("\"4\" Enter"), std::nullopt);
  EXPECT_EQ(Text(1, 9, 24), "CHARACTERISTIC SELECTION");
  EXPECT_EQ(Text(24, 49, 9), "<F2> Exit");
  EXPECT_EQ(Text(6, 10, 21), " 2             LENGTH");
  // Each Run enters the menu afresh, so option 4 is typed again, although the run before stopped
  // on the selection screen.
  EXPECT_EQ(Run("\"4\" Enter Backspace \"2\" Enter"), std::nullopt);
  EXPECT_EQ(s.shared.characteristic_number, 2);
  EXPECT_EQ(display().visible_page(), 2);
  EXPECT_EQ(Text(8, 49, 20), "CHAR. MEAS. : LENGTH");
  EXPECT_TRUE(s.shared.range_chosen);
  EXPECT_EQ(s.shared.range_from, 2);
  EXPECT_EQ(s.shared.range_to, 3);
}

}  // namespace
}  // namespace spc::test

namespace spc::test {
namespace {

// A purge cut off in the study is settled when the samples level opens it, before anything
// reads its samples: the new sample file left alone means the old files are untouched.
TEST_F(SamplesMenu, EntryUndoesAPurgeThatWasCutOff) {
  // The sample file is read before the menu runs, so the comparison covers every byte of it.
  const std::string samples = files().ReadFile(SampleFileName(VolumeOf(s.shared), 5, 2));
  files().WriteFile(NewSampleFileName(VolumeOf(s.shared), 5, 2), "half a purge");
  EXPECT_EQ(Run("\" \""), std::nullopt);
  EXPECT_FALSE(files().Exists(NewSampleFileName(VolumeOf(s.shared), 5, 2)));
  EXPECT_EQ(files().ReadFile(SampleFileName(VolumeOf(s.shared), 5, 2)), samples);
  EXPECT_EQ(Text(1, 15, 12), "SAMPLES MENU");
}

}  // namespace
}  // namespace spc::test
