/*
 * Checks how a report's sample range is chosen and validated, by sample numbers or by dates, and
 * how one characteristic is picked from a list. The fixtures write small study and characteristic
 * files, call the code under test on the shared state, and read the outcome back from that state
 * or from the display. Screen tests feed a fixed string of keys; when the keys run out,
 * KeysExhausted ends the screen and leaves its text to be checked. A refused range must leave the
 * one chosen before untouched, so the tests plant known values first.
 */
#include "manager/studies/sample_selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/coding.h"
#include "store/sample_file.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

// Two-digit years turn at 80: 79 becomes 2079 and 80 becomes 1980, so the accepted years run from
// 1980 to 2099. Slashes and hyphens may be mixed and outer spaces are ignored, but a sign, a dot
// or a three-digit year is refused.
TEST(NormaliseDate, Cases) {
  struct Case {
    const char* text;
    const char* want;  // nullptr: not a date
  };
  const Case cases[] = {
      {"3/7/1994", "03-07-1994"},
      {"03-07-1994", "03-07-1994"},
      {" 3-7/94 ", "03-07-1994"},
      {"12-01-99", "12-01-1999"},
      {"01-31-00", "01-31-2000"},
      {"1/1/79", "01-01-2079"},
      {"1/1/80", "01-01-1980"},
      {"2/29/2000", "02-29-2000"},
      {"2/29/1996", "02-29-1996"},
      {"12/31/2099", "12-31-2099"},
      {"2/29/1999", nullptr},
      {"4-31-1994", nullptr},
      {"13-01-1994", nullptr},
      {"0-10-1994", nullptr},
      {"1-0-1994", nullptr},
      {"1-1-1979", nullptr},
      {"1-1-2100", nullptr},
      {"1-1-994", nullptr},
      {"1994-01-01", nullptr},
      {"1-1-94X", nullptr},
      {"1.1.1994", nullptr},
      {"1/1", nullptr},
      {"", nullptr},
      {"+1-1-1994", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> got = NormaliseDate(c.text);
    // The null test comes first because a std::string must not be built from a null pointer.
    if (c.want) {
      EXPECT_EQ(got, std::optional<std::string>(c.want)) << c.text;
    } else {
      EXPECT_EQ(got, std::nullopt) << c.text;
    }
  }
}

// Compared as plain text, 01-31-2000 would come before 12-01-1999, so the key has to put the year
// first.
TEST(DateKey, OrdersAcrossTheCentury) {
  EXPECT_LT(DateKey("12-01-1999"), DateKey("01-31-2000"));
  EXPECT_LT(DateKey("01-31-2000"), DateKey("02-01-2000"));
  EXPECT_LT(DateKey("01-05-1994"), DateKey("01-07-1994"));
}

class Selection : public StudyFixture {
 protected:
  Selection() {
    SetProduct(5, 1, 1);
    s.shared.study_number = 1;
    s.shared.characteristic_number = 1;
    s.shared.rollover_point = 25;
  }
  // A blank record goes first in place of the study header, so dates[0] becomes sample 1. The
  // sample records carry nothing but their date.
  void WriteDates(const std::vector<std::string>& dates) {
    std::string bytes(static_cast<size_t>(L()), '\0');
    for (const std::string& d : dates) {
      std::string rec(static_cast<size_t>(L()), '\0');
      PutText(rec, kSampleDateOffset, d, kSampleDateWidth);
      bytes += rec;
    }
    files().WriteFile(SampleName(1), bytes);
  }
  // Mode 1 reads the two texts as sample numbers, mode 2 as dates.
  RangeCheck Validate(int mode, const std::string& first, const std::string& second) {
    s.selection_mode = mode;
    s.range_texts = {first, second};
    return ValidateRange(pc(), s);
  }
  // BEFORE can never be a normalised date, so any write to the date fields by a refused range
  // shows up.
  void SetRange(int from, int to) {
    s.shared.range_from = static_cast<int16_t>(from);
    s.shared.range_to = static_cast<int16_t>(to);
    s.shared.range_start_date = "BEFORE";
    s.shared.range_end_date = "BEFORE";
  }
};

TEST_F(Selection, BySampleNumbers) {
  WriteStudy(1, "A", 200);
  struct Case {
    const char* from;
    const char* to;
    RangeCheck want;
  };
  // Both ends count: 5 to 104 is 100 samples, the most allowed, and 5 to 105 is 101. Cut to 16
  // bits, -65535 would also become 1 and make 1 to 5 look good.
  const Case cases[] = {
      {"5", "104", RangeCheck::kAccepted},
      {"5", "105", RangeCheck::kTooMany},
      {"0", "10", RangeCheck::kIncorrect},
      {"12", "11", RangeCheck::kIncorrect},
      {"1", "201", RangeCheck::kIncorrect},
      {"200", "200", RangeCheck::kAccepted},
      {"", "10", RangeCheck::kIncorrect},
      // 65537 would be 1 in 16 bits, and 1 to 1 a good range.
      {"1", "65537", RangeCheck::kIncorrect},
      {"-65535", "5", RangeCheck::kIncorrect},
      {"4.5", "6.5", RangeCheck::kAccepted},  // rounded, halves to even: 4 to 6
  };
  for (const Case& c : cases) {
    SetRange(7, 9);
    EXPECT_EQ(Validate(1, c.from, c.to), c.want) << c.from << " " << c.to;
    if (c.want != RangeCheck::kAccepted) {
      // A refused range leaves the one chosen before.
      EXPECT_EQ(s.shared.range_from, 7) << c.from << " " << c.to;
      EXPECT_EQ(s.shared.range_to, 9);
      EXPECT_EQ(s.shared.range_start_date, "BEFORE");
    }
  }
  // The loop looks at the stored range only after a refusal, so an accepted pair is run once more
  // to check what it stores. In this mode the dates come from the samples at both ends.
  Validate(1, "4.5", "6.5");
  EXPECT_EQ(s.shared.range_from, 4);
  EXPECT_EQ(s.shared.range_to, 6);
  // The fixture dates sample k 01-kk-1994.
  EXPECT_EQ(s.shared.range_start_date, "01-04-1994");
  EXPECT_EQ(s.shared.range_end_date, "01-06-1994");
}

// The range starts at a sample that carries the start date exactly and stops before the first
// later sample, in file order, that lies past the end date. The end date itself need not occur.
TEST_F(Selection, ByDates) {
  struct Case {
    std::vector<std::string> dates;
    const char* start;
    const char* end;
    RangeCheck want;
    int from, to;
  };
  const std::vector<std::string> unordered = {"01-05-1994", "01-09-1994", "01-07-1994",
                                              "01-20-1994"};
  const std::vector<std::string> century = {"12-01-1999", "12-15-1999", "01-10-2000", "01-31-2000",
                                            "02-05-2000"};
  // In the first case sample 3, of 01-07, lies within the dates but is left out, because sample 2,
  // of 01-09, has already ended the range. The zeros in refused rows are not compared.
  const Case cases[] = {
      // Sample 2 already lies after the end date.
      {unordered, "01-05-1994", "01-08-1994", RangeCheck::kAccepted, 1, 1},
      {unordered, "1/7/94", "1/31/94", RangeCheck::kAccepted, 3, 4},
      // No sample carries the start date, though later ones exist.
      {unordered, "01-06-1994", "01-31-1994", RangeCheck::kIncorrect, 0, 0},
      {unordered, "01-20-1994", "01-05-1994", RangeCheck::kIncorrect, 0, 0},
      {unordered, "01-05-1994", "02-30-1994", RangeCheck::kIncorrect, 0, 0},
      {century, "12-01-1999", "01-31-2000", RangeCheck::kAccepted, 1, 4},
      {century, "12/1/99", "1/31/00", RangeCheck::kAccepted, 1, 4},
      {century, "12-15-1999", "12-31-2099", RangeCheck::kAccepted, 2, 5},
  };
  for (const Case& c : cases) {
    WriteDates(c.dates);
    SetRange(7, 9);
    EXPECT_EQ(Validate(2, c.start, c.end), c.want) << c.start << " " << c.end;
    if (c.want == RangeCheck::kAccepted) {
      EXPECT_EQ(s.shared.range_from, c.from) << c.start;
      EXPECT_EQ(s.shared.range_to, c.to) << c.start;
      // The dates stored are the ones typed, normalised, not those of the samples: 1/31/94 is kept
      // as 01-31-1994 though sample 4 is dated 01-20-1994.
      EXPECT_EQ(s.shared.range_start_date, *NormaliseDate(c.start));
      EXPECT_EQ(s.shared.range_end_date, *NormaliseDate(c.end));
    } else {
      EXPECT_EQ(s.shared.range_from, 7) << c.start;
      EXPECT_EQ(s.shared.range_end_date, "BEFORE") << c.start;
    }
  }
}

// With one date throughout, all 120 samples fall in the range, over the limit of 100.
TEST_F(Selection, TooManyByDatesKeepsTheRangeBefore) {
  WriteDates(std::vector<std::string>(120, "03-01-1994"));
  SetRange(7, 9);
  EXPECT_EQ(Validate(2, "03-01-1994", "03-01-1994"), RangeCheck::kTooMany);
  EXPECT_EQ(s.shared.range_from, 7);
  EXPECT_EQ(s.shared.range_to, 9);
}

// The screen on the keys given; it returns when left.
class SelectionScreen : public Selection {
 protected:
  // True means that the screen returned, whether by acceptance or by F2; false means that it was
  // still waiting for a key.
  bool Run(const std::string& keys) {
    tpc.Keys(keys);
    try {
      SelectSampleRange(pc(), s);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
};

// The default is the last 25 samples, the fixture's rollover point: 60 - 25 + 1 = 36. The \xFE
// characters fill the unused places of the five-wide fields.
TEST_F(SelectionScreen, ShowsTheDefaultRangeAndItsMessages) {
  WriteStudy(1, "A", 60);
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(1, 8, 25), "REPORT - SAMPLE SELECTION");
  EXPECT_EQ(Text(9, 2, 16), "FROM SAMPLE NO.:");
  EXPECT_EQ(Text(11, 2, 16), "  TO SAMPLE NO.:");
  EXPECT_EQ(Text(9, 30, 5), "36\xFE\xFE\xFE");
  EXPECT_EQ(Text(11, 30, 5), "60\xFE\xFE\xFE");
  EXPECT_EQ(Text(15, 49, 30), "<F1> Selection by Sample Range");
  EXPECT_EQ(Text(16, 49, 28), "<F3> Selection by Date Range");
  EXPECT_EQ(Text(18, 49, 22), "<F4> Accept & Validate");
  EXPECT_EQ(Text(24, 49, 9), "<F2> EXIT");

  EXPECT_FALSE(Run("Del Del \"0\" F4"));
  EXPECT_EQ(Text(21, 49, 27), "INCORRECT RANGE.  Re-enter.");
  EXPECT_FALSE(s.shared.range_chosen);
}

// With 200 samples the defaults are 176 and 200, hence three Del in each field. 1 to 105 is
// refused and the screen stays open; 1 to 100 is exactly the limit.
TEST_F(SelectionScreen, AcceptedRangeIsChosen) {
  WriteStudy(1, "A", 200);
  EXPECT_FALSE(Run("Del Del Del \"1\" Enter Del Del Del \"105\" F4"));
  EXPECT_EQ(Text(21, 49, 25), "> 100 Samples.  Re-enter.");
  EXPECT_TRUE(Run("Del Del Del \"1\" Enter Del Del Del \"100\" F4"));
  EXPECT_TRUE(s.shared.range_chosen);
  EXPECT_EQ(s.shared.range_from, 1);
  EXPECT_EQ(s.shared.range_to, 100);
}

// Nine samples are fewer than the rollover point, so the default starts at sample 1. The four
// spaces after 1/5/94 overwrite the rest of the date shown, which would otherwise leave
// 1/5/941994.
TEST_F(SelectionScreen, DatesModeShowsTheRangeDates) {
  WriteStudy(1, "A", 9);
  EXPECT_FALSE(Run("F3"));
  EXPECT_EQ(Text(9, 2, 11), "Start Date:");
  EXPECT_EQ(Text(11, 2, 9), "End Date:");
  EXPECT_EQ(Text(9, 30, 10), "01-01-1994");
  EXPECT_EQ(Text(11, 30, 10), "01-09-1994");
  EXPECT_TRUE(Run("F3 \"01-03-1994\" Enter \"1/5/94    \" F4"));
  EXPECT_EQ(s.shared.range_from, 3);
  EXPECT_EQ(s.shared.range_to, 5);
  EXPECT_TRUE(Run("F3 F2"));  // leaves with the range as it was
  EXPECT_EQ(s.shared.range_from, 3);
}

class Characteristics : public StudyFixture {
 protected:
  // Records are of fixed length and in order of number, so LENGTH, the second, is characteristic
  // 2.
  Characteristics() {
    SetProduct(5, 3, 1);
    std::string bytes;
    for (const char* name : {"DIAMETER", "LENGTH", "HARDNESS"}) {
      std::string rec(kCharacteristicRecordLength, '\0');
      Characteristic c;
      c.name = name;
      EncodeCharacteristicRecord(rec, c);
      bytes += rec;
    }
    files().WriteFile(CharacteristicFileName(VolumeOf(s.shared), 5), bytes);
  }
  // Three outcomes are kept apart: true for a choice made, false for leaving with F2, and nullopt
  // when the keys ran out while it still waited.
  std::optional<bool> Run(const std::string& keys, int row) {
    tpc.Keys(keys);
    try {
      return ChooseCharacteristic(pc(), s, row);
    } catch (const KeysExhausted&) {
      return std::nullopt;
    }
  }
};

// The list follows the row passed in: headings on row 3, characteristic 1 on row 5 and
// characteristic 3 on row 7. The field opens with 1 in it, so each entry is preceded by a
// Backspace.
TEST_F(Characteristics, ListAndChoice) {
  EXPECT_EQ(Run("", 3), std::nullopt);
  EXPECT_EQ(Text(3, 2, 17), "        CHAR. NO.");
  EXPECT_EQ(Text(3, 25, 14), "CHAR. MEASURED");
  EXPECT_EQ(Text(5, 10, 23), " 1             DIAMETER");
  EXPECT_EQ(Text(7, 10, 23), " 3             HARDNESS");
  EXPECT_EQ(Text(15, 49, 23), "# CHARACTERISTICS =  3 ");
  EXPECT_EQ(Text(16, 49, 13), "SELECT CHAR.:");
  EXPECT_EQ(Text(16, 63, 2), "1\xFE");

  // Out of range is read again; 2 is taken.
  EXPECT_EQ(Run("Backspace \"4\" Enter Backspace \"0\" Enter Backspace \"2\" Enter", 3), true);
  EXPECT_EQ(s.shared.characteristic_number, 2);
  EXPECT_EQ(s.shared.characteristic_name.substr(0, 6), "LENGTH");
}

// Row 13 shows that the headings move with the argument. On leaving, the prompt is wiped but the
// headings stay.
TEST_F(Characteristics, F2LeavesNothingChanged) {
  s.shared.characteristic_number = 1;
  EXPECT_EQ(Run("F2", 13), false);
  EXPECT_EQ(s.exit_flag, 2);
  EXPECT_EQ(s.shared.characteristic_number, 1);
  EXPECT_EQ(Text(13, 2, 17), "        CHAR. NO.");
  EXPECT_EQ(Text(16, 49, 30), std::string(30, ' '));
}

// The file still holds three records; the count in the shared state decides. With no keys given, a
// result of true proves that none was read.
TEST_F(Characteristics, OneCharacteristicShowsNoList) {
  s.shared.characteristic_count = 1;
  EXPECT_EQ(Run("", 3), true);
  EXPECT_EQ(s.shared.characteristic_number, 1);
  EXPECT_EQ(s.shared.characteristic_name.substr(0, 8), "DIAMETER");
  EXPECT_EQ(Text(3, 2, 17), std::string(17, ' '));
}

}  // namespace
}  // namespace spc::test
