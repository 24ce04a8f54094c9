/*
 * Calls the study routines directly, without the menu around them: the entry screen and saving,
 * the selection list, retrieval, deletion and clearing. Their effects are checked in three places
 * that must agree: the state s, the product's record in the library and the sample files. Tests
 * build the studies on disk first, make one current where needed, and then script the keys. The
 * sizes follow from three characteristics, which give records of 125 bytes: a study with n samples
 * has n + 1 of them, and a deleted one has a header and a marker.
 */
#include "manager/studies/study_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "manager/studies/study_menu.h"
#include "store/coding.h"
#include "store/product_record.h"
#include "tests/manager/studies/study_fixture.h"
#include "ui/edit_field.h"

namespace spc::test {
namespace {

class StudyScreens : public StudyFixture {
 protected:
  // The library is written last because it copies the characteristic and study counts from s. A
  // test that changes the counts must write it again, as MakeStudies does.
  StudyScreens() {
    s.shared.product_name = "BRACKET         ";
    s.shared.product_id = "B-100   ";
    s.shared.product_user_field1 = "OPERATOR";
    s.shared.product_user_field2 = "SHIFT";
    s.shared.product_user_field3 = "LOT";
    WriteLibrary();
  }

  // Product 5 in the library with its study count; records 1..4 unused.
  void WriteLibrary() {
    std::string lib(5 * kProductRecordLength, '\0');
    std::string rec(kProductRecordLength, '\0');
    ProductRecord p;
    p.status = "IRX";
    p.name = "BRACKET";
    p.id = "B-100";
    p.user_labels = {"OPERATOR", "SHIFT", "LOT"};
    p.characteristic_count = s.shared.characteristic_count;
    p.readings_per_sample = 1;
    p.study_count = s.shared.study_count;
    EncodeProductRecord(rec, p);
    // Saving a study has to change the count inside an existing record. These bytes show whether
    // the rest of the record survives that.
    rec.replace(90, 5, "TAIL!");  // bytes no field holds
    lib.replace(4 * kProductRecordLength, kProductRecordLength, rec);
    files().WriteFile(LibraryFileName(VolumeOf(s.shared)), lib);
  }
  // The count on disk is read separately from s.shared.study_count, since a save must raise both.
  int StoredStudyCount() {
    std::string lib = files().ReadFile(LibraryFileName(VolumeOf(s.shared)));
    return GetInt16(lib, 4 * kProductRecordLength + kStudyCountOffset);
  }
  std::string StoredTail() {
    // Product 5 starts at byte 400 of the library, so the five probe bytes are at 490 to 494.
    return files().ReadFile(LibraryFileName(VolumeOf(s.shared))).substr(4 * 100 + 90, 5);
  }

  // Studies 1..n on disk, each with `samples` samples and field 1 "OP<i>".
  void MakeStudies(int n, int samples = 1) {
    // The counts must be set before anything is written: the library stores them, and the
    // characteristic count fixes the length of the sample records.
    SetProduct(5, 3, n);
    WriteLibrary();
    for (int i = 1; i <= n; ++i) WriteStudy(i, "OP" + std::to_string(i), samples);
  }

  std::string Row(int row, int col, int len) { return tpc.Text(row, col, len); }

  // SelectStudy on the keys given; -1 when it still waits for a key (the screen stays to
  // read).
  int Select(const std::string& keys) {
    // The value -1 cannot be mistaken for a result of SelectStudy, which gives 0 for F2 and a
    // study number from 1 for a choice.
    tpc.Keys(keys);
    try {
      return SelectStudy(pc(), s);
    } catch (const KeysExhausted&) {
      return -1;
    }
  }
};

// --- entry screen and saving ---

TEST_F(StudyScreens, F3SavesTheEntriesAsANewStudyAndLeavesTheCurrentOne) {
  MakeStudies(6, 2);
  // Study 4 is edited while six exist, so a wrong number taken from the current study would show
  // as 5 instead of 7.
  s.shared.study_number = 4;
  LoadStudyHeader(pc(), s);
  const std::string study4 = SampleBytes(4);

  // Typing overwrites the stored text: "B" over "F2" gives "B2".
  tpc.Keys("\"NEWOP\" Enter \"B\" F3");
  EnterEditStudy(pc(), s);

  EXPECT_EQ(s.shared.study_number, 7);
  EXPECT_EQ(s.shared.study_count, 7);
  EXPECT_EQ(StoredStudyCount(), 7);
  EXPECT_EQ(StoredTail(), "TAIL!");
  EXPECT_EQ(SampleBytes(4), study4);
  const std::string study7 = SampleBytes(7);
  ASSERT_EQ(study7.size(), 125u);  // the header alone: NS = 0, no record 2
  EXPECT_EQ(study7.substr(0, 30), "NEWOP     B2        F3        ");
  EXPECT_FALSE(files().IsOpen(kSampleFile));
}

TEST_F(StudyScreens, EntryScreenShowsLabelsCopiesAndNewStudyNote) {
  // No study is current, so the screen offers to set up a new one. The text set here must appear
  // in the fields, with the unused columns filled by the pad mark.
  s.study_screen_fields = {"ANN", "", ""};
  tpc.Keys("F2 \"Y\"");
  EnterEditStudy(pc(), s);
  EXPECT_EQ(Row(4, 2, 24), "User Field 1: OPERATOR: ");
  EXPECT_EQ(Row(5, 2, 21), "User Field 2: SHIFT: ");
  EXPECT_EQ(Row(4, 30, 10), "ANN" + std::string(7, kPadMark));
  EXPECT_EQ(Row(6, 30, 10), std::string(10, kPadMark));
  EXPECT_EQ(Row(6, 49, 16), "Set Up New Study");
  EXPECT_EQ(Row(22, 49, 27), "<F1> SAVE Study Information");
  EXPECT_EQ(Row(23, 49, 24), "<F3> SAVE as a NEW STUDY");
  EXPECT_EQ(Row(3, 49, 25), "PRODUCT: BRACKET         ");
  EXPECT_EQ(Row(1, 7, 28), "ENTER/EDIT STUDY INFORMATION");
}

TEST_F(StudyScreens, FieldKeysMoveWithinTheThreeFields) {
  // Enter stops at field 3; Ctrl+Left stops at field 1; Esc stays on its field.
  tpc.Keys(
      "\"A\" Enter \"B\" Enter \"C\" Enter \"D\" Ctrl+Left Ctrl+Left Ctrl+Left \"X\" Esc \"Y\" F1");
  // Enter on field 3 stays there and starts it again, so D replaces C. The three Ctrl+Left go to
  // field 2, to field 1 and then no further. Esc puts the cursor back at the start of its field,
  // so Y replaces X instead of following it. The fields end as Y, B and D.
  EnterEditStudy(pc(), s);
  EXPECT_EQ(s.study_screen_fields[0], "Y");
  EXPECT_EQ(s.study_screen_fields[1], "B");
  EXPECT_EQ(s.study_screen_fields[2], "D");
  EXPECT_EQ(s.shared.study_number, 1);  // a new study: count 0 + 1
  EXPECT_EQ(StoredStudyCount(), 1);
  EXPECT_EQ(SampleBytes(1).substr(0, 30), "Y         B         D         ");
}

TEST_F(StudyScreens, F2AsksBeforeLeavingWithoutSaving) {
  MakeStudies(2);
  s.shared.study_number = 2;
  LoadStudyHeader(pc(), s);
  const std::string before = SampleBytes(2);
  // The first F2 is answered with n and editing goes on, which is why Q is still accepted; the
  // second is answered with y. Both answers are in lower case. The typed text must reach neither
  // the file nor the study fields in s.shared.
  tpc.Keys("\"ZZ\" F2 \"n\" \"Q\" F2 \"y\"");
  EnterEditStudy(pc(), s);
  EXPECT_EQ(SampleBytes(2), before);
  EXPECT_EQ(StoredStudyCount(), 2);
  EXPECT_EQ(s.shared.study_user_field1, "OP2       ");
}

TEST_F(StudyScreens, F1RewritesTheHeaderOfTheCurrentStudyOnly) {
  MakeStudies(3, 4);
  s.shared.study_number = 2;
  LoadStudyHeader(pc(), s);
  const std::string before = SampleBytes(2);
  // Two Ctrl+Right lead from field 1 to field 3 without touching the text passed over, so only the
  // last ten bytes of the 30-byte field area change.
  tpc.Keys("Ctrl+Right Ctrl+Right \"NIGHT\" F1");
  EnterEditStudy(pc(), s);
  const std::string after = SampleBytes(2);
  EXPECT_EQ(after.substr(0, 30), "OP2       F2        NIGHT     ");
  EXPECT_EQ(after.substr(30), before.substr(30));  // the samples are kept
  EXPECT_EQ(s.shared.study_count, 3);
  EXPECT_EQ(StoredStudyCount(), 3);
}

TEST_F(StudyScreens, SavingADeletedStudyStartsItEmpty) {
  MakeStudies(3, 4);
  // The file and the state are set by hand to what a deletion leaves: a marker on disk, the DLT
  // text and the pending flag.
  WriteStudy(2, "", 0, /*deleted=*/true);
  s.shared.study_number = 2;
  s.pending_reuse = true;
  s.marker_text = "DLT";
  s.study_screen_fields = {"REUSED", "", ""};
  SaveStudy(pc(), s);
  const std::string bytes = SampleBytes(2);
  // Only the header remains, so the marker record is gone. The study is used again under its own
  // number, which is why the count stays 3.
  ASSERT_EQ(bytes.size(), 125u);
  EXPECT_EQ(bytes.substr(0, 10), "REUSED    ");
  EXPECT_FALSE(s.pending_reuse);
  EXPECT_EQ(s.marker_text, "");
  EXPECT_EQ(s.shared.study_number, 2);
  EXPECT_EQ(StoredStudyCount(), 3);
}

// A library may claim fewer studies than the files present: the new study takes the file
// with its samples and writes only its header. A marker file under the number holds no
// samples and starts empty.
TEST_F(StudyScreens, ANewStudyKeepsTheSamplesOfAFileLeftUnderItsNumber) {
  struct Case {
    const char* name;
    bool deleted;
    size_t size_after;
  };
  const Case cases[] = {
      {"samples kept", false, 6 * 125u},
      {"marker file starts empty", true, 125u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This belongs inside the loop. The save raises the count to 3, and without the reset to 2 the
    // second case would create study 4 and never meet the file left under number 3.
    MakeStudies(2);
    WriteStudy(3, "STALE", 5, c.deleted);
    const std::string corrective = CorrectiveActionFileName(VolumeOf(s.shared), 5, 3);
    // The file holds 45 bytes for each of the five samples, so it matches the samples only as long
    // as they are kept.
    files().WriteFile(corrective, std::string(5 * 45, 'c'));
    const std::string before = SampleBytes(3);
    // With no current study, SaveStudy creates one. The pending flag is not set here, so the
    // marker has to be found in the file itself.
    s.shared.study_number = 0;
    s.study_screen_fields = {"FRESH", "", ""};
    SaveStudy(pc(), s);
    EXPECT_EQ(s.shared.study_number, 3);
    const std::string bytes = SampleBytes(3);
    ASSERT_EQ(bytes.size(), c.size_after);
    EXPECT_EQ(bytes.substr(0, 30), "FRESH                         ");
    if (!c.deleted) {
      EXPECT_EQ(bytes.substr(125), before.substr(125));
    }
    // The samples kept keep their codes; a study that starts empty has none.
    EXPECT_EQ(files().Exists(corrective), !c.deleted);
  }
}

// --- the study list ---

TEST_F(StudyScreens, ListShowsDatesFieldsEmptyAndBlankStarts) {
  // Three kinds of study are needed: study 1 has a sample and shows its date, study 2 has a marker
  // and shows EMPTY without its field, and study 3 has only a header and shows its field with a
  // blank date.
  MakeStudies(3);
  WriteStudy(2, "GONE", 0, /*deleted=*/true);
  WriteStudy(3, "NOSAMPLES", 0);
  EXPECT_EQ(Select(""), -1);
  EXPECT_EQ(Row(1, 14, 15), "STUDY SELECTION");
  EXPECT_EQ(Row(3, 5, 4), "ITEM");
  EXPECT_EQ(Row(3, 12, 12), "DATE STARTED");
  EXPECT_EQ(Row(3, 30, 8), "OPERATOR");
  EXPECT_EQ(Row(4, 6, 35), "  1    01-01-1994        OP1       ");
  EXPECT_EQ(Row(5, 6, 35), "  2    EMPTY                       ");
  EXPECT_EQ(Row(6, 6, 35), "  3                      NOSAMPLES ");
  EXPECT_EQ(Row(20, 49, 22), "ALL STUDIES LISTED    ");
  EXPECT_EQ(Row(15, 49, 23), "TO SELECT A STUDY FILE,");
  EXPECT_EQ(Row(16, 49, 20), "ENTER STUDY ITEM NO.");
  EXPECT_EQ(Row(18, 49, 21), "<L> SELECT LAST STUDY");
  EXPECT_EQ(Row(13, 68, 3), std::string(3, kPadMark));
}

TEST_F(StudyScreens, ListPagesThroughFortyFiveStudies) {
  // A page holds 20 studies in rows 4 to 23, so 45 studies take pages of 20, 20 and 5. The last
  // page must also blank the 15 rows that the page before had filled.
  MakeStudies(45);
  EXPECT_EQ(Select(""), -1);
  EXPECT_EQ(Row(4, 6, 3), "  1");
  EXPECT_EQ(Row(23, 6, 3), " 20");
  EXPECT_EQ(Row(20, 49, 21), "<F1> CONTINUE LISTING");

  EXPECT_EQ(Select("F1"), -1);
  EXPECT_EQ(Row(4, 6, 3), " 21");
  EXPECT_EQ(Row(23, 6, 3), " 40");
  EXPECT_EQ(Row(20, 49, 21), "<F1> CONTINUE LISTING");

  EXPECT_EQ(Select("F1 F1"), -1);
  EXPECT_EQ(Row(4, 6, 3), " 41");
  EXPECT_EQ(Row(8, 6, 3), " 45");
  EXPECT_EQ(Row(9, 6, 39), std::string(39, ' '));
  EXPECT_EQ(Row(23, 6, 39), std::string(39, ' '));
  EXPECT_EQ(Row(20, 49, 22), "ALL STUDIES LISTED    ");
  // The whole screen is kept, so that a third F1 can be shown to draw nothing at all.
  const std::string last_page = tpc.display().Dump();

  EXPECT_EQ(Select("F1 F1 F1"), -1);
  EXPECT_EQ(tpc.display().Dump(), last_page);  // a further F1 changes nothing
}

TEST_F(StudyScreens, ListChoices) {
  MakeStudies(6);
  struct Case {
    const char* keys;
    int want;
  };
  // Numbers outside 1 to 6 and letters other than L are refused and the choice is read again, so
  // one script can hold several attempts. In the fourth row only the closing 3 is accepted; in the
  // last, F2 gives 0 after a refused 9. Rounding 2.5 gives 2, where rounding halves up would give
  // 3.
  const Case cases[] = {
      {"\"l\" Enter", 6},  // the last study; the editor gives upper case
      {"\"4\" Enter", 4},
      {"\"2.5\" Enter", 2},                                    // rounded, halves to even
      {"\"0\" Enter \"7\" Enter \"X\" Enter \"3\" Enter", 3},  // refused without a message
      {"F1 \"5\" Enter", 5},  // F1 on the only page changes nothing
      {"\"9\" Enter F2", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Select(c.keys), c.want) << c.keys;
    EXPECT_EQ(tpc.pending_keys(), 0u) << c.keys;
    // The list reads sample files to show dates and fields, and must not leave one open for the
    // caller.
    EXPECT_FALSE(files().IsOpen(kSampleFile));
  }
}

TEST_F(StudyScreens, ListOfAProductWithoutStudies) {
  // With a count of 0 there is no last study for L to stand for, so it is refused like the number
  // 1.
  EXPECT_EQ(Select("\"L\" Enter \"1\" Enter"), -1);  // every choice is read again
  EXPECT_EQ(Row(4, 6, 39), std::string(39, ' '));
  EXPECT_EQ(Row(20, 49, 22), "ALL STUDIES LISTED    ");
  EXPECT_EQ(Select("F2"), 0);
}

// --- retrieval ---

TEST_F(StudyScreens, RetrieveLoadsTheChosenStudy) {
  MakeStudies(3);
  // A chosen range belongs to the samples of the study held before, so retrieving another one has
  // to drop it.
  s.shared.range_chosen = 1;
  s.pending_reuse = true;  // left from a deleted study retrieved before
  tpc.Keys("\"2\" Enter");
  RetrieveStudy(pc(), s);
  EXPECT_EQ(s.shared.study_number, 2);
  EXPECT_EQ(s.shared.study_user_field1, "OP2       ");
  EXPECT_EQ(s.study_screen_fields[1], "F2        ");
  // The marker text is the date of the first sample. A deleted study has DLT in that place, so
  // this one value tells the two apart.
  EXPECT_EQ(s.marker_text, "01-01-1994");
  EXPECT_FALSE(s.pending_reuse);
  EXPECT_FALSE(s.shared.range_chosen);
}

TEST_F(StudyScreens, RetrieveADeletedStudyMakesItPendingReuse) {
  MakeStudies(3);
  WriteStudy(3, "", 0, /*deleted=*/true);
  const std::string before = SampleBytes(3);
  tpc.Keys("\"L\" Enter");
  RetrieveStudy(pc(), s);
  EXPECT_EQ(s.shared.study_number, 3);
  EXPECT_TRUE(s.pending_reuse);
  EXPECT_EQ(s.marker_text.substr(0, 3), "DLT");
  EXPECT_EQ(s.study_screen_fields[0], "");
  // Closes whatever the retrieval left open before the file is read again for the comparison.
  files().CloseAll();
  EXPECT_EQ(SampleBytes(3), before);  // emptied only when the samples menu is entered
}

TEST_F(StudyScreens, RetrieveLeftWithF2KeepsTheStudyInMemory) {
  MakeStudies(3);
  s.shared.study_number = 1;
  s.study_screen_fields = {"EDITED", "X", "Y"};
  tpc.Keys("F2");
  // F2 in the list leaves everything as it was, including text in the entry fields that has not
  // been saved.
  RetrieveStudy(pc(), s);
  EXPECT_EQ(s.shared.study_number, 1);
  EXPECT_EQ(s.study_screen_fields[0], "EDITED");
}

// --- deletion and clearing ---

TEST_F(StudyScreens, DeleteWithoutAStudySetsMessageTwo) {
  // No keys are scripted, so the routine must return without asking for one; it only sets the
  // message code for its caller.
  DeleteStudy(pc(), s);
  EXPECT_EQ(s.message_code, 2);
}

TEST_F(StudyScreens, DeleteMarksTheStudyAfterF1Only) {
  MakeStudies(2, 3);
  s.shared.study_number = 2;
  LoadStudyHeader(pc(), s);
  const std::string before = SampleBytes(2);
  tpc.Keys("F2");
  DeleteStudy(pc(), s);
  EXPECT_EQ(SampleBytes(2), before);
  EXPECT_FALSE(s.pending_reuse);

  // Enter, Y and F3 are all passed over on the confirmation screen. Y does not count as consent
  // here, unlike on the screens that ask for Y or N.
  tpc.Keys("Enter \"Y\" F3 F1");
  DeleteStudy(pc(), s);
  EXPECT_EQ(tpc.pending_keys(), 0u);
  EXPECT_EQ(Row(1, 8, 25), "DELETE STUDY CONFIRMATION");
  EXPECT_EQ(Row(4, 2, 40), "All Data for This Study Will be Deleted.");
  EXPECT_EQ(Row(13, 49, 22), "<F1> DELETE THIS STUDY");
  const std::string after = SampleBytes(2);
  // The file shrinks from four records, 500 bytes, to the header and the marker, 250 bytes.
  ASSERT_EQ(after.size(), 250u);
  EXPECT_EQ(after.substr(125, 3), "DLT");
  EXPECT_TRUE(s.pending_reuse);
  EXPECT_EQ(s.marker_text, "DLT");
  EXPECT_EQ(s.study_screen_fields[0], "");
  EXPECT_EQ(s.shared.study_number, 2);  // still in memory, as a deleted study
  EXPECT_EQ(StoredStudyCount(), 2);     // the count never shrinks
}

TEST_F(StudyScreens, ClearStudyAfterYesOnly) {
  MakeStudies(2);
  s.shared.study_number = 2;
  LoadStudyHeader(pc(), s);
  tpc.Keys("\"N\"");
  EXPECT_FALSE(ClearStudy(pc(), s));
  EXPECT_EQ(s.shared.study_number, 2);
  // The x is neither yes nor no, so the question waits for the next key, and a lower-case y is
  // accepted. The return value tells the caller whether the study was cleared.
  tpc.Keys("\"x\" \"y\"");
  EXPECT_TRUE(ClearStudy(pc(), s));
  EXPECT_EQ(s.shared.study_number, 0);
  EXPECT_EQ(s.shared.study_user_field1, "");
  EXPECT_EQ(s.study_screen_fields[0], "");
  EXPECT_FALSE(s.study_header_loaded);
}

}  // namespace
}  // namespace spc::test
