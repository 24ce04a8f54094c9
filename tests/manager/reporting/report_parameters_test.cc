/*
 * Drives the screen that edits four settings of a product's library record. WriteLibrary puts the
 * same values in the record and in memory; Run then plays a string of keys, and the tests compare
 * the screen, the stored bytes and memory. F1 saves to both record and memory and leaves, provided
 * the rollover point is valid; F2 leaves without saving once its question is answered with Y.
 */
#include "manager/reporting/report_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "store/coding.h"
#include "store/product_record.h"
#include "tests/manager/studies/study_fixture.h"

namespace spc::test {
namespace {

class ReportParameters : public StudyFixture {
 protected:
  ReportParameters() {
    s.shared.study_number = 1;
    s.shared.product_name = "BRACKET         ";
    WriteLibrary("A", "T", 25, " ");
  }

  // Product 5 of the library with the four settings and bytes no field holds; memory as a
  // retrieval leaves it.
  void WriteLibrary(const std::string& sigma, const std::string& deleted, int16_t rollover,
                    const std::string& corrective) {
    // Product 5 is the fifth record and starts at 4 * kProductRecordLength; the four before it
    // stay zero.
    std::string lib(5 * kProductRecordLength, '\0');
    std::string rec(kProductRecordLength, '\0');
    ProductRecord p;
    p.status = "IRX";
    p.name = "BRACKET";
    p.characteristic_count = 3;
    p.study_count = 1;
    p.sigma_basis = sigma;
    p.deleted_display = deleted;
    p.rollover_point = rollover;
    p.corrective_display = corrective;
    p.reserved = "R";
    EncodeProductRecord(rec, p);
    // Put in after the encoding, directly into the bytes; a save must hand them back unchanged.
    rec.replace(90, 5, "TAIL!");
    lib.replace(4 * kProductRecordLength, kProductRecordLength, rec);
    files().WriteFile(LibraryFileName(VolumeOf(s.shared)), lib);
    s.shared.sigma_basis = sigma;
    s.shared.display_flags = deleted;
    s.shared.rollover_point = rollover;
    s.corrective_display = corrective;
  }
  std::string Library() { return files().ReadFile(LibraryFileName(VolumeOf(s.shared))); }
  std::string Stored(size_t offset, size_t width) {
    return Library().substr(4 * kProductRecordLength + offset, width);
  }
  int Rollover() { return GetInt16(Library(), 4 * kProductRecordLength + kRolloverPointOffset); }

  // True means the keys made the screen return. False means it still waited when they ran out, and
  // what it showed can then be read with Text.
  bool Run(const std::string& keys) {
    tpc.Keys(keys);
    try {
      RunReportParameters(pc(), s);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
};

TEST_F(ReportParameters, ScreenShowsTheStoredSettings) {
  WriteLibrary("E", "F", 7, "N");
  s.shared.rollover_point = 30;  // memory is not what the screen starts from
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(1, 12, 17), "REPORT PARAMETERS");
  EXPECT_EQ(Text(4, 2, 33), "1. Cpk, CAP.RATIO, Cp Index CALCS");
  EXPECT_EQ(Text(5, 4, 27), "  ==>Based on Actual Sigma ");
  EXPECT_EQ(Text(6, 4, 37), "* ==>Based on Estimated Sigma (RB/d2)");
  EXPECT_EQ(Text(9, 4, 10), "  ==>Shown");
  EXPECT_EQ(Text(10, 4, 14), "* ==>Not Shown");
  EXPECT_EQ(Text(12, 2, 23), "3. ROLLOVER POINT:  7\xFE\xFE");
  EXPECT_EQ(Text(14, 2, 34), "4. CORRECTIVE ACTION CODES DISPLAY");
  EXPECT_EQ(Text(15, 4, 10), "  ==>Shown");
  EXPECT_EQ(Text(16, 4, 15), "* ===>Not Shown");
  EXPECT_EQ(Text(15, 49, 16), "\x18/\x19 Switch Entry");
  EXPECT_EQ(Text(22, 49, 17), "<F1> Save Changes");
  EXPECT_EQ(s.shared.rollover_point, 30);
}

TEST_F(ReportParameters, RolloverIsRoundedThenMustLieFrom1To100) {
  struct Case {
    const char* typed;
    int stored;  // 0: refused
  };
  // The field is three characters wide: "12.6" comes in as "12.".
  const Case cases[] = {{"100", 100}, {"101", 0}, {"0", 0},  {".4", 0},  {"7.6", 8},
                        {"12.6", 12}, {"1", 1},   {"-5", 0}, {".6", 1},  {"", 0},
                        {"-", 0},     {"2.5", 2}, {".5", 0}, {"1.5", 2}, {"999", 0}};
  for (const Case& c : cases) {
    WriteLibrary("A", "T", 25, " ");
    const std::string before = Library();
    // Two Enters reach item 3, and three Dels empty its three characters before the typing.
    const bool left = Run(std::string("Enter Enter Del Del Del \"") + c.typed + "\" F1");
    if (c.stored == 0) {
      EXPECT_FALSE(left) << c.typed;
      EXPECT_EQ(Library(), before) << c.typed;
      EXPECT_EQ(s.shared.rollover_point, 25) << c.typed;
    } else {
      EXPECT_TRUE(left) << c.typed;
      EXPECT_EQ(Rollover(), c.stored) << c.typed;
      EXPECT_EQ(s.shared.rollover_point, c.stored) << c.typed;
    }
  }
}

TEST_F(ReportParameters, DownOnEachItemStoresTheSecondValues) {
  ASSERT_TRUE(Run("Down Enter Down Enter Enter Down F1"));
  // One byte each for items 1 and 2, then the rollover point as two bytes, low one first (25 is 19
  // hex, then 0), then item 4. The length 5 is given because the text holds a zero byte.
  EXPECT_EQ(Stored(kSigmaBasisOffset, 5), std::string("EF\x19\0N", 5));
  EXPECT_EQ(Stored(kProductReservedOffset, 1), "R");
  EXPECT_EQ(Stored(90, 5), "TAIL!");
  EXPECT_EQ(s.shared.sigma_basis, "E");
  EXPECT_EQ(s.shared.display_flags, "F");
  EXPECT_EQ(s.corrective_display, "N");

  // Up brings each back.
  ASSERT_TRUE(Run("Up Ctrl+Right Up Ctrl+Right Ctrl+Right Up F1"));
  EXPECT_EQ(Stored(kSigmaBasisOffset, 5), std::string("AT\x19\0 ", 5));
}

TEST_F(ReportParameters, UpAndDownMoveTheMarker) {
  EXPECT_FALSE(Run("Enter Down"));
  EXPECT_EQ(Text(9, 4, 1), " ");
  EXPECT_EQ(Text(10, 4, 1), "*");
  EXPECT_EQ(Text(5, 4, 1), "*");  // item 1 keeps its marker
}

TEST_F(ReportParameters, F2LeavesMemoryAndRecordAsTheyWere) {
  const std::string before = Library();
  // The keys end at the question, so it is still on the screen. In the second run N goes back to
  // the settings and the later Y leaves.
  EXPECT_FALSE(Run("Down Enter Down F2"));
  EXPECT_EQ(Text(17, 49, 17), "ARE YOU SURE? Y/N");
  ASSERT_TRUE(Run("Down Enter Down F2 \"N\" F2 \"Y\""));
  EXPECT_EQ(Library(), before);
  EXPECT_EQ(s.shared.sigma_basis, "A");
  EXPECT_EQ(s.shared.display_flags, "T");
}

TEST_F(ReportParameters, AnInvalidItemKeepsTheOthersOutOfMemory) {
  const std::string before = Library();
  // Item 2 changed, the rollover point emptied: F1 does nothing, F2 then leaves.
  EXPECT_FALSE(Run("Enter Down Enter Del Del F1"));
  // This opens the screen anew, since the first run ended by an exception. The checks below show
  // that even the valid change to item 2 did not reach memory.
  ASSERT_TRUE(Run("F2 \"Y\""));
  EXPECT_EQ(Library(), before);
  EXPECT_EQ(s.shared.display_flags, "T");
  EXPECT_EQ(s.shared.rollover_point, 25);
}

TEST_F(ReportParameters, AnUnknownSigmaBasisShowsNoMarkerAndBecomesEstimated) {
  WriteLibrary("X", "T", 25, " ");
  EXPECT_FALSE(Run(""));
  EXPECT_EQ(Text(5, 4, 1), " ");
  EXPECT_EQ(Text(6, 4, 1), "*");  // the field stands on the second line
  // F1 alone stores E, the value of the line the field stands on, in place of X.
  ASSERT_TRUE(Run("F1"));
  EXPECT_EQ(Stored(kSigmaBasisOffset, 1), "E");
}

TEST_F(ReportParameters, StoredRolloverOutsideTheRangeIsUsableAndRefusedOnSave) {
  WriteLibrary("A", "T", 0, " ");
  EXPECT_FALSE(Run("F1"));  // shown as 0, and 0 is not saved
  struct Case {
    int stored;
    int used;
  };
  const Case cases[] = {{0, 1}, {-7, 1}, {1, 1}, {25, 25}, {100, 100}, {101, 100}, {9999, 100}};
  // Use and saving differ: a stored 0 is used as 1, though F1 will not save it.
  for (const Case& c : cases) EXPECT_EQ(UsableRolloverPoint(c.stored), c.used) << c.stored;
}

}  // namespace
}  // namespace spc::test
