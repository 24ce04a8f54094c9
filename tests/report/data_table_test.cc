// The data table on the screen and on paper, with corrective action codes and printer faults.
#include "report/data_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/printer_host.h"
#include "report/report_trap.h"
#include "store/shared_block.h"
#include "tests/platform/printer_support.h"
#include "tests/report/report_fixture.h"
#include "tests/support/test_machine.h"

namespace spc::test {
namespace {

// Drives IRX-REPA on the headless machine m by a key script. Show lets the script run dry so that
// the table stays on the screen, while Print goes on until IRX-MAN is started and PrintedLines
// then takes the bytes from the printer. Tests that loop over cases make a TestMachine per case,
// because m serves one run.
class DataTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m.files().MakeDir("IRXDATA");
    m.files().MakeDir("IRXDATA\\A");
  }
  // Runs the report program into the data table with `keys` after "1" Enter; the script
  // runs out on the screen to look at.
  void Show(const SharedBlock& b, const std::string& keys) {
    m.Keys("\"1\" Enter " + keys);
    m.Run("IRX-REPA", EncodeSharedBlock(b), {}, /*expect_keys_exhausted=*/true);
  }
  // Prints the table and leaves to the data manager.
  void Print(const SharedBlock& b) {
    m.Keys("\"1\" Enter P F2 F2");
    m.StopAt("IRX-MAN");
    m.Run("IRX-REPA", EncodeSharedBlock(b));
  }
  // Splits at CR LF and keeps what follows the last pair as a line of its own, even when it is
  // empty. That is how the form feed at the end of a printout becomes the last element.
  std::vector<std::string> PrintedLines() {
    std::string bytes = PrintedBytes(m.printer());
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(bytes.substr(at, end - at));
    lines.push_back(bytes.substr(at));
    return lines;
  }
  TestMachine m;
};

struct Expect {
  int row;
  int col;
  const char* text;
};

void ExpectTexts(const TestMachine& m, std::initializer_list<Expect> texts) {
  for (const Expect& e : texts) {
    const std::string want = e.text;
    // The expected text sets how many cells are read, so blanks at its end are checked too: "10.10
    // " covers eight cells, "  7" only three.
    EXPECT_EQ(m.Text(e.row, e.col, static_cast<int>(want.size())), want)
        << "row " << e.row << " column " << e.col;
  }
}

// Eight samples at seven to a page fill rows 8 to 14 and leave row 15 blank. Sample 4 shows 0.40 =
// |10.10 - 10.50|, reaching back over the skipped sample 3, and sample 6 shows 0.30 = |10.40 -
// 10.10| across the deleted sample 5, whose own 1.80 in the block gives way to DELETED.
TEST_F(DataTableTest, FirstPageShowsSevenSamplesWithSkipDeletedAndRanges) {
  Show(ReportBlock(), "");
  ExpectTexts(
      m, {
             {1, 35, "DATA TABLE"},
             {3, 1, "PDT: SHAFT"},
             {3, 31, "ID: SH-100"},
             {3, 51, "C/M: DIAMETER"},
             {5, 3, "NO.       DATE              COMMENT              VALUE      MOVING RANGE"},
             // The first valid sample has no moving range.
             {8, 3, "  1     06-01-1994    FIRST SHIFT                10.20               "},
             {9, 3, "  2     06-02-1994    NEW GAUGE                  10.50          "},
             {9, 66, " 0.30   "},
             // Skipped: no value, SKIP in the moving range column.
             {10, 3, "  3     06-03-1994    MACHINE DOWN                             SKIP"},
             {11, 52, "10.10   "},
             {11, 66, " 0.40   "},
             {12, 52, "11.90   "},
             {12, 66, "DELETED"},
             {13, 66, " 0.30"},
             {14, 3, "  7"},
             {15, 3, "   "},
             {23, 9, "F3 TO SEE REST OF SAMPLES"},
             {25, 9, "P  TO PRINT ON PAPER"},
             {25, 40, "F2 TO EXIT"},
         });
}

TEST_F(DataTableTest, F3CyclesThroughThePages) {
  struct Case {
    const char* keys;
    const char* first_row_number;
    const char* legend;
  };
  const Case cases[] = {
      {"F3", "  8", "ALL SAMPLES SHOWN            "},
      {"F3 F3", "  1", "F3 TO SEE REST OF SAMPLES"},
      // Other keys wait; the page stays.
      {"F3 \"x\" F4", "  8", "ALL SAMPLES SHOWN            "},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.Keys(std::string("\"1\" Enter ") + c.keys);
    t.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()), {}, true);
    EXPECT_EQ(t.Text(8, 3, 3), c.first_row_number) << c.keys;
    // Both legends are compared over 29 cells, so that a remainder of the longer "F3 TO SEE REST
    // OF SAMPLES" behind "ALL SAMPLES SHOWN" would fail here.
    EXPECT_EQ(t.Text(23, 9, 29), Pad(c.legend, 29)) << c.keys;
    if (std::string(c.first_row_number) == "  8") {
      EXPECT_EQ(t.Text(9, 3, 3), "   ");
    }
  }
}

// Seven samples fill one page exactly and must not open an empty second one. The data of row 8 is
// still in the block; the count ends the table.
TEST_F(DataTableTest, SevenSamplesAreAllShownAndF3StaysOnPageOne) {
  SharedBlock b = ReportBlock();
  b.retrieved_count = 7;
  Show(b, "F3");
  EXPECT_EQ(m.Text(8, 3, 3), "  1");
  EXPECT_EQ(m.Text(23, 9, 29), "ALL SAMPLES SHOWN            ");
}

TEST_F(DataTableTest, CodeLinesFollowTheirSamples) {
  // For characteristic 1 the first two characters of an area are the average code and the next two
  // the range code. A code that starts with a blank or a control character shows as two blanks, so
  // " X" loses its X. A sample with both codes blank gets no line.
  m.WriteFile(kCorrectivePath, CorrectiveFile({
                                   "",            // sample 1: none
                                   "A1R2",        // sample 2: both
                                   " XR3",        // sample 3: average starts blank
                                   "\x01\x02R4",  // sample 4: control character
                                   "A5  ",        // sample 5: range blank
                               }));
  Show(ReportBlock(), "");
  ExpectTexts(m, {
                     {8, 3, "  1"},
                     {9, 3, "  2"},
                     {10, 25, "COR. CODE: AVG: A1 RNG: R2"},
                     {11, 3, "  3"},
                     {12, 25, "COR. CODE: AVG:    RNG: R3"},
                     {13, 3, "  4"},
                     {14, 25, "COR. CODE: AVG:    RNG: R4"},
                     {15, 3, "  5"},
                     {16, 25, "COR. CODE: AVG: A5 RNG:   "},
                     // Records beyond the end of the file have no codes.
                     {17, 3, "  6"},
                     {18, 3, "  7"},
                 });
  // Seven samples and four code lines take rows 8 to 18, so row 19 must stay empty.
  EXPECT_EQ(m.Text(19, 1, 80), std::string(80, ' '));
}

// The block's rows carry no sample numbers, so once a deleted sample is left out, row and record
// numbers part: row 5 is sample 6, dated 06-06-1994, and needs record 6 of the corrective file.
// The flags in the sample file bridge the gap, which is why that file is written too. The number
// column keeps counting rows.
TEST_F(DataTableTest, HiddenDeletedSamplesKeepTheirOwnCodes) {
  m.WriteFile(kSamplePath, ReferenceSampleFile());
  // Codes on sample 6 and sample 7; sample 5 is deleted and not handed over.
  m.WriteFile(kCorrectivePath, CorrectiveFile({"", "", "", "", "D5D5", "S6S6", "S7S7", ""}));
  Show(ReportBlock("F "), "");
  ExpectTexts(m, {
                     {11, 3, "  4"},
                     {11, 11, "06-04-1994"},
                     {12, 3, "  5"},
                     {12, 11, "06-06-1994"},
                     {13, 25, "COR. CODE: AVG: S6 RNG: S6"},
                     {14, 3, "  6"},
                     {14, 11, "06-07-1994"},
                     {15, 25, "COR. CODE: AVG: S7 RNG: S7"},
                     {16, 3, "  7"},
                     {16, 11, "06-08-1994"},
                 });
  EXPECT_EQ(m.Screen().find("D5"), std::string::npos) << "the deleted sample's codes stay out";
}

TEST_F(DataTableTest, AnyFlagButTOrSCountsAsDeletedWhenMatchingCodes) {
  // The data manager hides a sample whose flag is neither "T", "S" nor "F" as a deleted
  // one; its codes must stay out and the rows after it keep their own.
  for (const char flag : {'X', 'f', ' ', '\0'}) {
    TestMachine t;
    t.files().MakeDir("IRXDATA");
    t.files().MakeDir("IRXDATA\\A");
    std::string samples = ReferenceSampleFile();
    // The 100-byte header stands where a record 0 would, so sample 5 starts at byte 500 and its
    // flag is byte 550.
    samples[5 * 100 + 50] = flag;
    t.WriteFile(kSamplePath, samples);
    t.WriteFile(kCorrectivePath, CorrectiveFile({"", "", "", "", "D5D5", "S6S6", "S7S7", ""}));
    t.Keys("\"1\" Enter");
    // The block lacks sample 5 in the same way in all four runs; the flag in the sample file is
    // what differs between them.
    t.Run("IRX-REPA", EncodeSharedBlock(ReportBlock("F ")), {}, true);
    EXPECT_EQ(t.Text(13, 25, 26), "COR. CODE: AVG: S6 RNG: S6") << "flag " << int{flag};
    EXPECT_EQ(t.Text(15, 25, 26), "COR. CODE: AVG: S7 RNG: S7") << "flag " << int{flag};
    EXPECT_EQ(t.Screen().find("D5"), std::string::npos) << "flag " << int{flag};
  }
}

TEST_F(DataTableTest, HiddenDeletedRowsOfALongRangeEndWhereTheRetrievalEnds) {
  // A range of 120 samples: the data manager reads samples 1 to 100 only, so with sample 5
  // deleted it hands over 99 rows, and sample 6 is row 5.
  std::string samples(100, ' ');
  for (int k = 1; k <= 120; ++k) {
    std::string record(100, '\0');
    record[50] = k == 5 ? 'F' : 'T';
    samples += record;
  }
  m.WriteFile(kSamplePath, samples);
  m.WriteFile(kCorrectivePath, CorrectiveFile({"", "", "", "", "D5D5", "S6S6", "S7S7"}));
  SharedBlock b = ReportBlock("F ");
  // Over the whole range of 120 a count would find 119 samples not deleted, against 99 rows in the
  // block. Stopping at sample 100 gives 100 - 1 = 99, which agrees with retrieved_count, and rows
  // 5 and 6 get the codes of samples 6 and 7.
  b.range_to = 120;
  for (int row = 1; row <= 99; ++row) {
    b.sample_texts[row] = {"06-01-1994", "08:00", Pad("", 20)};
    b.sample_flags[row] = "T";
  }
  b.retrieved_count = 99;
  b.non_deleted_count = 99;
  Show(b, "");
  ExpectTexts(m, {
                     {12, 3, "  5"},
                     {13, 25, "COR. CODE: AVG: S6 RNG: S6"},
                     {14, 3, "  6"},
                     {15, 25, "COR. CODE: AVG: S7 RNG: S7"},
                 });
  EXPECT_EQ(m.Screen().find("D5"), std::string::npos);
}

// Characteristic 10 has characters 4 * 10 - 3 = 37 to 40, the end of the code area. The 36 fill
// characters cover the nine slots before it, so reading one slot too early would show x instead of
// C9 and R9.
TEST_F(DataTableTest, CharacteristicTenReadsTheLastSlot) {
  SharedBlock b = ReportBlock();
  b.characteristic_number = 10;
  b.characteristic_count = 10;
  m.WriteFile(kCorrectivePath, CorrectiveFile({std::string(36, 'x') + "C9R9"}));
  Show(b, "");
  EXPECT_EQ(m.Text(9, 25, 26), "COR. CODE: AVG: C9 RNG: R9");
}

TEST_F(DataTableTest, AShortLastRecordReadsAsBlankPadded) {
  // The file ends one byte into sample 2's range code: its missing half is a blank, not a NUL.
  m.WriteFile(kCorrectivePath, CorrectiveFile({""}) + "EA1R");
  // The file is 45 + 4 = 49 bytes long: record 2 is 41 bytes short and must still be used, not
  // dropped as missing.
  Show(ReportBlock(), "");
  EXPECT_EQ(m.Text(10, 25, 26), "COR. CODE: AVG: A1 RNG: R ");
}

TEST_F(DataTableTest, NoCodesWhenTheDisplayIsOffOrTheFileMissingOrEmpty) {
  struct Case {
    const char* flags;
    const char* file;  // nullptr: no file
  };
  const std::string coded = CorrectiveFile({"A1R1"});
  // "TN" turns the codes display off although sample 1 has codes. The other two cases have it on,
  // with no file and with an empty one.
  const Case cases[] = {{"TN", coded.c_str()}, {"T ", nullptr}, {"T ", ""}};
  for (const Case& c : cases) {
    TestMachine t;
    t.files().MakeDir("IRXDATA");
    t.files().MakeDir("IRXDATA\\A");
    if (c.file) t.WriteFile(kCorrectivePath, c.file);
    t.Keys("\"1\" Enter");
    t.Run("IRX-REPA", EncodeSharedBlock(ReportBlock(c.flags)), {}, true);
    EXPECT_EQ(t.Text(9, 3, 3), "  2") << "no code line after sample 1";
    // The report program only reads: a missing file is not made.
    EXPECT_EQ(t.Exists(kCorrectivePath), c.file != nullptr);
  }
}

TEST_F(DataTableTest, PrintoutLines) {
  Print(ReportBlock());
  const std::string bytes = PrintedBytes(m.printer());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], '\x12');
  EXPECT_EQ(bytes.back(), '\x0c');
  EXPECT_EQ(m.printer().jobs().size(), 1u);
  const std::vector<std::string> lines = PrintedLines();
  // The paper has all eight samples in one run, without the screen's pages of seven. The control
  // byte 0x12 at the start is not counted in the 34 blanks that centre the heading.
  const std::vector<std::string> want = {
      "\x12" + std::string(34, ' ') + "ACME PLANT",
      "",
      "",
      "",
      std::string(34, ' ') + "DATA TABLE" + std::string(16, ' ') + "DATE: 06-15-1994",
      "",
      "",
      "    PRODUCT : SHAFT" + std::string(30, ' ') + "SPECIFIED VALUE: 10.25   ",
      "    ID: SH-100" + std::string(35, ' ') + "TOLERANCE +:  1.00   ",
      "    CHAR.MEASURED: DIAMETER       ",
      std::string(49, ' ') + "UNITS OF MEAS.: MM        ",
      "    SAMPLES: NO.     1  TO NO.     8",
      "    OPERATOR  : JONES     ",
      "    MACHINE   : LATHE 4   ",
      std::string(49, ' ') + "06-01-1994 TO 06-08-1994",
      "",
      std::string(80, '-'),
      "NO. DAY/TIME              COMMENT                   VALUE         MOVING RANGE",
      "",
      std::string(80, '-'),
      "  1 06-01-1994/08:15      FIRST SHIFT              10.20   ",
      "  2 06-02-1994/09:30      NEW GAUGE                10.50              0.30   ",
      "  3 06-03-1994/10:45      MACHINE DOWN                               SKIP",
      "  4 06-04-1994/11:00                               10.10              0.40   ",
      "  5 06-05-1994/12:10      DROPPED PART             11.90             DELETED",
      "  6 06-06-1994/13:20                               10.40              0.30   ",
      "  7 06-07-1994/14:25      TOOL CHANGE              10.00              0.40   ",
      "  8 06-08-1994/15:40                               10.30              0.30   ",
      "\x0c",
  };
  ASSERT_EQ(lines.size(), want.size()) << bytes;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i + 1;
}

TEST_F(DataTableTest, PrintoutPdfShowsTheSameLines) {
  m.WriteFile(kCorrectivePath, CorrectiveFile({"", "A1R2"}));
  Print(ReportBlock());
  const std::string bytes = PrintedBytes(m.printer());
  const std::string dir = MakeScratchDir();
  // The temporary stream is destroyed at the end of this statement, so the settings are written
  // out before HostPrinter is given their path.
  std::ofstream(dir + "/PRINTER") << "FOLDER=" << dir << "/PRINTS\n";
  HostPrinter host(dir + "/PRINTER", PrintRenderer(), /*wait=*/true);
  host.Write(bytes);
  host.EndJob();
  EXPECT_EQ(ReadHostFile(host.last_job()), bytes);

  std::string want;
  // Builds the text expected from the PDF: the leading 0x12 and the blanks at line ends go, and an
  // all-blank line, where find_last_not_of gives npos, becomes empty. The form feed survives the
  // trimming and ends the page.
  for (std::string line : PrintedLines()) {
    if (!line.empty() && line[0] == '\x12') line.erase(0, 1);
    const size_t end = line.find_last_not_of(' ');
    line = end == std::string::npos ? "" : line.substr(0, end + 1);
    want += line == "\x0c" ? "\f\n" : line + "\n";
  }
  EXPECT_EQ(PdfText(dir + "/PRINTS/PRINT-0001.PDF"), want);
  std::filesystem::remove_all(dir);
}

TEST_F(DataTableTest, PrintoutCodeLinesAndUnsetValues) {
  m.WriteFile(kCorrectivePath, CorrectiveFile({"", "A1R2"}));
  SharedBlock b = ReportBlock();
  b.specified_value = kNotSpecified;
  b.product_user_field2 = Pad("", 10);
  Print(b);
  const std::vector<std::string> lines = PrintedLines();
  EXPECT_EQ(lines[7], "    PRODUCT : SHAFT           ") << "nothing in column 50";
  EXPECT_EQ(lines[13], std::string(49, ' ') + "06-01-1994 TO 06-08-1994")
      << "a blank label has no line";
  // The blank user field drops one heading line, so sample 2 is at index 20 instead of 21 as in
  // PrintoutLines, and its code line follows at 21.
  EXPECT_EQ(lines[20],
            "  2 06-02-1994/09:30      NEW GAUGE                10.50              0.30   ");
  EXPECT_EQ(lines[21], std::string(26, ' ') + "Corrective Action Code: AVG: A1 RNG: R2");
}

TEST_F(DataTableTest, HeadingIsCentredHalvesToEven) {
  struct Case {
    size_t length;
    size_t blanks;
  };
  // The blanks are (78 - length) / 2, halves rounded to even and nothing below 0. Length 11 gives
  // 33.5 and so 34, length 13 gives 32.5 and so 32, and 77 gives 0.5 and so 0. For 90 the result
  // is negative, and the heading is printed whole from the first column.
  const Case cases[] = {{10, 34}, {11, 34}, {13, 32}, {77, 0}, {78, 0}, {90, 0}, {0, 39}};
  for (const Case& c : cases) {
    TestMachine t;
    SharedBlock b = ReportBlock();
    b.report_heading = std::string(c.length, 'H');
    t.Keys("\"1\" Enter P F2 F2");
    t.StopAt("IRX-MAN");
    t.Run("IRX-REPA", EncodeSharedBlock(b));
    const std::string bytes = PrintedBytes(t.printer());
    EXPECT_EQ(bytes.substr(0, 1 + c.blanks + c.length + 2),
              "\x12" + std::string(c.blanks, ' ') + b.report_heading + "\r\n")
        << "heading of " << c.length;
  }
}

TEST_F(DataTableTest, OffLinePrinterPromptsAndF10Retries) {
  struct Case {
    int code;
    const char* prompt;
  };
  const Case cases[] = {
      {24, "DEVICE ERROR, CORRECT AND PRESS <F10>  or <F2> MENU"},
      {27, "OUT OF PAPER, CORRECT AND PRESS <F10>  or <F2> MENU"},
  };
  TestMachine clean;
  clean.Keys("\"1\" Enter P F2 F2");
  clean.StopAt("IRX-MAN");
  clean.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()));
  const std::string fault_free = PrintedBytes(clean.printer());

  for (const Case& c : cases) {
    TestMachine at_prompt;
    at_prompt.printer().Fail(c.code, -1);
    // Other keys leave the prompt standing.
    at_prompt.Keys("\"1\" Enter P Enter F3 \"x\"");
    at_prompt.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()), {}, true);
    EXPECT_EQ(at_prompt.Text(25, 1, static_cast<int>(std::string(c.prompt).size())), c.prompt);

    // Back on line after three tries: F10 each time, and the printout is whole, once.
    TestMachine t;
    t.printer().Fail(c.code, 3);
    // P and the first two F10 use up the three failures and the third F10 gets through; the two F2
    // then leave the table and the menu.
    t.Keys("\"1\" Enter P F10 F10 F10 F2 F2");
    t.StopAt("IRX-MAN");
    t.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()));
    EXPECT_EQ(t.printer().failures(), 3);
    // Equal bytes mean that the failed tries neither lost a line nor sent one twice.
    EXPECT_EQ(PrintedBytes(t.printer()), fault_free);
    ASSERT_EQ(t.starts().size(), 1u);
  }
}

TEST_F(DataTableTest, F2AtThePrinterPromptReturnsToTheMenu) {
  // The printer stays off line after the heading went out.
  m.printer().Fail(dos::kDeviceTimeout, -1);
  m.Keys("\"1\" Enter P F2");
  m.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()), {}, true);
  EXPECT_EQ(m.Text(1, 13, 16), "REPORT SELECTION");
  EXPECT_EQ(m.Text(25, 1, 2), "\xC8\xCD") << "the prompt is gone with the redrawn frame";
  EXPECT_TRUE(PrintedBytes(m.printer()).empty());

  // From the menu the program can be left as usual.
  TestMachine t;
  t.printer().Fail(dos::kDeviceTimeout, -1);
  // The first F2 answers the prompt and lands in the menu, past the table; the second leaves the
  // menu.
  t.Keys("\"1\" Enter P F2 F2");
  t.StopAt("IRX-MAN");
  t.Run("IRX-REPA", EncodeSharedBlock(ReportBlock()));
  ASSERT_EQ(t.starts().size(), 1u);
  EXPECT_EQ(t.starts()[0].name, "IRX-MAN");
}

}  // namespace
}  // namespace spc::test
