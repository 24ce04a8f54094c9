/*
 * Checks how a study's sample file is laid out, created, read, changed, marked deleted and
 * removed, down to its bytes. The study number in s.shared, or one passed as an argument, picks
 * the file; OpenSampleFile opens it as kSampleFile, and the header, count and record calls then
 * work on that open file. Record 1 is the header and sample n lies in record n + 1. Tests that
 * look at raw bytes after a write close the files first. Failures go to the trap, whose list of
 * places and codes shows whether one was reported.
 */
#include "store/sample_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "manager/state/current_records.h"
#include "store/places.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

using SampleFile = StudyFixture;

// A record is 50 bytes plus 25 per characteristic: 50 + 3 * 25 = 125. A slot is one flag byte and
// six 4-byte floats, so slot 3 starts at 50 + 2 * 25 = 100 and its reading 2 at 100 + 1 + 4 = 105.
TEST(SampleLayout, SlotAndReadingOffsets) {
  // Three characteristics: 125-byte records, slot 3 at 100, its reading 2 at 105..108.
  EXPECT_EQ(SampleRecordLength(3), 125);
  EXPECT_EQ(SlotOffset(3), 100u);
  EXPECT_EQ(SlotOffset(3) + ReadingOffset(2), 105u);
  EXPECT_EQ(SampleRecordLength(1), 75);
  EXPECT_EQ(SampleRecordLength(10), 300);

  // EncodeSampleRecord writes into an existing buffer. Filling it with x first makes each byte
  // that it leaves alone visible.
  std::string rec(125, 'x');
  SampleRecord r{"06-15-1994", "10:30", "FIRST", {}};
  r.slots.push_back(EncodeSlot(SampleSlot{SampleFlag::kValid, {1, 2, 3, 4, 5, 6}}));
  r.slots.push_back(EncodeSlot(SampleSlot{SampleFlag::kSkipped, {}}));
  r.slots.push_back(EncodeSlot(SampleSlot{SampleFlag::kDeleted, {0, 2.5f, 0, 0, 0, 0}}));
  EncodeSampleRecord(rec, r);
  // The date takes 10 bytes, the time 5 and the comment 20, padded with blanks.
  EXPECT_EQ(rec.substr(0, 35), "06-15-199410:30FIRST               ");
  EXPECT_EQ(rec.substr(35, 15), std::string(15, 'x'));  // no field of ours
  EXPECT_EQ(rec[100], 'F');
  EXPECT_EQ(rec.substr(105, 4), std::string("\x00\x00\x20\x40", 4));  // 2.5f little-endian

  // Decoding needs the number of characteristics to know how many slots to cut out. It keeps the
  // padding, so the comment comes back 20 characters long, and each slot stays as raw bytes until
  // DecodeSlot.
  SampleRecord back = DecodeSampleRecord(rec, 3);
  EXPECT_EQ(back.date, "06-15-1994");
  EXPECT_EQ(back.comment, "FIRST" + std::string(15, ' '));
  SampleSlot first = DecodeSlot(back.slots[0]);
  EXPECT_EQ(first.flag, SampleFlag::kValid);
  EXPECT_EQ(first.readings[5], 6.0f);
  EXPECT_EQ(DecodeSlot(back.slots[2]).readings[1], 2.5f);
}

// Only the start of the text counts: whatever follows DLT is ignored, but a shorter text, a
// leading blank or zero bytes are no mark.
TEST(SampleLayout, DeletedStudyMarkIsTheFirstThreeCharacters) {
  EXPECT_TRUE(IsDeletedStudyMark("DLT       "));
  EXPECT_TRUE(IsDeletedStudyMark("DLTX"));
  EXPECT_FALSE(IsDeletedStudyMark("DL"));
  EXPECT_FALSE(IsDeletedStudyMark(" DLT"));
  EXPECT_FALSE(IsDeletedStudyMark(std::string(10, '\0')));
}

TEST_F(SampleFile, NamedByProductAndStudyWithoutLeadingZeros) {
  SetProduct(5, 2, 10);
  s.shared.study_number = 10;
  CreateEmptyStudy(pc(), s);
  files().CloseAll();
  EXPECT_TRUE(files().Exists("IRXDATA\\A\\IRX-5.10"));
  EXPECT_FALSE(files().Exists("IRXDATA\\A\\IRX-05.010"));
}

// Creating a study also clears the user fields in the shared block, so the text of the study
// worked on before does not carry over. Asking for the deleted mark in a file that has no record 2
// is answered with false and is not reported as a failure.
TEST_F(SampleFile, NewStudyHasOnlyItsHeader) {
  s.shared.study_number = 1;
  s.shared.study_user_field1 = "OLD";
  CreateEmptyStudy(pc(), s);
  EXPECT_EQ(s.shared.study_user_field1, "");
  EXPECT_EQ(CountSamples(pc(), s), 0);
  EXPECT_FALSE(IsDeletedStudy(pc(), s));  // no record 2: not deleted
  files().CloseAll();
  std::string bytes = SampleBytes(1);
  // One record of 125 bytes, the header of a product with three characteristics.
  ASSERT_EQ(bytes.size(), 125u);
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, ' '));
  EXPECT_TRUE(trap.asked.empty());
}

TEST_F(SampleFile, MarkStudyDeletedReplacesTheFileByTheMarker) {
  s.shared.study_number = 2;
  WriteStudy(2, "LOT 7", 5);
  // A second file whose name differs by one letter. Marking the study must leave it as it is.
  files().WriteFile("IRXDATA\\A\\IRXX-5.2", std::string(90, 'c'));
  MarkStudyDeleted(pc(), s);
  EXPECT_FALSE(files().IsOpen(kSampleFile));

  std::string bytes = SampleBytes(2);
  // The header and five samples shrink to two records: a blank header and the marker in record 2,
  // where sample 1 would be. DLT stands at the start of the date field.
  ASSERT_EQ(bytes.size(), 250u);
  EXPECT_EQ(Record(bytes, 1).substr(0, 30), std::string(30, ' '));
  EXPECT_EQ(Record(bytes, 2).substr(0, 35), "DLT" + std::string(32, ' '));
  EXPECT_EQ(files().ReadFile("IRXDATA\\A\\IRXX-5.2"), std::string(90, 'c'));

  OpenSampleFile(pc(), s);
  // The marker record counts as a sample, so a count of 1 does not prove that the study holds
  // data. Code that uses the count has to ask for the deleted mark as well.
  EXPECT_EQ(CountSamples(pc(), s), 1);
  EXPECT_TRUE(IsDeletedStudy(pc(), s));
  EXPECT_TRUE(IsDeletedStudy(pc(), s, 2));
}

// The marker file is made even if there was nothing to replace. The question with a study number
// works without opening the file first.
TEST_F(SampleFile, MarkStudyDeletedOfAStudyWithoutFile) {
  s.shared.study_number = 3;
  MarkStudyDeleted(pc(), s);
  EXPECT_TRUE(trap.asked.empty());
  EXPECT_TRUE(IsDeletedStudy(pc(), s, 3));
}

TEST_F(SampleFile, HeaderRoundTripKeepsTheRestOfRecordOne) {
  s.shared.study_number = 1;
  WriteStudy(1, "OPERATOR A", 1);
  // Bytes 30 to 34 lie just after the three 10-byte user fields, still within record 1. A header
  // write that built the whole record anew would lose them.
  std::string before = SampleBytes(1);
  // Bytes this system does not interpret, after the three fields.
  before.replace(30, 5, "KEEP!");
  files().WriteFile(SampleName(1), before);

  OpenSampleFile(pc(), s);
  ReadStudyHeader(pc(), s);
  EXPECT_EQ(s.shared.study_user_field1, "OPERATOR A");
  EXPECT_EQ(s.shared.study_user_field2, "F2        ");

  // Field 1 is 16 characters and is cut to 10, the empty field 2 becomes ten blanks, and X is
  // padded.
  s.shared.study_user_field1 = "A VERY LONG TEXT";
  s.shared.study_user_field2 = "";
  s.shared.study_user_field3 = "X";
  WriteStudyHeader(pc(), s);
  files().CloseAll();
  std::string after = SampleBytes(1);
  EXPECT_EQ(after.substr(0, 30), "A VERY LON          X         ");
  EXPECT_EQ(after.substr(30), before.substr(30));  // record 2 and the unused bytes survive
}

TEST_F(SampleFile, WriteSampleRecordKeepsWhatItDoesNotSet) {
  s.shared.study_number = 1;
  WriteStudy(1, "F1", 2);
  std::string before = SampleBytes(1);
  // Sample 1 is record 2 and starts at byte 125. The 15 bytes at 35 in it lie between the comment
  // and the first slot.
  before.replace(125 + 35, 15, "fifteen bytes!!");
  files().WriteFile(SampleName(1), before);

  OpenSampleFile(pc(), s);
  // The record carries one slot although the product has three. The write replaces slot 1 and
  // leaves slots 2 and 3, from byte 75 on, as they were; reading back returns all three.
  SampleRecord r{"07-01-1994",
                 "9:15",
                 "RECHECK",
                 {EncodeSlot(SampleSlot{SampleFlag::kSkipped, {7, 0, 0, 0, 0, 0}})}};
  WriteSampleRecord(pc(), s, 1, r);
  SampleRecord back = ReadSampleRecord(pc(), s, 1);
  files().CloseAll();
  std::string after = SampleBytes(1);
  EXPECT_EQ(Record(after, 2).substr(0, 50), "07-01-19949:15 RECHECK             fifteen bytes!!");
  EXPECT_EQ(Record(after, 2).substr(75), Record(before, 2).substr(75));  // slots 2 and 3
  EXPECT_EQ(Record(after, 3), Record(before, 3));
  ASSERT_EQ(back.slots.size(), 3u);
  EXPECT_EQ(DecodeSlot(back.slots[0]).flag, SampleFlag::kSkipped);
  EXPECT_EQ(DecodeSlot(back.slots[0]).readings[0], 7.0f);
}

// The count is the file length over the record length, rounded, less one for the header and never
// below 0. With 75-byte records 187 bytes are 2.49, so 2 - 1 = 1, and 188 are 2.51, so 3 - 1 = 2.
// An exact half goes to the even number: 2.5 becomes 2 and 3.5 becomes 4.
TEST_F(SampleFile, CountSamplesRoundsTheRecordCount) {
  struct Case {
    int characteristics;
    size_t length;
    int want;
  };
  const Case cases[] = {
      {1, 0, 0},    // created empty by opening: no header either
      {1, 75, 0},   // the header alone
      {1, 150, 1},  // one sample
      {1, 187, 1},  // 2.49 records
      {1, 188, 2},  // 2.51 records
      {2, 250, 1},  // 2.5 records: halves to the even count
      {2, 350, 3},  // 3.5 records: halves to the even count
      {10, 3000, 9},
  };
  for (const Case& c : cases) {
    SetProduct(5, c.characteristics, 1);
    s.shared.study_number = 1;
    // The pass before left the file open; it is closed so that the new content and record length
    // take effect on the next open.
    files().Close(kSampleFile);
    files().WriteFile(SampleName(1), std::string(c.length, 'z'));
    OpenSampleFile(pc(), s);
    EXPECT_EQ(CountSamples(pc(), s), c.want) << c.characteristics << " chars, " << c.length;
  }
}

// Every study is opened under the same kSampleFile, so a second open has to let go of the first
// file. Otherwise the header read here would still be that of study 1.
TEST_F(SampleFile, OpeningAnotherStudyClosesTheFirst) {
  WriteStudy(1, "ONE", 0);
  WriteStudy(2, "TWO", 0);
  OpenSampleFile(pc(), s, 1);
  OpenSampleFile(pc(), s, 2);
  ReadStudyHeader(pc(), s);
  EXPECT_EQ(s.shared.study_user_field1, "TWO       ");
  EXPECT_EQ(files().record_length(kSampleFile), 125);
}

TEST_F(SampleFile, RemoveSampleFileClosesAndDeletes) {
  s.shared.study_number = 4;
  WriteStudy(4, "X", 3);
  OpenSampleFile(pc(), s);
  RemoveSampleFile(pc(), s);
  EXPECT_FALSE(files().IsOpen(kSampleFile));
  EXPECT_FALSE(files().Exists(SampleName(4)));
  RemoveSampleFile(pc(), s);  // already gone: nothing to do, no failure
  EXPECT_TRUE(trap.asked.empty());
}

TEST_F(SampleFile, FailuresReachTheTrapWithTheirPlaces) {
  s.shared.study_number = 1;
  WriteStudy(1, "KEPT", 1);
  // With this answer a reported failure lets the call return, so one test can run through five
  // failures. The trap notes each as a pair of place and error code.
  trap.action = TrapAction::kGoOn;

  tpc.faults().Fail(FaultyFs::Op::kOpen, "IRX-5.1", EACCES);
  OpenSampleFile(pc(), s);
  // The open must succeed this time, or the read below would fail for want of an open file and not
  // for the fault set on it.
  tpc.faults().Clear();
  OpenSampleFile(pc(), s);
  tpc.faults().Fail(FaultyFs::Op::kRead, "IRX-5.1", EIO);
  s.shared.study_user_field1 = "MEMORY";
  ReadStudyHeader(pc(), s);
  EXPECT_EQ(s.shared.study_user_field1, "MEMORY");  // a failed read changes nothing
  tpc.faults().Fail(FaultyFs::Op::kWrite, "IRX-5.1", ENOSPC);
  WriteStudyHeader(pc(), s);
  tpc.faults().Fail(FaultyFs::Op::kRead, "IRX-5.1", EIO);
  // If the marker cannot be read, the study counts as not deleted.
  EXPECT_FALSE(IsDeletedStudy(pc(), s));
  files().Close(kSampleFile);
  tpc.faults().Fail(FaultyFs::Op::kRemove, "IRX-5.1", EACCES);
  RemoveSampleFile(pc(), s);

  // In the order of the calls above. The code follows the kind of failure: refused access gives 70
  // for opening and for removing, a read error 57 and a full disk 61.
  const std::vector<std::pair<int, int>> want = {
      {PlaceNumber(Place::kOpenSampleFile), 70},   {PlaceNumber(Place::kReadStudyHeader), 57},
      {PlaceNumber(Place::kWriteStudyHeader), 61}, {PlaceNumber(Place::kReadDeletedMarker), 57},
      {PlaceNumber(Place::kDeleteSampleFile), 70},
  };
  EXPECT_EQ(trap.asked, want);
  EXPECT_EQ(SampleBytes(1).substr(0, 4), "KEPT");
}

// A sample file shorter than its header: the user fields read past its end are empty, and
// writing the header back gives blank-padded fields, not zero bytes.
TEST_F(SampleFile, StudyFieldsReadPastTheEndAreWrittenAsBlanks) {
  struct Case {
    const char* name;
    std::string file;
    std::string header;
  };
  // The second file is 20 bytes long, so it ends exactly where field 3 would begin. That field is
  // read as empty and written as ten blanks.
  const Case cases[] = {
      {"empty file", "", std::string(30, ' ')},
      {"file ends after field 2", "OP1       SHIFT     ", "OP1       SHIFT               "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files().WriteFile(SampleName(1), c.file);
    s.shared.study_number = 1;
    OpenSampleFile(pc(), s);
    ReadStudyHeader(pc(), s);
    WriteStudyHeader(pc(), s);
    files().CloseAll();
    EXPECT_EQ(SampleBytes(1).substr(0, 30), c.header);
  }
}

}  // namespace
}  // namespace spc::test
