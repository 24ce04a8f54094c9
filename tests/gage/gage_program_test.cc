// The gage-study programs on the headless PC: their menu in the package's frame, the set-up,
// the readings grid, the CSV import, the results, saving and opening, printing and the
// transfer to CALXFER and back.
#include <gtest/gtest.h>

#include <cerrno>

#include "gage/gage_study.h"
#include "gage/study.h"
#include "gage/study_file.h"
#include "gage/transfer.h"
#include "store/coding.h"
#include "tests/gage/gage_fixture.h"
#include "tests/support/test_machine.h"
#include "ui/screen.h"

namespace spc {
namespace {

using test::CrossedCsv;
using test::Ending;
using test::Option;
using test::TestMachine;

// Drives the four gage-study programs by typed keys and checks what they leave behind: text at
// fixed rows and columns of the screen, study files, print jobs and the programs started next.
// ScreenAfter is the usual path: it queues the keys, runs the program until it waits for one more,
// and the checks then read the screen as it stands. Each run starts the program anew, so a key
// string has to repeat the steps of the one before it, while the files of a TestMachine last from
// run to run. Tests that end in another program call StopAt first and read starts() afterwards.
struct Program {
  const char* name;
  const char* method;  // the study type's name at the top right
  const char* counts;  // row 7 of the status header of a new study
};
// The counts are the defaults of a new study, and later tests build on them: 3 x 10 x 3 gives
// GR-FULL 90 values, and 5 references of 12 readings plus the 5 reference values give GR-SLOPE 65.
constexpr Program kPrograms[] = {
    {"GR-QUICK", "SHORT METHOD", "APPRAISERS 2  PARTS 5  TRIALS 1"},
    {"GR-FULL", "LONG METHOD", "APPR. 3  PARTS 10  TRIALS 3"},
    {"GR-BIAS", "GAGE ACCURACY", "READINGS 10"},
    {"GR-SLOPE", "GAGE LINEARITY", "REFERENCES 5  READINGS EACH 12"},
};

// Runs the program to the point where it waits for the next key.
std::string ScreenAfter(TestMachine& m, const std::string& program, const std::string& keys) {
  m.Keys(keys);
  // Running out of keys is the wanted end here. A program that leaves for another one ends
  // differently and fails below, with its last screen in the message.
  const auto r = m.Run(program, std::nullopt, {}, /*expect_keys_exhausted=*/true);
  EXPECT_EQ(r.ending, Ending::kKeysExhausted) << r.screen;
  return r.screen;
}

TEST(GageProgram, EachShowsItsMenuInThePackagesFrame) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    TestMachine m;
    ScreenAfter(m, p.name, "");
    // The divider at column 48 splits the screen: menu, set-up and grid stand from column 2, the
    // study's status and messages from column 49.
    EXPECT_EQ(m.Char(1, 1), 0xC9);
    EXPECT_EQ(m.Char(1, 48), 0xCB);
    EXPECT_EQ(m.Char(11, 48), 0xCC);
    EXPECT_EQ(m.Text(1, 2, std::string(p.name).size()), p.name);
    EXPECT_EQ(m.Text(1, FrameTitleColumn("GAGE STUDY MENU"), 15), "GAGE STUDY MENU");
    EXPECT_EQ(m.Text(1, 36, 10), "06-15-1994");
    // The border character after the name makes sure that the title ends there; a longer method
    // name beginning the same way would fail.
    EXPECT_EQ(m.Text(1, 49, std::string(p.method).size() + 1), std::string(p.method) + "\xCD");
    EXPECT_EQ(m.Text(4, 2, 15), "1. STUDY SET-UP");
    EXPECT_EQ(m.Text(12, 2, 12), "9. NEW STUDY");
    EXPECT_EQ(m.Text(13, 49, 14), "ENTER OPTION: ");
    EXPECT_EQ(m.Text(3, 49, 8), "GAGE ID:");
    EXPECT_EQ(m.Text(7, 49, std::string(p.counts).size()), p.counts);
    EXPECT_EQ(m.Text(9, 49, 16), "STUDY: NOT SAVED");
    EXPECT_EQ(m.Text(10, 49, 22), "STUDY DATE: 06-15-1994");
    EXPECT_EQ(m.Text(24, 49, 29), "<F2> EXIT TO THE PACKAGE MENU");
  }
}

TEST(GageProgram, F2LeavesForThePackageMenuAskingFirstWhenTheStudyIsNotSaved) {
  TestMachine fresh;
  // StopAt ends the run when the named program is started, so the start can be looked at in
  // starts() without running that program.
  fresh.StopAt("PK-MAN");
  fresh.Keys("F2");
  EXPECT_EQ(fresh.Run("GR-FULL").ending, Ending::kStopped);
  ASSERT_EQ(fresh.starts().size(), 1u);
  EXPECT_EQ(fresh.starts()[0].name, "PK-MAN");
  // The package menu is started without a transfer block; only the way to CALXFER carries one.
  EXPECT_FALSE(fresh.starts()[0].block);

  TestMachine changed;
  changed.StopAt("PK-MAN");
  // An import is enough to make the study one with unsaved changes, so F2 now asks; the new study
  // above left without a question.
  changed.WriteFile("R.CSV", CrossedCsv(2, 5, 1, test::OrdinaryReading));
  ScreenAfter(changed, "GR-QUICK", Option(3) + "\"R.CSV\" Enter F2");
  EXPECT_EQ(changed.Text(15, 49, 23), "THE STUDY IS NOT SAVED;");
  EXPECT_EQ(changed.Text(17, 49, 17), "ARE YOU SURE? Y/N");
  ScreenAfter(changed, "GR-QUICK", Option(3) + "\"R.CSV\" Enter F2 \"N\"");
  EXPECT_EQ(changed.Text(13, 49, 14), "ENTER OPTION: ");
  EXPECT_TRUE(changed.starts().empty());
  changed.Keys(Option(3) + "\"R.CSV\" Enter");
  changed.Keys("F2 \"Y\"");
  EXPECT_EQ(changed.Run("GR-QUICK").ending, Ending::kStopped);
}

// --- Set-up ------------------------------------------------------------------------------------

TEST(GageSetUp, TakesTheStudysSetUp) {
  // The fields come in the order gage id, description, characteristic, units, date, tolerance,
  // process sigma, appraisers, parts. The lone Enter after the units passes over the date and
  // keeps it. Small letters are typed on purpose, as the status header must show capitals.
  TestMachine m;
  // Ctrl+Left from the first field goes round to the last: the parts.
  ScreenAfter(m, "GR-QUICK",
              Option(1) +
                  "\"mic-1\" Enter \"micrometer\" Enter \"bore\" Enter \"mm\" Enter "
                  "Enter \".05\" Enter \".01\" Enter \"3\" Enter Del \"8\" F1");
  EXPECT_EQ(m.Text(1, FrameTitleColumn("GAGE STUDY MENU"), 15), "GAGE STUDY MENU");
  EXPECT_EQ(m.Text(3, 49, 14), "GAGE ID: MIC-1");
  EXPECT_EQ(m.Text(4, 49, 19), "DESCR. : MICROMETER");
  EXPECT_EQ(m.Text(5, 49, 13), "CHAR.  : BORE");
  EXPECT_EQ(m.Text(6, 49, 11), "UNITS  : MM");
  EXPECT_EQ(m.Text(7, 49, 31), "APPRAISERS 3  PARTS 8  TRIALS 1");
  // 3 appraisers x 8 parts x 1 trial make the 24. GR-QUICK has no field for the trials, so they
  // stay at 1.
  EXPECT_EQ(m.Text(8, 49, 22), "VALUES ENTERED 0 OF 24");
  EXPECT_EQ(m.Text(9, 49, 16), "STUDY: NOT SAVED");
}

TEST(GageSetUp, AFieldItCannotTakeIsNamedAndNothingIsTaken) {
  struct Case {
    const char* program;
    std::string keys;  // after the set-up is opened
    const char* message;
  };
  // Each case puts one field just outside what it takes: parts 4 and 11 for a range of 5 to 10, or
  // 26 readings for a limit of 25. A count of 1.5 gets the same range message as a whole number
  // out of range. In the date case the two Dels take out the month, and 13 goes in its place.
  const Case cases[] = {
      // The counts are the last fields: Ctrl+Left from the first goes round to them.
      {"GR-QUICK", "Ctrl+Left Del \"4\" F1", "PARTS: 5 TO 10"},
      {"GR-QUICK", "Ctrl+Left Del Del \"11\" F1", "PARTS: 5 TO 10"},
      {"GR-QUICK", "Ctrl+Left Ctrl+Left Del \"1\" F1", "APPRAISERS: 2 TO 3"},
      {"GR-FULL", "Ctrl+Left Del \"4\" F1", "TRIALS: 2 TO 3"},
      {"GR-FULL", "Ctrl+Left Del \"1.5\" F1", "TRIALS: 2 TO 3"},
      {"GR-BIAS", "Ctrl+Left Del Del \"9\" F1", "READINGS: 10 TO 100"},
      {"GR-SLOPE", "Ctrl+Left Ctrl+Left Del \"1\" F1", "REFERENCES: 2 TO 10"},
      {"GR-SLOPE", "Ctrl+Left Del Del \"26\" F1", "READINGS EACH: 2 TO 25"},
      {"GR-QUICK", "Enter Enter Enter Enter Del Del \"13\" F1", "THE DATE IS NOT MM-DD-YYYY"},
      {"GR-FULL", "Enter Enter Enter Enter Enter \"-1\" F1", "TOLERANCE IS NOT ABOVE 0"},
      {"GR-BIAS", "Enter Enter Enter Enter Enter Enter \"1.2.3\" F1",
       "PROCESS SIGMA IS NOT A NUMBER"},
      {"GR-BIAS", "Enter Enter Enter Enter Enter Enter Enter \"-.\" F1",
       "REFERENCE VALUE IS NOT A"},
  };
  for (const Case& c : cases) {
    // The inner brackets make a std::string first; without them two character pointers would be
    // added, which does not compile.
    SCOPED_TRACE(c.program + (" " + c.keys));
    TestMachine m;
    // Enter goes on to the second field and Ctrl+Left comes back to the first, so the keys of
    // every case count from the gage id, which by then holds a value that must not be taken.
    ScreenAfter(m, c.program, Option(1) + "\"G-7\" Enter Ctrl+Left " + c.keys);
    EXPECT_EQ(m.Text(13, 49, 26), "INVALID DATA.  Correct and");
    EXPECT_EQ(m.Text(15, 49, std::string(c.message).size()), c.message);
    // F2 and Y leave the set-up as it was: the gage id typed before is not taken either.
    ScreenAfter(m, c.program, Option(1) + "\"G-7\" Enter Ctrl+Left " + c.keys + " F2 \"Y\"");
    EXPECT_EQ(m.Text(3, 49, 12), "GAGE ID:    ");
  }
}

TEST(GageSetUp, SmallerCountsAskBeforeDroppingReadings) {
  TestMachine m;
  // The import sets the counts from the file, 3 appraisers and 6 parts, so cutting the parts to 5
  // has readings to lose.
  m.WriteFile("R.CSV", CrossedCsv(3, 6, 1, test::OrdinaryReading));
  ScreenAfter(m, "GR-QUICK", Option(3) + "\"R.CSV\" Enter " + Option(1) + "Ctrl+Left Del \"5\" F1");
  EXPECT_EQ(m.Text(15, 49, 26), "THE NEW COUNTS DROP VALUES");
  EXPECT_EQ(m.Text(17, 49, 17), "ARE YOU SURE? Y/N");
  ScreenAfter(m, "GR-QUICK",
              Option(3) + "\"R.CSV\" Enter " + Option(1) + "Ctrl+Left Del \"5\" F1 \"Y\"");
  EXPECT_EQ(m.Text(7, 49, 31), "APPRAISERS 3  PARTS 5  TRIALS 1");
  // Of the 18 readings imported, part 6 takes one from each of the 3 appraisers with it, which
  // leaves 15.
  EXPECT_EQ(m.Text(8, 49, 23), "VALUES ENTERED 15 OF 15");
}

// --- The readings grid ---------------------------------------------------------------------------

// Readings typed on the grid, saved, and read back from the study file by their places.
TEST(GageGrid, ReadingsLandByTheirAppraiserPartAndTrial) {
  TestMachine m;
  // Two appraisers, two parts, two trials: the counts are the last three fields.
  const std::string set_up =
      Option(1) + "Ctrl+Left Del \"2\" Ctrl+Left Del Del \"2\" Ctrl+Left Del \"2\" F1";
  // Down each column: A-1 parts 1 and 2, then A-2, B-1, B-2.
  std::string grid = Option(2);
  // The part changes fastest, then the trial, then the appraiser: the value typed for appraiser a,
  // part p and trial t (from 0) is 4a + 2t + p + 1.5. Values 2.5 and 3.5 therefore tell a swap of
  // part and trial apart. Halves are exact in binary, so the checks below can compare with ==.
  for (int v = 1; v <= 8; ++v) grid += "\"" + std::to_string(v) + ".5\" Enter ";
  // F2 goes back from the grid to the menu, which has to be showing before option 7 can be chosen.
  ScreenAfter(m, "GR-FULL", set_up + grid + "F2 " + Option(7) + "\"GRID\" Enter");
  EXPECT_EQ(m.Text(8, 49, 21), "VALUES ENTERED 8 OF 8");
  std::string error;
  // The decoder is told which method to expect. It gives no study on failure and puts the reason
  // in error, which the assertion prints.
  const auto s = DecodeStudyFile(m.ReadFile("GAGE\\GRID.GRF"), Method::kAverageRange, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->reading(0, 0, 0), 1.5);
  EXPECT_EQ(s->reading(0, 1, 0), 2.5);
  EXPECT_EQ(s->reading(0, 0, 1), 3.5);
  EXPECT_EQ(s->reading(1, 0, 0), 5.5);
  EXPECT_EQ(s->reading(1, 1, 1), 8.5);
}

TEST(GageGrid, ATextThatIsNoNumberIsKeptUntilPutRight) {
  // Every character here can stand in a number, so the text can be typed, and only the whole of it
  // shows that it is none.
  for (const char* bad : {"1.2.3", "-", "+-5"}) {
    SCOPED_TRACE(bad);
    TestMachine m;
    ScreenAfter(m, "GR-BIAS", Option(2) + "\"" + bad + "\" Enter");
    const std::string said = std::string(bad) + " IS NOT A NUMBER.";
    EXPECT_EQ(m.Text(15, 49, said.size()), said);
    EXPECT_EQ(m.Text(13, 49, 10), "READING 1 ");  // the field is kept
    EXPECT_EQ(m.Text(4, 12, std::string(bad).size()), bad);
    // Esc gives the value back (none); the next number is taken.
    ScreenAfter(m, "GR-BIAS", Option(2) + "\"" + bad + "\" Enter Esc \"5\" Enter");
    // The blanks after the 5 show that nothing of the longer refused text is left in the cell.
    EXPECT_EQ(m.Text(4, 12, 8), "5       ");
    EXPECT_EQ(m.Text(13, 49, 10), "READING 2 ");
    // The text is cut after 21 characters; a new bias study has room for 10 readings.
    EXPECT_EQ(m.Text(8, 49, 21), "VALUES ENTERED 1 OF 1");
  }
}

TEST(GageGrid, PagesTurnByAppraiser) {
  TestMachine m;
  ScreenAfter(m, "GR-FULL", Option(2));
  EXPECT_EQ(m.Text(3, 2, 4), "PART");
  EXPECT_EQ(m.Text(3, 12, 3), "A-1");
  // The trial columns stand 9 apart, at 12, 21 and 30, and one page holds the three trials of one
  // appraiser.
  EXPECT_EQ(m.Text(3, 30, 3), "A-3");
  EXPECT_EQ(m.Text(4, 21, 8), "-       ");  // an empty cell
  EXPECT_EQ(m.Text(14, 49, 11), "PAGE 1 OF 3");
  ScreenAfter(m, "GR-FULL", Option(2) + "PgDn");
  EXPECT_EQ(m.Text(3, 12, 3), "B-1");
  EXPECT_EQ(m.Text(13, 49, 24), "PART 1  APPR. B  TRIAL 1");
  EXPECT_EQ(m.Text(14, 49, 11), "PAGE 2 OF 3");
  // Past the last part of A-3 the cursor goes on to B-1, on the next page.
  ScreenAfter(m, "GR-FULL", Option(2) + "PgDn PgDn PgUp PgUp Ctrl+Left Ctrl+Right");
  // The four page keys cancel out and leave the cursor on the first cell. Ctrl+Left does not go
  // round there as it does in the set-up: had it gone to the last cell, Ctrl+Right would only have
  // come back to part 1.
  EXPECT_EQ(m.Text(13, 49, 24), "PART 2  APPR. A  TRIAL 1");
  std::string to_a3_end = Option(2);
  // 10 parts x 3 trials are the 30 cells of appraiser A. Enter on an empty cell moves on without
  // entering a value.
  for (int i = 0; i < 30; ++i) to_a3_end += "Enter ";
  ScreenAfter(m, "GR-FULL", to_a3_end);
  EXPECT_EQ(m.Text(13, 49, 24), "PART 1  APPR. B  TRIAL 1");
  EXPECT_EQ(m.Text(3, 12, 3), "B-1");
}

TEST(GageGrid, ALinearityStudyTakesItsReferenceValuesInTheFirstRow) {
  TestMachine m;
  ScreenAfter(m, "GR-SLOPE", Option(2) + "\"2\" Enter \"2.1\" Enter");
  EXPECT_EQ(m.Text(4, 2, 9), "REFERENCE");
  EXPECT_EQ(m.Text(3, 12, 6), "REF. 1");
  EXPECT_EQ(m.Text(4, 12, 1), "2");
  EXPECT_EQ(m.Text(5, 12, 3), "2.1");
  EXPECT_EQ(m.Text(13, 49, 24), "REFERENCE 1  READING 2  ");
  // The reference value counts as a value entered, like the reading below it: 5 references + 5 x
  // 12 readings = 65.
  EXPECT_EQ(m.Text(8, 49, 22), "VALUES ENTERED 2 OF 65");
}

// --- Import -----------------------------------------------------------------------------------

TEST(GageImport, ABadFileTakesNothing) {
  struct Case {
    const char* file;  // nullptr: none
    // Entries not given are null and end the list; a message of four lines fills it, so the loop
    // below also stops at 4.
    const char* lines[4];
  };
  const Case cases[] = {
      {nullptr, {"NEW.CSV DOES NOT EXIST", "NOTHING IMPORTED."}},
      {"PART,APPRAISER,TRIAL,READING\n1,A,1,5\n1,D,1,5\n",
       {"CSV LINE 3 REFUSED:", "APPRAISER D IS NOT A TO C", "NOTHING IMPORTED."}},
      {"PART,APPRAISER,TRIAL,READING\n1,A,1,five\n",
       {"CSV LINE 2 REFUSED:", "READING FIVE IS NOT A NUMBER", "NOTHING IMPORTED."}},
      {"PART,APPRAISER,TRIAL,READING\n1,A,1,5\n",
       {"CSV FILE REFUSED:", "THE FILE HOLDS 1 APPRAISERS;", "THE METHOD TAKES 2 TO 3",
        "NOTHING IMPORTED."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    TestMachine m;
    // This file is imported first so that the study has readings which a refused import could
    // spoil.
    m.WriteFile("OLD.CSV", CrossedCsv(2, 5, 1, test::OrdinaryReading));
    if (c.file) m.WriteFile("NEW.CSV", c.file);
    ScreenAfter(m, "GR-QUICK", Option(3) + "\"OLD.CSV\" Enter " + Option(3) + "\"NEW.CSV\" Enter");
    // FitText fills the expected line with blanks to the full 30 columns, so remains of an
    // earlier, longer message would fail.
    for (int i = 0; i < 4 && c.lines[i]; ++i)
      EXPECT_EQ(m.Text(15 + i, 49, 30), FitText(c.lines[i], 30));
    EXPECT_EQ(m.Text(8, 49, 23), "VALUES ENTERED 10 OF 10");  // the first file's, as they were
  }
}

TEST(GageImport, AGoodFileReplacesTheReadingsWhenTheUserSaysSo) {
  TestMachine m;
  m.WriteFile("A.CSV", CrossedCsv(2, 5, 1, test::OrdinaryReading));
  m.WriteFile("B.CSV", CrossedCsv(3, 6, 1, test::OrdinaryReading));
  // The first import goes through without a question, as the study is still empty; the second one
  // asks because there are readings to replace.
  const std::string both = Option(3) + "\"A.CSV\" Enter " + Option(3) + "\"B.CSV\" Enter ";
  ScreenAfter(m, "GR-QUICK", both);
  EXPECT_EQ(m.Text(15, 49, 27), "THE FILE'S READINGS REPLACE");
  ScreenAfter(m, "GR-QUICK", both + "\"N\"");
  EXPECT_EQ(m.Text(15, 49, 17), "NOTHING IMPORTED.");
  EXPECT_EQ(m.Text(7, 49, 31), "APPRAISERS 2  PARTS 5  TRIALS 1");
  ScreenAfter(m, "GR-QUICK", both + "\"Y\"");
  // 3 appraisers x 6 parts x 1 trial. The counts of the study change to the file's along with the
  // readings.
  EXPECT_EQ(m.Text(15, 49, 21), "18 READINGS IMPORTED:");
  EXPECT_EQ(m.Text(16, 49, 26), "APPR. 3  PARTS 6  TRIALS 1");
  EXPECT_EQ(m.Text(7, 49, 31), "APPRAISERS 3  PARTS 6  TRIALS 1");
}

// --- Results, printing and transfer without figures
// -----------------------------------------------

TEST(GageResults, NothingIsComputedPrintedOrTransferredWithValuesMissing) {
  struct Case {
    const char* program;
    std::string keys;
    const char* why;
  };
  // The first two lack values: all 90, and 64 of 65 after one reference value is typed. The bias
  // study has all its readings but no reference value, which alone is enough to hold the results
  // back.
  const Case cases[] = {
      {"GR-FULL", "", "90 OF 90 VALUES NOT ENTERED"},
      {"GR-SLOPE", Option(2) + "\"2\" Enter F2", "64 OF 65 VALUES NOT ENTERED"},
      {"GR-BIAS", Option(3) + "\"B.CSV\" Enter", "THE REFERENCE VALUE IS NOT SET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TestMachine m;
    // Should a transfer start by mistake, the run would stop at CALXFER and starts() would show
    // it.
    m.StopAt("CALXFER");
    m.WriteFile("B.CSV", test::BiasCsv(12, test::OrdinaryBiasReading));
    ScreenAfter(m, c.program, c.keys + Option(4));
    EXPECT_EQ(m.Text(15, 49, 15), "NO RESULTS YET:");
    EXPECT_EQ(m.Text(16, 49, std::string(c.why).size()), c.why);
    ScreenAfter(m, c.program, c.keys + Option(5));
    EXPECT_EQ(m.Text(15, 49, 16), "NOTHING PRINTED:");
    EXPECT_TRUE(m.printer().jobs().empty());
    ScreenAfter(m, c.program, c.keys + Option(6));
    EXPECT_EQ(m.Text(15, 49, 20), "NOTHING TRANSFERRED:");
    // Results, printout and transfer are all refused, and the transfer gives the same reason as
    // the results screen.
    EXPECT_EQ(m.Text(16, 49, std::string(c.why).size()), c.why);
    EXPECT_TRUE(m.starts().empty());
  }
}

TEST(GageTransfer, WithoutCalXferNothingIsTransferred) {
  TestMachine m;
  m.Uninstall("CALXFER");
  // The study has no readings either, yet the message names the program: whether CALXFER is there
  // is looked at before whether the study has results.
  ScreenAfter(m, "GR-QUICK", Option(6));
  EXPECT_EQ(m.Text(15, 49, 26), "PROGRAM CALXFER NOT FOUND.");
  EXPECT_EQ(m.Text(16, 49, 20), "NOTHING TRANSFERRED.");
  EXPECT_TRUE(m.starts().empty());
}

TEST(GageTransfer, ADamagedBlockHandedBackLeavesForThePackageMenu) {
  TestMachine m;
  m.StopAt("PK-MAN");
  m.Keys("x");
  // The second argument is the block the program is handed at its start. These four bytes are too
  // few to hold the header, so the program shows the reason across the whole screen and never
  // comes to its menu.
  m.Run("GR-SLOPE", std::string("SPCT"));
  const std::string headline = "GR-SLOPE was handed back a transfer block it cannot read:";
  EXPECT_EQ(m.Text(12, 1, headline.size()), headline);
  EXPECT_EQ(m.Text(13, 1, 49), "the transfer block does not begin with its header");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  EXPECT_FALSE(m.starts()[0].block);
}

TEST(GageTransfer, ABlockWithoutAStudyNameComesBackToANewStudy) {
  TransferBlock b;
  b.study_type = study::kGageAccuracy;
  b.unused1 = {'a', 'b', '\0', '\0'};  // bytes of another program: no study name
  TestMachine m;
  // No keys are queued, so the run ends at the first wait for one, which is the menu with its
  // message.
  m.Keys("");
  m.Run("GR-BIAS", EncodeTransferBlock(b), {}, true);
  EXPECT_EQ(m.Text(15, 49, 18), "BACK FROM CALXFER.");
  EXPECT_EQ(m.Text(9, 49, 16), "STUDY: NOT SAVED");
  b.unused1 = {'G', 'O', 'N', 'E'};
  // The two unused fields together hold the eight places of the study's name, here GONE filled up
  // with blanks. That is a proper name, so the program looks for the file and reports that it is
  // missing.
  b.unused2 = {' ', ' ', ' ', ' '};
  m.Run("GR-BIAS", EncodeTransferBlock(b), {}, true);
  EXPECT_EQ(m.Text(15, 49, 28), "BACK FROM CALXFER; THE STUDY");
  EXPECT_EQ(m.Text(16, 49, 28), "GAGE\\GONE.GRB DOES NOT EXIST");
}

// --- Saving and opening ------------------------------------------------------------------------

TEST(GageStudyFile, ASavedStudyOpensAgain) {
  TestMachine m;
  m.WriteFile("B.CSV", test::BiasCsv(12, test::OrdinaryBiasReading));
  // The five Enters after the characteristic pass units, date, tolerance and process sigma and
  // stop at the reference value, which takes the 6.
  const std::string set_up =
      Option(1) + "\"g-1\" Enter Enter \"bore\" Enter Enter Enter Enter Enter \"6\" F1";
  // The name starts as the gage id's.
  ScreenAfter(m, "GR-BIAS", set_up + Option(3) + "\"B.CSV\" Enter " + Option(7) + "Enter");
  EXPECT_EQ(m.Text(15, 49, 22), "SAVED AS GAGE\\G-1.GRB.");
  EXPECT_EQ(m.Text(9, 49, 10), "STUDY: G-1");
  ASSERT_TRUE(m.Exists("GAGE\\G-1.GRB"));
  // Saving must leave no working file beside the study.
  EXPECT_FALSE(m.Exists("GAGE\\G-1.TMP"));

  // A file no study program wrote, and a study of another program beside it.
  m.WriteFile("GAGE\\BAD.GRB", "not a study");
  m.WriteFile("GAGE\\FULL.GRF", EncodeStudyFile(NewStudy(Method::kAverageRange, "")));
  // The list goes by the extension of the program's own files and shows a file that cannot be read
  // too, marked as damaged, instead of leaving it out.
  ScreenAfter(m, "GR-BIAS", Option(8));
  EXPECT_EQ(m.Text(3, 6, 22), "NO.  NAME      GAGE ID");
  EXPECT_EQ(m.Text(4, 6, 24), "  1  BAD       (DAMAGED)");
  EXPECT_EQ(m.Text(5, 6, 19), "  2  G-1       G-1 ");
  EXPECT_EQ(m.Text(6, 6, 10), std::string(10, ' '));  // GAGE\FULL.GRF is GR-FULL's
  EXPECT_EQ(m.Text(20, 49, 18), "ALL STUDIES LISTED");

  // A damaged entry can be chosen like the others; it is refused only when it is opened.
  ScreenAfter(m, "GR-BIAS", Option(8) + "\"1\" Enter");
  EXPECT_EQ(m.Text(15, 49, 30), "GAGE\\BAD.GRB: IT IS NO STUDY  ");
  ScreenAfter(m, "GR-BIAS", Option(8) + "\"2\" Enter");
  EXPECT_EQ(m.Text(15, 49, 20), "OPENED GAGE\\G-1.GRB.");
  EXPECT_EQ(m.Text(3, 49, 12), "GAGE ID: G-1");
  EXPECT_EQ(m.Text(5, 49, 13), "CHAR.  : BORE");
  EXPECT_EQ(m.Text(8, 49, 23), "VALUES ENTERED 12 OF 12");
  // The reference value came back too: the set-up shows it.
  ScreenAfter(m, "GR-BIAS", Option(8) + "\"2\" Enter " + Option(1));
  EXPECT_EQ(m.Text(12, 22, 2), "6 ");
}

TEST(GageStudyFile, SavingOverAnotherStudyAsksFirst) {
  TestMachine m;
  // The directory has to be made here because nothing has been saved yet on this machine.
  m.files().MakeDir("GAGE");
  m.WriteFile("GAGE\\RUN1.GRQ", "old");
  // The file there is not a study at all. The question comes because the name is taken, whatever
  // the file holds.
  ScreenAfter(m, "GR-QUICK", Option(7) + "\"RUN1\" Enter");
  EXPECT_EQ(m.Text(15, 49, 23), "GAGE\\RUN1.GRQ IS THERE;");
  EXPECT_EQ(m.Text(17, 49, 17), "ARE YOU SURE? Y/N");
  ScreenAfter(m, "GR-QUICK", Option(7) + "\"RUN1\" Enter \"N\" F2");
  EXPECT_EQ(m.ReadFile("GAGE\\RUN1.GRQ"), "old");
  ScreenAfter(m, "GR-QUICK", Option(7) + "\"RUN1\" Enter \"Y\"");
  std::string error;
  // That the file now decodes as a study of the range method proves that the old bytes were
  // replaced.
  EXPECT_TRUE(DecodeStudyFile(m.ReadFile("GAGE\\RUN1.GRQ"), Method::kRange, error)) << error;
  // A name that is no DOS name is not taken.
  ScreenAfter(m, "GR-QUICK", Option(7) + "\"A.B\" Enter");
  EXPECT_EQ(m.Text(15, 49, 25), "A NAME IS 1 TO 8 LETTERS,");
}

TEST(GageStudyFile, ADiskFullPromptsAndGivingUpKeepsTheStudyUnsaved) {
  TestMachine m;
  // One call makes one write to a matching file fail. The fault is then used up, so it is set
  // again before each run, and the retry with F10 below succeeds.
  m.faults().Fail(FaultyFs::Op::kWrite, "RUN1", ENOSPC);
  ScreenAfter(m, "GR-QUICK", Option(7) + "\"RUN1\" Enter");
  const std::string prompt = "DISK FULL, DOS ERROR 61 AT LINE # 952  <F10> RETRY  <F2> MENU";
  // The blank after the prompt shows that nothing of the frame's bottom line is left behind it.
  EXPECT_EQ(m.Text(25, 1, prompt.size() + 1), prompt + " ");
  m.faults().Fail(FaultyFs::Op::kWrite, "RUN1", ENOSPC);
  ScreenAfter(m, "GR-QUICK", Option(7) + "\"RUN1\" Enter F2");
  EXPECT_EQ(m.Text(15, 49, 27), "THE OPERATION WAS GIVEN UP.");
  EXPECT_EQ(m.Text(9, 49, 16), "STUDY: NOT SAVED");
  // Giving up leaves no study file behind, not even a part of one, and the header goes on saying
  // that the study is not saved.
  EXPECT_FALSE(m.Exists("GAGE\\RUN1.GRQ"));
  // F10 tries the very write again, and the bottom line of the frame is back.
  m.faults().Fail(FaultyFs::Op::kWrite, "RUN1", ENOSPC);
  ScreenAfter(m, "GR-QUICK", Option(7) + "\"RUN1\" Enter F10");
  EXPECT_EQ(m.Text(15, 49, 23), "SAVED AS GAGE\\RUN1.GRQ.");
  EXPECT_EQ(m.Char(25, 1), 0xC8);
  EXPECT_TRUE(m.Exists("GAGE\\RUN1.GRQ"));
}

}  // namespace
}  // namespace spc
