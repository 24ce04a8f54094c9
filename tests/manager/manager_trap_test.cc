/*
 * Plants faults in the file system of the headless PC and checks how the data manager answers
 * them. The first test asks the rule table directly which behaviour belongs to a place and an
 * error code. The others name an operation and a file that shall fail, run the program on scripted
 * keys and look at row 25, the files and the programs started. Prompts differ in the keys that
 * leave them: F10 retries after a device error but gives the work up when the disk is full.
 */
#include "manager/manager_trap.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "store/places.h"
#include "tests/manager/manager_run.h"

namespace spc {
namespace {

using test::Frame205;
using test::ManagerRun;
using test::RunResult;
using Op = FaultyFs::Op;

// The same code can end differently by place, so a rule for one place has to come before the
// general ones. Code 61 goes on at kChangeVolumeDir but is a full disk at kChangeVolumeFamilyDir,
// and code 53 is a module not found only for kStartPackageMenu among the places listed here.
TEST(ManagerTrapRules, FirstMatchingRuleDecides) {
  struct Case {
    Place place;
    int code;
    int behaviour;
  };
  const Case cases[] = {
      {Place::kMakeVolumeDir, 70, kTrapGoOn},
      {Place::kChangeVolumeDir, 61, kTrapGoOn},
      {Place::kMakeFamilyDir, 75, kTrapGoOn},
      {Place::kMakeFamilyDir, 76, kTrapGoOn},
      {Place::kMakeFamilyDir, 70, kTrapDeviceError},
      {Place::kChangeVolumeFamilyDir, 75, kTrapGoOn},
      {Place::kChangeVolumeFamilyDir, 61, kTrapDiskFull},
      {Place::kDeleteCharacteristicFile, 53, kTrapGoOn},
      {Place::kDeleteCharacteristicFile, 76, kTrapSystemError},
      {Place::kWriteProduct, 61, kTrapDiskFull},
      {Place::kWriteProduct, 67, kTrapDiskFull},
      {Place::kReadVolumeLabel, 71, kTrapDeviceError},
      {Place::kReadVolumeLabel, 27, kTrapDeviceError},
      {Place::kStartPackageMenu, 53, kTrapModuleNotFound},
      {Place::kStartPackageMenu, 70, kTrapDeviceError},
      {Place::kStartProgram, 53, kTrapSystemError},
      {Place::kReadSystemParameters, 53, kTrapSystemError},
      {Place::kReadSystemParameters, 62, kTrapSystemError},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchTrapRule(ManagerTrapRules(), PlaceNumber(c.place), c.code, kTrapSystemError),
              c.behaviour)
        << PlaceNumber(c.place) << " code " << c.code;
  }
}

const char kDiskErrorPrompt[] = "DISK ERROR, CORRECT AND PRESS <F10>  RETRY  or <F2> EXIT";

TEST_F(ManagerRun, DeviceErrorPromptIgnoresOtherKeys) {
  m.faults().Fail(Op::kMakeDir, "IRXDATA", EACCES);
  Start("\"x\" Enter Esc F1 F3");
  EXPECT_EQ(Text(25, 3, 56), kDiskErrorPrompt);
  EXPECT_FALSE(m.Exists("IRXDATA"));
}

TEST_F(ManagerRun, DeviceErrorF10RetriesTheFailedOperation) {
  m.faults().Fail(Op::kMakeDir, "IRXDATA", EACCES);
  Start("\"x\" F10");
  // One hit means that the fault struck once and the retry got through. IRXDATA\A below shows that
  // the run then went on with the next step.
  EXPECT_EQ(m.faults().hits(0), 1);
  EXPECT_TRUE(m.Exists("IRXDATA"));
  EXPECT_TRUE(m.Exists("IRXDATA\\A"));
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
  EXPECT_EQ(Row(25), test::BottomLine());
}

TEST_F(ManagerRun, DeviceErrorF10RetriesOnlyTheFailedLabelWrite) {
  // The fourth of the ten blank labels of a new label file fails once.
  m.faults().Fail(Op::kWrite, "VOL-LBL", EIO, 1, 3);
  Start("F10");
  EXPECT_EQ(m.faults().hits(0), 1);
  // Ten labels of 20 blanks. A retry that added the first three again after the failure would
  // leave 13 labels, 260 bytes.
  EXPECT_EQ(m.ReadFile("IRXDATA\\VOL-LBL"), std::string(200, ' '));
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
}

TEST_F(ManagerRun, DeviceErrorF2EndsWithACleanScreen) {
  m.faults().Fail(Op::kMakeDir, "IRXDATA", EROFS);
  m.Keys("F2");
  RunResult r = m.Run("IRX-MAN");
  EXPECT_EQ(r.ending, test::Ending::kEnded);
  EXPECT_TRUE(m.starts().empty());  // to the operating system, not to the package menu
  EXPECT_EQ(Row(25), std::string(80, ' '));
}

TEST_F(ManagerRun, DeviceErrorPromptOnAMenuIsHighlighted) {
  // The product menu is up when the volume label file cannot be written.
  Start("");
  m.faults().Fail(Op::kWrite, "VOL-LBL", EIO);
  Start("\"4\" Enter Enter Enter");
  EXPECT_EQ(Text(25, 3, 58), "DEVICE ERROR, CORRECT AND PRESS <F10>  RETRY  or <F2> EXIT");
  EXPECT_EQ(m.Attr(25, 3), 0x0A);
  // The prompt begins in column 3, so the frame character in column 2 has to survive it.
  EXPECT_EQ(m.Char(25, 2), 0xCD);
}

TEST_F(ManagerRun, DiskFullPromptLeavesOnlyByF10) {
  m.faults().Fail(Op::kWrite, "VOL-LBL", ENOSPC);
  // F2 is pressed last because it would end the program at a device error; here it must do
  // nothing.
  Start("\"x\" Enter F2");
  EXPECT_EQ(Text(25, 3, 36), "DATA DISK IS FULL. <F10> TO CONTINUE");
}

TEST_F(ManagerRun, DiskFullF10AbandonsToTheProductMenu) {
  m.faults().Fail(Op::kWrite, "VOL-LBL", ENOSPC);
  Start("\"x\" F10");
  EXPECT_EQ(Text(1, 15, 12), "PRODUCT MENU");
  EXPECT_EQ(Text(13, 49, 13), "ENTER OPTION:");
  EXPECT_EQ(Row(25), test::BottomLine());
}

TEST_F(ManagerRun, DiskFullWritingPkTmpReturnsToTheMenu) {
  Start("");
  // Planted after a first run has set up the directories. As PK-TMP cannot be written, PK-STA must
  // not be started.
  m.faults().Fail(Op::kWrite, "PK-TMP", ENOSPC);
  Start("\"8\" Enter F10");
  EXPECT_TRUE(m.starts().empty());
  EXPECT_EQ(Text(4, 2, 21), "1. ENTER/EDIT PRODUCT");  // drawn anew after the cleared screen
  EXPECT_EQ(Text(13, 49, 13), "ENTER OPTION:");
}

TEST_F(ManagerRun, MissingPackageMenuShowsModuleNotFound) {
  m.Uninstall("PK-MAN");
  Start("F2 \"y\"");
  EXPECT_EQ(Text(1, 1, 80), "IRX-MAN" + std::string(73, ' '));
  EXPECT_EQ(Text(13, 20, 40), "UNABLE TO FIND MODULE SELECTION PROGRAM.");
  EXPECT_EQ(Text(14, 20, 16), "ANY KEY TO EXIT.");
  EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
  // The first run left by F2 and stopped at the message. This one leaves by F10, and "x" answers
  // the message, so the program ends and clears it.
  m.Keys("F10 \"y\" \"x\"");
  RunResult r = m.Run("IRX-MAN");
  EXPECT_EQ(r.ending, test::Ending::kEnded);
  EXPECT_EQ(Text(13, 20, 40), std::string(40, ' '));
}

TEST_F(ManagerRun, MissingOtherProgramIsASystemError) {
  Start("");
  m.Uninstall("PK-STA");
  Start("\"8\" Enter");
  // Error 53 again, as for the package menu, but any other program falls under kStartProgram and
  // gets the general message.
  EXPECT_EQ(Text(25, 3, 36), "SYSTEM ERROR #  53  AT LINE #  131 .");
}

}  // namespace
}  // namespace spc
