/*
 * Plays scripted keys on the control limits screen and compares the characteristic file byte for
 * byte with what a save should leave. The fixture writes three records and makes the second
 * current in the shared state, which has to happen before the screen is run. Expected files are
 * built from the bytes read before the run, with the changed limits put in, so a stray write
 * elsewhere fails the test. When the keys run out, the screen stays as it was and its text can be
 * checked.
 */
#include "manager/reporting/control_limits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

// The middle one of three records, so that a save reaching into either neighbour shows up in the
// comparison.
constexpr int kCurrent = 2;

class ControlLimits : public StudyFixture {
 protected:
  ControlLimits() {
    s.shared.study_number = 1;
    s.shared.product_name = "BRACKET         ";
    s.shared.characteristic_number = kCurrent;
  }

  // Characteristic file of three records; record 2 carries the limits given and bytes in
  // its unused offsets.
  void WriteCharacteristics(float lcl_x, float ucl_x, float ucl_r) {
    std::string file;
    for (int k = 1; k <= 3; ++k) {
      std::string rec(kCharacteristicRecordLength, '\0');
      Characteristic c;
      c.name = "DIAMETER " + std::to_string(k);
      c.lcl_x = k == kCurrent ? lcl_x : kNotSpecified;
      c.ucl_x = k == kCurrent ? ucl_x : 1;
      c.ucl_r = k == kCurrent ? ucl_r : 1;
      EncodeCharacteristicRecord(rec, c);
      // Written after the encoding and into bytes that no field uses. A save that rebuilt the
      // record from its decoded fields would lose them, and the file comparison would show it.
      rec.replace(69, 4, "GAP!");
      rec.replace(95, 5, "TAIL!");
      file += rec;
    }
    files().WriteFile(CharacteristicFileName(VolumeOf(s.shared), 5), file);
    // The current characteristic is decoded from the bytes just written, so memory and file agree
    // when the screen opens.
    SetCurrentCharacteristic(s, DecodeCharacteristicRecord(Record2(file)));
  }
  static std::string Record2(const std::string& file) {
    return file.substr(kCharacteristicRecordLength, kCharacteristicRecordLength);
  }
  std::string File() { return files().ReadFile(CharacteristicFileName(VolumeOf(s.shared), 5)); }
  static std::string Bytes(float v) {
    std::string b(4, '\0');
    EncodeSingle(b.data(), v);
    return b;
  }
  // The file with record 2's limit at `offset` replaced by `v`.
  static std::string WithSingle(std::string file, size_t offset, float v) {
    // The offset counts within a record, so one record length is added to reach record 2. The file
    // is taken by value, and the caller's copy stays as it was.
    file.replace(kCharacteristicRecordLength + offset, 4, Bytes(v));
    return file;
  }

  // Runs the screen on the keys; false when it still waits for a key.
  bool Run(const std::string& keys) {
    tpc.Keys(keys);
    // Asking for a key after the last one throws KeysExhausted, which ends the screen in the
    // middle of its work. A normal return means that the screen was left by a key.
    try {
      RunControlLimits(pc(), s);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
};

// The mark in LCL.X alone selects Calculated. The stored 12 and 3 are not shown, and their lines
// stay blank.
TEST_F(ControlLimits, CalculatedLimitsOpenWithTheMarkerOnCalculated) {
  WriteCharacteristics(kNotSpecified, 12, 3);
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(1, 14, 14), "CONTROL LIMITS");
  EXPECT_EQ(Text(4, 2, 32), "1. Control Limits (Moving Range)");
  EXPECT_EQ(Text(5, 4, 15), "* ==>Calculated");
  EXPECT_EQ(Text(6, 4, 14), "  ==>Specified");
  EXPECT_EQ(Text(7, 6, 39), std::string(39, ' '));
  EXPECT_EQ(Text(8, 6, 20), std::string(20, ' '));
  EXPECT_EQ(Text(15, 49, 24), "\x18/\x19 Calculated/Specified");
  EXPECT_EQ(Text(22, 49, 17), "<F1> Save Changes");
  EXPECT_EQ(Text(8, 49, 14), "CHAR. MEAS. : ");
}

TEST_F(ControlLimits, EnteredLimitsAreStoredAsSinglesAndShownAgain) {
  WriteCharacteristics(kNotSpecified, 0, 0);
  const std::string before = File();
  // The fields are entered in the order UCL.X, LCL.X, UCL.R, which differs from the parameter
  // order of WriteCharacteristics.
  ASSERT_TRUE(Run("Down \"10.5\" Enter \"9.5\" Enter \"1.2\" F1"));
  std::string expected = WithSingle(before, kUclXOffset, 10.5f);
  expected = WithSingle(expected, kLclXOffset, 9.5f);
  expected = WithSingle(expected, kUclROffset, 1.2f);
  EXPECT_EQ(File(), expected);
  EXPECT_EQ(s.shared.lcl_x, 9.5f);
  EXPECT_EQ(s.shared.ucl_x, 10.5f);
  EXPECT_EQ(s.shared.ucl_r, 1.2f);

  // Opens the screen again on the saved values: LCL.X no longer holds the mark, so the marker
  // stands on Specified.
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(5, 4, 1), " ");
  EXPECT_EQ(Text(6, 4, 1), "*");
  EXPECT_EQ(Text(7, 6, 13), "UCL.X=  10.5 ");
  EXPECT_EQ(Text(7, 28, 12), "LCL.X=  9.5 ");
  EXPECT_EQ(Text(8, 6, 12), "UCL.R=  1.2 ");
}

// Going back to Calculated overwrites LCL.X and leaves both upper limits in the file, so 12.75 and
// 3.5 are still stored though no longer in use.
TEST_F(ControlLimits, CalculatedWritesOnlyTheMark) {
  WriteCharacteristics(8.25f, 12.75f, 3.5f);
  const std::string before = File();
  ASSERT_TRUE(Run("Up F1"));
  const std::string after = File();
  // Pins the stored bytes of the mark. The comparison below uses the constant itself and would not
  // notice a change to it.
  EXPECT_EQ(after.substr(kCharacteristicRecordLength + kLclXOffset, 4), "\x5F\x70\x09\x30");
  EXPECT_EQ(after, WithSingle(before, kLclXOffset, kNotSpecified));
  EXPECT_EQ(s.shared.lcl_x, kNotSpecified);
  EXPECT_EQ(s.shared.ucl_x, 12.75f);
}

// A characteristic file shorter than the product's count of characteristics: the record
// written past its end has blank texts, as every record the data manager writes.
TEST_F(ControlLimits, ARecordPastAShortFileGetsBlankTexts) {
  WriteCharacteristics(kNotSpecified, 0, 0);
  // Cutting the file to 100 bytes leaves record 1, so the save to record 2 must extend it to
  // exactly 200.
  files().WriteFile(CharacteristicFileName(VolumeOf(s.shared), 5), File().substr(0, 100));
  SetCurrentCharacteristic(s, DecodeCharacteristicRecord(std::string(100, '\0')));
  ASSERT_TRUE(Run("Down \"10.5\" Enter \"9.5\" Enter \"1.2\" F1"));
  const std::string file = File();
  ASSERT_EQ(file.size(), 200u);
  // Numbers not entered stay zero bytes, while the text fields must be filled with spaces.
  std::string expected(100, '\0');
  expected.replace(kCharNameOffset, kCharNameWidth + kCharUnitsWidth, std::string(25, ' '));
  expected.replace(kComPortOffset, 2 + kEquationWidth, std::string(22, ' '));
  expected.replace(kLclXOffset, 4, Bytes(9.5f));
  expected.replace(kUclXOffset, 4, Bytes(10.5f));
  expected.replace(kUclROffset, 4, Bytes(1.2f));
  EXPECT_EQ(file.substr(100), expected);
}

TEST_F(ControlLimits, UpBlanksTheEnteredLinesAndMarker) {
  WriteCharacteristics(8.25f, 12.75f, 3.5f);
  EXPECT_FALSE(Run("Up"));
  EXPECT_EQ(Text(5, 4, 1), "*");
  EXPECT_EQ(Text(6, 4, 1), " ");
  EXPECT_EQ(Text(7, 6, 39), std::string(39, ' '));
  EXPECT_EQ(Text(8, 6, 39), std::string(39, ' '));
}

TEST_F(ControlLimits, F1ChecksUclXAgainstLclX) {
  struct Case {
    const char* keys;  // after Down
    bool saved;
    float ucl_x, lcl_x, ucl_r;
  };
  // UCL.X may equal LCL.X but not lie below it, so 9 against 10 is refused and 10 against 10 is
  // saved. In the case with F1 alone, the stored 7s are not loaded, because LCL.X holds the mark;
  // the empty fields are saved as 0.
  const Case cases[] = {
      {"\"9\" Enter \"10\" Enter \"1\" F1", false, 0, 0, 0},
      {"\"10\" Enter \"10\" Enter \"1\" F1", true, 10, 10, 1},
      {"\"10\" Enter \"-5\" Enter \"-1\" F1", true, 10, -5, -1},  // UCL.R takes any value
      {"F1", true, 0, 0, 0},                                      // three empty texts
      {"\"1.5.2\" Enter \"1-\" F1", true, 1.5f, 1, 0},            // leading numbers
  };
  for (const Case& c : cases) {
    WriteCharacteristics(kNotSpecified, 7, 7);
    const std::string before = File();
    const bool left = Run(std::string("Down ") + c.keys);
    EXPECT_EQ(left, c.saved) << c.keys;
    if (!c.saved) {
      EXPECT_EQ(File(), before) << c.keys;
      // A refused save keeps the entry: the 9 and seven fill characters make up the field's eight
      // places.
      EXPECT_EQ(Text(7, 13, 8), std::string("9") + std::string(7, '\xFE'));  // still there
      continue;
    }
    std::string expected = WithSingle(before, kUclXOffset, c.ucl_x);
    expected = WithSingle(expected, kLclXOffset, c.lcl_x);
    expected = WithSingle(expected, kUclROffset, c.ucl_r);
    EXPECT_EQ(File(), expected) << c.keys;
  }
}

TEST_F(ControlLimits, StoredLimitsLoadIntoTheirFieldsAndSaveUnchanged) {
  // NumText would write 1.234568E+07 and 1.23456E-02: too wide for the field, and not the
  // stored singles when cut.
  WriteCharacteristics(0.0123456f, 12345678, 0.5f);
  const std::string before = File();
  EXPECT_FALSE(Run("Down"));
  // Both X limits need all eight places; .0123456 fits because the zero before the point is
  // dropped.
  EXPECT_EQ(Text(7, 6, 15), "UCL.X= 12345678");
  EXPECT_EQ(Text(7, 28, 15), "LCL.X= .0123456");
  EXPECT_EQ(Text(8, 6, 15), "UCL.R= .5\xFE\xFE\xFE\xFE\xFE\xFE");
  ASSERT_TRUE(Run("F1"));
  EXPECT_EQ(File(), before);
}

TEST_F(ControlLimits, ALimitLeftAsItWasKeepsItsStoredSingle) {
  // No eight characters write 1234.5677 as a single; the field shows the nearest.
  WriteCharacteristics(1000, 1234.5677f, 0.5f);
  const std::string before = File();
  EXPECT_FALSE(Run("Down"));
  EXPECT_EQ(Text(7, 13, 8), "1234.568");
  // Passing through the fields without typing must not turn the shown 1234.568 into the stored
  // value, as that is a different single from 1234.5677.
  ASSERT_TRUE(Run("Down Enter Enter Enter F1"));
  EXPECT_EQ(File(), before);
  // Typed, the text is what it says.
  ASSERT_TRUE(Run("Down \"1234.567\" F1"));
  EXPECT_EQ(File(), WithSingle(before, kUclXOffset, 1234.567f));
}

TEST_F(ControlLimits, F2AsksAndLeavesWithoutSaving) {
  WriteCharacteristics(kNotSpecified, 7, 7);
  const std::string before = File();
  EXPECT_FALSE(Run("Down \"10\" Enter \"5\" F2 F2"));
  EXPECT_EQ(Text(17, 49, 17), "ARE YOU SURE? Y/N");
  // Y after F2 leaves the screen, with the file and the limits in memory unchanged.
  ASSERT_TRUE(Run("\"N\" F2 \"Y\""));
  EXPECT_EQ(File(), before);
  EXPECT_EQ(s.shared.lcl_x, kNotSpecified);
}

TEST_F(ControlLimits, ValidateLimitsCases) {
  struct Case {
    const char* choice;
    const char* ucl;
    const char* lcl;
    bool valid;
  };
  // The entries are compared as numbers: as text, 9 would sort after 10 and pass. An empty text
  // counts as 0, so it passes against another empty one and fails against 1. Choice C skips the
  // comparison.
  const Case cases[] = {
      {"S", "9", "10", false}, {"S", "10", "10", true}, {"S", "", "", true},
      {"S", "", "1", false},   {"C", "9", "10", true},  {"S", "-1", "-2", true},
  };
  for (const Case& c : cases) {
    LimitEntries e{c.choice, {c.ucl, c.lcl, ""}};
    EXPECT_EQ(ValidateLimits(e), c.valid) << c.choice << " " << c.ucl << " " << c.lcl;
  }
}

}  // namespace
}  // namespace spc::test
