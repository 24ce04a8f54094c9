// CALXFER on the headless PC: its screens, the gage list, the transfer file's bytes and its
// error trap.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/coding.h"
#include "store/transfer_block.h"
#include "tests/support/test_machine.h"
#include "transfer/transfer_frame.h"

namespace spc {
namespace {

using test::Ending;
using test::RunResult;
using test::TestMachine;

const std::string kMainTitle = "Gage Capability Results Transfer to Calibration Data Base";
const std::string kListTitle = "Calibration Data Base - Gage File Retrieve";
const std::string kNoLibrary = "No calibration files in selected Directory. Try again.";
const std::string kEmptyGage = "Selected Gage File is Empty, Re-enter.";
const std::string kNoDirectory = "SUBDIRECTORY SPECIFIED DOES NOT EXIST";
const std::string kReturning = "RETURNING TO CAPABILITY PROGRAM......PLEASE WAIT";

// The defaults describe a first transfer that is allowed ("N") for a short method study. The
// results are left at their natural lengths; the encoding and Group fit them to their widths.
TransferBlock Block(const std::string& directory = "C:\\", const std::string& first = "N",
                    int16_t type = study::kShortMethod) {
  TransferBlock b;
  b.default_directory = directory;
  b.colour_set = "C";
  b.first_transfer = first;
  b.study_type = type;
  b.unused1 = {'\x01', '\x02', '\x03', '\x04'};
  b.result_a = "AVERAGE RANGE .0021";
  b.result_b = "REPEATABILITY .0062";
  b.result_c = "REPRODUCIBILITY .0011";
  b.result_d = "R&R .0063";
  b.result_e = "% OF TOLERANCE 12.6";
  b.result_f = "06-15-1994";
  return b;
}

// A gage record: bytes 41-90 and 92-99 hold values of their own, so a rewrite that touches
// more than the transfer flag shows.
std::string Gage(int n, char flag = ' ', char status = ' ') {
  // Layout of the 100 bytes: status at 0, id at 1 to 20, description at 21 to 40, transfer flag at
  // 91. The status 'D' makes the gage show as empty in the list.
  std::string rec(100, '\0');
  rec[0] = status;
  PutText(rec, 1, "GAGE-" + std::to_string(n), 20);
  PutText(rec, 21, "CALIPER " + std::to_string(n), 20);
  for (size_t i = 41; i < 91; ++i) rec[i] = static_cast<char>('a' + i % 26);
  rec[91] = flag;
  for (size_t i = 92; i < 100; ++i) rec[i] = static_cast<char>(0xF0 + i - 92);
  return rec;
}

// Gages are numbered from 1, so the default empty_gage of 0 matches none and every gage is in use.
std::string Library(int count, int empty_gage = 0) {
  std::string lib;
  for (int n = 1; n <= count; ++n) lib += Gage(n, ' ', n == empty_gage ? 'D' : ' ');
  return lib;
}

// The three records of a transfer, written out field by field.
std::string Group(const TransferBlock& b, const std::string& study_name) {
  // Each record is 110 bytes: 2 + 45 + 45 + 10 + 8 here, and 45 + 45 + 20 for the other two. A
  // group is therefore 330 bytes, the size the tests below look for after one transfer.
  std::string first = "N3" + FitText(study_name, 45) + FitText(b.result_a, 45) +
                      FitText(b.result_f, 10) + std::string(8, ' ');
  std::string second = FitText(b.result_b, 45) + FitText(b.result_c, 45) + std::string(20, ' ');
  std::string third = FitText(b.result_d, 45) + FitText(b.result_e, 45) + std::string(20, ' ');
  return first + second + third;
}

// Text typed character by character, in the key script's quotes.
std::string Typed(const std::string& text) {
  // Backslashes and quotes are escaped for the script, so C:\CAL is written as "C:\\CAL" and typed
  // as six characters.
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// Runs CALXFER up to its start of the study program, which is recorded but not run. With
// expect_exhausted the script ends early on purpose, and the screen that was waiting for a key can
// be examined. A machine may be used for several runs: its files, starts and stops add up.
RunResult RunXfer(TestMachine& m, const TransferBlock& b, const std::string& keys,
                  bool expect_exhausted = false) {
  m.StopAt(StudyProgramName(b.study_type));
  m.Keys(keys);
  return m.Run("CALXFER", EncodeTransferBlock(b), {}, expect_exhausted);
}

TEST(TransferFrame, DrawsBothKindsInTheirColours) {
  struct Case {
    int kind;
    const char* colour_set;
    uint8_t normal, frame, title;
  };
  // The monochrome set uses one attribute throughout, so only the colour cases can show normal,
  // frame and title colours being mixed up.
  const Case cases[] = {{kMainScreen, "C", 0x9F, 0x0A, 0x0F},
                        {kGageList, "C", 0x9F, 0x0A, 0x0F},
                        {kGageList, "M", 0x07, 0x07, 0x07}};
  for (const Case& c : cases) {
    test::TestPc t;
    DrawTransferFrame(t.pc(), TransferColoursFor(c.colour_set), c.kind, c.kind == 1 ? 1 : 10);
    const Page& p = t.display().active();
    auto text = [&](int row, int col, int len) { return t.Text(row, col, len); };
    auto attr = [&](int row, int col) { return p.at(row, col).attr; };
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " colour set " << c.colour_set);

    // Two corners and 78 horizontal bars fill the 80 columns. The codes are the double-line box
    // characters of the PC character set.
    EXPECT_EQ(text(1, 1, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(text(24, 1, 80), "\xC8" + std::string(78, '\xCD') + "\xBC");
    // These three rules join the sides and divide the frame into title, body (rows 4 to 15), entry
    // line (row 17) and key help (rows 19 to 23).
    for (int row : {3, 16, 18})
      EXPECT_EQ(text(row, 1, 80), "\xCC" + std::string(78, '\xCD') + "\xB9");
    for (int row : {2, 4, 10, 15, 17, 19, 23}) {
      EXPECT_EQ(text(row, 1, 1), "\xBA") << row;
      EXPECT_EQ(text(row, 80, 1), "\xBA") << row;
    }
    EXPECT_EQ(text(25, 1, 80), Blanks(80));
    EXPECT_EQ(attr(25, 1), c.frame);
    EXPECT_EQ(attr(1, 40), c.frame);
    EXPECT_EQ(attr(2, 2), c.frame);  // row 2 is blanked in the frame colours
    EXPECT_EQ(attr(17, 70), c.frame);
    EXPECT_EQ(attr(10, 40), c.normal);
    EXPECT_EQ(text(2, 2, 7), Blanks(7));
    EXPECT_EQ(text(23, 2, 12), "<Esc>  Exit ");
    EXPECT_EQ(attr(23, 2), c.normal);
    if (c.kind == kMainScreen) {
      // The title has 57 characters; the 58th column checks the blank written after it.
      EXPECT_EQ(text(2, 9, 58), kMainTitle + " ");
      EXPECT_EQ(text(19, 2, 19), "<F1> Continue      ");
      EXPECT_EQ(text(20, 2, 12), "<F2> Change ");
      // The main screen asks for no selection, so row 17 stays blank where the gage list has its
      // prompt.
      EXPECT_EQ(text(17, 2, 78), Blanks(78));
    } else {
      EXPECT_EQ(text(2, 9, 43), kListTitle + " ");
      EXPECT_EQ(text(19, 2, 18), "<F1> Continue List");
      EXPECT_EQ(text(20, 2, 24), "<F2> Go To Start of List");
      EXPECT_EQ(text(17, 2, 18), " Enter Selection: ");
      EXPECT_EQ(attr(17, 3), c.frame);
    }
    EXPECT_EQ(attr(2, 9), c.title);
    EXPECT_EQ(attr(19, 2), c.normal);
  }
}

TEST(CalXfer, MainScreenShowsTheDefaultDirectory) {
  TestMachine m;
  // With no keys at all, the run halts at the program's first wait, which leaves the main screen
  // as it was first drawn.
  RunXfer(m, Block("C:\\CAL"), "", /*expect_exhausted=*/true);
  EXPECT_EQ(m.Text(2, 9, 57), kMainTitle);
  // The prompt and its blank take 37 columns from column 2 on, so the directory begins at column
  // 39. The tests of the entry field below rely on that position.
  EXPECT_EQ(m.Text(4, 2, 44), "Default Data Drive and Subdirectory: C:\\CAL ");
  EXPECT_EQ(m.display().cursor_start(), 0);
  EXPECT_EQ(m.display().cursor_end(), 13);
}

TEST(CalXfer, EscStartsTheStudyProgramOfTheBlockWithoutATransfer) {
  // Types 0 and 9 have no study of their own and go back to GR-QUICK.
  const std::pair<int16_t, const char*> cases[] = {{1, "GR-QUICK"}, {2, "GR-FULL"},
                                                   {3, "GR-BIAS"},  {4, "GR-SLOPE"},
                                                   {0, "GR-QUICK"}, {9, "GR-QUICK"}};
  for (auto [type, program] : cases) {
    TestMachine m;
    m.WriteFile("CALGAGES", Library(3));
    const TransferBlock b = Block("C:\\", "N", type);
    m.Keys("F3 x Esc");  // other keys do nothing on the main screen
    m.StopAt(program);
    EXPECT_EQ(m.Run("CALXFER", EncodeTransferBlock(b)).ending, Ending::kStopped) << type;
    ASSERT_EQ(m.starts().size(), 1u) << type;
    EXPECT_EQ(m.starts()[0].name, program);
    // The block goes back byte for byte, its unused bytes included, so the study program gets the
    // same state it handed over.
    EXPECT_EQ(m.starts()[0].block, EncodeTransferBlock(b));
    EXPECT_EQ(m.Text(10, 16, kReturning.size()), kReturning);
    // Leaving without a transfer must neither enable a gage in the library nor create a transfer
    // file.
    EXPECT_EQ(m.ReadFile("CALGAGES"), Library(3));
    EXPECT_FALSE(m.Exists("CALX-1"));
  }
}

// A typed directory is used with or without its backslash; a bare drive gets one.
TEST(CalXfer, TypedDirectoryNamesTheFiles) {
  struct Case {
    const char* typed;
    const char* library;
    const char* transfer_file;
  };
  // Drive C: is the scratch directory here, so the first two cases find the library at its top.
  // The others show that a closing backslash and trailing blanks do not become part of the file
  // names.
  const Case cases[] = {
      {"C:", "CALGAGES", "CALX-2"},
      {"c:\\", "CALGAGES", "CALX-2"},
      {"C:\\CAL", "CAL\\CALGAGES", "CAL\\CALX-2"},
      {"C:\\CAL\\   ", "CAL\\CALGAGES", "CAL\\CALX-2"},
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.files().MakeDir("CAL");
    m.WriteFile(c.library, Library(3));
    // The field starts with the block's directory; typing from its start overwrites it.
    RunXfer(m, Block(""), "F2 " + Typed(c.typed) + " Enter \"2\" Enter");
    ASSERT_EQ(m.starts().size(), 1u) << c.typed;
    // 330 bytes are one group of three records, so exactly one transfer was written, and to the
    // directory typed.
    EXPECT_EQ(m.ReadFile(c.transfer_file).size(), 330u) << c.typed;
  }
}

TEST(CalXfer, AMissingDirectoryIsRefusedAndNotLeftBehind) {
  TestMachine m;
  // The directory is tested by an attempt to make it, as the faults set on kMakeDir in the next
  // test show. An attempt that succeeds means that the directory was missing, so it has to be
  // removed again.
  RunXfer(m, Block(""), "F2 " + Typed("C:\\NOPE") + " Enter", /*expect_exhausted=*/true);
  EXPECT_EQ(m.Text(25, 1, kNoDirectory.size()), kNoDirectory);
  EXPECT_FALSE(m.Exists("NOPE"));
  // The field is asked for again, starting from the block's directory.
  EXPECT_EQ(m.Text(4, 39, 3), "\xFE\xFE\xFE");

  TestMachine again;
  again.WriteFile("CALGAGES", Library(3));
  // The second directory is typed straight after the refusal: no key is needed to dismiss the
  // message.
  RunXfer(again, Block(""), "F2 " + Typed("C:\\NOPE") + " Enter \"C:\" Enter \"1\" Enter");
  EXPECT_EQ(again.starts().size(), 1u);
  EXPECT_EQ(again.ReadFile("CALX-1").size(), 330u);
}

TEST(CalXfer, DeviceErrorLineRetriesWithF10AndQuitsToDosWithEsc) {
  const std::string line = "DISK ERROR, <F10> CONTINUE, <esc> QUIT TO DOS";
  {
    TestMachine m;
    m.files().MakeDir("CAL");
    // CAL exists, but the attempt to make it fails with EACCES and not with the answer for an
    // existing directory, so it counts as a device error.
    m.faults().Fail(FaultyFs::Op::kMakeDir, "CAL", EACCES);
    RunXfer(m, Block(""), "F2 " + Typed("C:\\CAL") + " Enter", /*expect_exhausted=*/true);
    EXPECT_EQ(m.Text(25, 1, line.size() + 1), line + " ");
  }
  {
    // A missing parent directory is a disk error too.
    TestMachine m;
    RunXfer(m, Block(""), "F2 " + Typed("C:\\NO\\SUB") + " Enter", /*expect_exhausted=*/true);
    EXPECT_EQ(m.Text(25, 1, line.size()), line);
  }
  {
    TestMachine m;
    m.files().MakeDir("CAL");
    m.WriteFile("CAL\\CALGAGES", Library(3));
    m.faults().Fail(FaultyFs::Op::kMakeDir, "CAL", EACCES);
    // x and F2 are ignored while the line waits. F10 repeats the attempt, which now gets through,
    // and the list opens without a further F1.
    RunXfer(m, Block(""), "F2 " + Typed("C:\\CAL") + " Enter x F2 F10 \"3\" Enter");
    EXPECT_EQ(m.faults().hits(0), 1);
    ASSERT_EQ(m.starts().size(), 1u);
    EXPECT_EQ(m.ReadFile("CAL\\CALX-3").size(), 330u);
  }
  {
    TestMachine m;
    m.faults().Fail(FaultyFs::Op::kMakeDir, "CAL", EACCES);
    // Esc ends the whole chain, so the result is an end and not a stop at GR-QUICK.
    auto r = RunXfer(m, Block(""), "F2 " + Typed("C:\\CAL") + " Enter Esc");
    EXPECT_EQ(r.ending, Ending::kEnded);
    EXPECT_TRUE(m.starts().empty());  // to DOS, not to the study program
    // Rows 25 and 4 stand for the whole screen here: both held text before Esc, and both must be
    // blank for DOS.
    EXPECT_EQ(m.Row(25), Blanks(80));
    EXPECT_EQ(m.Row(4), Blanks(80));
  }
}

// After F10 the bottom row is blank again in the colours it had before the line was shown,
// not in the colours the line was written in.
TEST(CalXfer, F10GivesTheBottomRowItsColoursBack) {
  for (const char* colour_set : {"C", "M"}) {
    SCOPED_TRACE(colour_set);
    TestMachine m;
    m.WriteFile("CALGAGES", Library(3));
    // The fault hits the read of the library, so this also covers a retry that begins in the gage
    // list and not in the directory entry.
    m.faults().Fail(FaultyFs::Op::kRead, "CALGAGES", EIO);
    TransferBlock b = Block();
    b.colour_set = colour_set;
    RunXfer(m, b, "F1 F10", /*expect_exhausted=*/true);
    EXPECT_EQ(m.faults().hits(0), 1);
    EXPECT_EQ(m.Text(5, 10, 6), "GAGE-1");  // the read was retried
    // An attribute byte holds the background in its upper four bits and the foreground in the
    // lower four.
    const uint8_t frame =
        TransferColoursFor(colour_set).frame.bg << 4 | TransferColoursFor(colour_set).frame.fg;
    EXPECT_EQ(m.Row(25), Blanks(80));
    // Every column is checked because the line covers only part of the row; a restore of just that
    // part, or of just the rest, would show.
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(m.Attr(25, col), frame) << col;
  }
}

TEST(CalXfer, WithoutAGageLibraryItSaysSoAndGoesBack) {
  // A library of zero bytes is treated like a missing one: neither holds a gage to choose.
  for (bool empty_file : {false, true}) {
    TestMachine m;
    if (empty_file) m.WriteFile("CALGAGES", "");
    RunXfer(m, Block(), "F1", /*expect_exhausted=*/true);
    EXPECT_EQ(m.Text(25, 1, kNoLibrary.size()), kNoLibrary) << empty_file;
    // Looking for the library must not leave an empty one behind.
    EXPECT_EQ(m.Exists("CALGAGES"), empty_file);  // the test does not create it

    TestMachine back;
    if (empty_file) back.WriteFile("CALGAGES", "");
    // One key after the message leads back to the main screen, where the directory can be changed.
    RunXfer(back, Block(), "F1 x", /*expect_exhausted=*/true);
    EXPECT_EQ(back.Text(2, 9, 57), kMainTitle);
  }
}

// Rows 5 on show gages first..last; on a later page the rows below are blanked.
void ExpectPage(TestMachine& m, int first, int last) {
  // A page has ten lines, rows 5 to 14. Gages 21 to 23, for example, fill rows 5 to 7 and leave
  // rows 8 to 14 to the check for blanks at the end.
  int row = 5;
  for (int n = first; n <= last; ++n, ++row) {
    // The number is shown with a blank on each side, within a column 8 wide.
    const std::string number = " " + std::to_string(n) + " ";
    EXPECT_EQ(m.Text(row, 2, 8), FitText(number, 8)) << "row " << row;
    // The callers make gage 5 the empty one; it keeps its number, so the gages after it do not
    // move up.
    if (n == 5) {
      EXPECT_EQ(m.Text(row, 10, 44), "Empty" + Blanks(39)) << "row " << row;
    } else {
      EXPECT_EQ(m.Text(row, 10, 20), FitText("GAGE-" + std::to_string(n), 20)) << "row " << row;
      EXPECT_EQ(m.Text(row, 34, 20), FitText("CALIPER " + std::to_string(n), 20)) << "row " << row;
    }
  }
  for (; row <= 14; ++row) EXPECT_EQ(m.Text(row, 2, 75), Blanks(75)) << "row " << row;
}

TEST(CalXfer, GageListPagesOnAndBack) {
  struct Case {
    const char* keys;
    int first, last;
  };
  // 23 gages make pages of 10, 10 and 3. F1 on the last page wraps to the first, and F2 goes there
  // from any of the pages tried.
  const Case cases[] = {
      {"", 1, 10},         {"F1", 11, 20},          {"F1 F1", 21, 23},
      {"F1 F1 F1", 1, 10}, {"F1 F1 F1 F1", 11, 20}, {"F1 F2", 1, 10},
      {"F1 F1 F2", 1, 10},
  };
  for (const Case& c : cases) {
    TestMachine m;
    m.WriteFile("CALGAGES", Library(23, /*empty_gage=*/5));
    // The leading F1 leaves the main screen; the keys of the case then act on the list.
    RunXfer(m, Block(), std::string("F1 ") + c.keys, /*expect_exhausted=*/true);
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(m.Text(2, 9, 42), kListTitle);
    EXPECT_EQ(m.Text(4, 2, 6), "Item #");
    EXPECT_EQ(m.Text(4, 10, 7), "Gage Id");
    EXPECT_EQ(m.Text(4, 34, 11), "Description");
    ExpectPage(m, c.first, c.last);
  }
}

TEST(CalXfer, NumbersThatNameNoGageAskAgain) {
  struct Case {
    const char* typed;
    bool message;
  };
  // 24 lies just past the last of 23 gages, and 0.4 rounds to 0. Those entries are dropped without
  // a word, while 5 names a record that exists but is empty and gets the message.
  const Case cases[] = {{"0", false},   {"24", false}, {"", false}, {"-1", false},
                        {"0.4", false}, {"-", false},  {"5", true}};  // gage 5 is empty
  for (const Case& c : cases) {
    TestMachine m;
    m.WriteFile("CALGAGES", Library(23, /*empty_gage=*/5));
    RunXfer(m, Block(), "F1 " + Typed(c.typed) + " Enter", /*expect_exhausted=*/true);
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(m.Text(2, 9, 42), kListTitle);
    EXPECT_EQ(m.Text(17, 23, 3), "\xFE\xFE\xFE");  // asked again with an empty field
    // The message has its own place at row 21, within the frame, so the bottom row stays free.
    EXPECT_EQ(m.Text(21, 30, kEmptyGage.size()),
              c.message ? kEmptyGage : Blanks(static_cast<int>(kEmptyGage.size())));
    EXPECT_EQ(m.Row(25), Blanks(80));
    EXPECT_TRUE(m.starts().empty());
  }
}

TEST(CalXfer, ATypedNumberIsRoundedToAGage) {
  // Halves go to the even neighbour: 6.5 gives 6 but 7.5 gives 8. A leading plus sign is accepted,
  // and 2.2.2 still names gage 2.
  const std::pair<const char*, const char*> cases[] = {
      {"6.5", "CALX-6"}, {"7.5", "CALX-8"}, {"+9", "CALX-9"}, {"2.2.2", "CALX-2"}};
  for (auto [typed, file] : cases) {
    TestMachine m;
    m.WriteFile("CALGAGES", Library(23));
    RunXfer(m, Block(), "F1 " + Typed(typed) + " Enter");
    EXPECT_TRUE(m.Exists(file)) << typed;
  }
}

TEST(CalXfer, FirstTransferEnablesTheGageAndNextOnesAppend) {
  TestMachine m;
  const std::string library = Library(23);
  m.WriteFile("CALGAGES", library);
  const TransferBlock first = Block();
  RunXfer(m, first, "F1 \"7\" Enter");
  ASSERT_EQ(m.starts().size(), 1u);
  // The block returns as it came: first_transfer is still "N", although the transfer has now been
  // made.
  EXPECT_EQ(m.starts()[0].block, EncodeTransferBlock(first));
  EXPECT_EQ(m.Text(10, 16, kReturning.size()), kReturning);

  std::string enabled = library;
  // Record 7 starts at 6 * 100 = 600, so its flag is byte 691 of the library.
  enabled[6 * 100 + 91] = 'Y';  // only byte 91 of record 7 changes
  EXPECT_EQ(m.ReadFile("CALGAGES"), enabled);
  EXPECT_EQ(m.ReadFile("CALX-7"), Group(first, "SHORT METHOD"));

  // The gage is enabled by now, so "Y" in first_transfer no longer matters. The other study type
  // shows that one file can hold transfers of different studies, each under its own name.
  TransferBlock next = Block("C:\\", "Y", study::kGageLinearity);
  next.result_a = std::string(50, 'L');  // cut to its 45 bytes
  RunXfer(m, next, "F1 \"7\" Enter");
  EXPECT_EQ(m.ReadFile("CALGAGES"), enabled);
  // The second group follows the first at byte 330, and the first is unchanged.
  EXPECT_EQ(m.ReadFile("CALX-7"), Group(first, "SHORT METHOD") + Group(next, "GAGE LINEARITY"));
}

TEST(CalXfer, OnlyAnEnabledGageReceivesTransfers) {
  struct Case {
    const char* what;
    char gage_flag;
    const char* first_transfer;
    int records_present;
    int written_group;  // 0: nothing written
  };
  // The gage's flag decides first: 'Y' takes a transfer whatever the block says. A blank flag
  // takes one only if the block allows a first transfer with "N", and is then set to 'Y'. The case
  // with the flag 'N' writes nothing even though the block says "N".
  const Case cases[] = {
      {"first transfer allowed", ' ', "N", 0, 1},
      {"first transfer not allowed", ' ', "Y", 0, 0},
      {"not the first transfer", 'N', "N", 6, 0},
      {"enabled gage with two transfers", 'Y', "Y", 6, 3},
      {"enabled gage, first transfer", 'Y', "N", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    std::string library = Library(9);
    library.replace(6 * 100, 100, Gage(7, c.gage_flag));
    m.WriteFile("CALGAGES", library);
    // Six records of 110 bytes are two whole groups, so the length of the file gives no reason for
    // a refusal and the flags alone decide.
    const std::string present(static_cast<size_t>(c.records_present) * 110, 'p');
    if (c.records_present) m.WriteFile("CALX-7", present);
    const TransferBlock b = Block("C:\\", c.first_transfer, study::kLongMethod);
    // When nothing is written the main screen returns and Esc leaves.
    RunXfer(m, b, c.written_group ? "F1 \"7\" Enter" : "F1 \"7\" Enter Esc");
    ASSERT_EQ(m.starts().size(), 1u);
    if (c.written_group) {
      // For a gage that was enabled already this changes nothing; for the first case it is the one
      // change expected.
      library[6 * 100 + 91] = 'Y';
      EXPECT_EQ(m.ReadFile("CALX-7"), present + Group(b, "LONG METHOD"));
    } else {
      EXPECT_EQ(m.ReadFile("CALX-7"), present);
    }
    EXPECT_EQ(m.ReadFile("CALGAGES"), library);
  }
}

// A transfer file that does not hold whole groups of three records is left as it is: writing
// into it would overwrite a record or leave a gap, and shift every later group. A key then
// leads back to the main screen.
TEST(CalXfer, ATransferFileOfPartGroupsIsRefused) {
  struct Case {
    size_t length;
    bool written;
  };
  // Whole means a multiple of 330. 440 and 220 are whole records but not whole groups, 350 and 340
  // run past one group, and 290 and 50 end before the first is complete. An empty file is whole
  // and takes its first group at byte 0.
  const Case cases[] = {
      {0, true},    {330, true},
      {660, true},  {440, false},  // four records: the next group would overwrite record 4
      {220, false},                // two records: it would leave record 3 as zero bytes
      {350, false}, {340, false},
      {290, false}, {50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    TestMachine m;
    // Gage 7 takes transfers where the file is whole; elsewhere its first transfer would
    // enable it.
    std::string library = Library(9);
    if (c.written) library.replace(6 * 100, 100, Gage(7, 'Y'));
    m.WriteFile("CALGAGES", library);
    const std::string present(c.length, 'p');
    m.WriteFile("CALX-7", present);
    // With "N" and a blank flag, gage 7 would be enabled by this transfer. The unchanged library
    // in the refused cases thus shows that the length is checked before the flag is written.
    const TransferBlock b = Block("C:\\", "N");
    if (c.written) {
      RunXfer(m, b, "F1 \"7\" Enter");
      EXPECT_EQ(m.ReadFile("CALX-7"), present + Group(b, "SHORT METHOD"));
      continue;
    }
    RunXfer(m, b, "F1 \"7\" Enter", /*expect_exhausted=*/true);
    const std::string refusal = "CALX-7 does not hold whole transfers (" +
                                std::to_string(c.length) + " bytes). Nothing written.";
    EXPECT_EQ(m.Text(25, 1, refusal.size()), refusal);
    EXPECT_EQ(m.ReadFile("CALX-7"), present);
    EXPECT_EQ(m.ReadFile("CALGAGES"), library);  // not enabled either
    // A second run on the same machine meets the same file and is refused again; this time the
    // script holds the key that dismisses the message.
    RunXfer(m, b, "F1 \"7\" Enter x", /*expect_exhausted=*/true);
    EXPECT_EQ(m.Text(2, 9, 57), kMainTitle);
  }
}

TEST(CalXfer, NothingWrittenReturnsToTheMainScreen) {
  TestMachine m;
  m.WriteFile("CALGAGES", Library(9));
  // Two whole transfers are present, so this is not the gage's first one. Its flag is blank, so it
  // is not enabled either, and the program returns to the main screen without waiting for a key.
  m.WriteFile("CALX-7", std::string(660, 'p'));
  RunXfer(m, Block(), "F1 \"7\" Enter", /*expect_exhausted=*/true);
  EXPECT_EQ(m.Text(2, 9, 57), kMainTitle);
}

TEST(CalXfer, OtherFailuresEndWithTheSystemErrorMessage) {
  {
    TestMachine m;
    m.WriteFile("CALGAGES", Library(9));
    // A full disk is not a device error to retry: there is no F10 here, and it is reported as
    // error 61.
    m.faults().Fail(FaultyFs::Op::kWrite, "CALX-7", ENOSPC);
    RunXfer(m, Block(), "F1 \"7\" Enter", /*expect_exhausted=*/true);
    EXPECT_EQ(m.Row(25),
              FitText("SYSTEM ERROR #  61  AT LINE #  821 .  PRESS ANY KEY TO EXIT.", 80));
  }
  {
    TestMachine m;
    m.WriteFile("CALGAGES", Library(9));
    m.faults().Fail(FaultyFs::Op::kWrite, "CALX-7", ENOSPC);
    // Any key then ends the program. The study program is not started, unlike after a transfer or
    // Esc on the main screen.
    auto r = RunXfer(m, Block(), "F1 \"7\" Enter x");
    EXPECT_EQ(r.ending, Ending::kEnded);
    EXPECT_TRUE(m.starts().empty());
  }
  {
    TestMachine m;
    // Here the failure comes from the start itself: Esc hands over to GR-BIAS, which is not
    // installed, and the start fails with error 53, file not found.
    m.Uninstall("GR-BIAS");
    RunXfer(m, Block("C:\\", "N", study::kGageAccuracy), "Esc", /*expect_exhausted=*/true);
    EXPECT_EQ(m.Text(25, 1, 60), "SYSTEM ERROR #  53  AT LINE #  830 .  PRESS ANY KEY TO EXIT.");
  }
}

TEST(CalXfer, WithoutAReadableBlockItSaysWhyAndEnds) {
  // The second case keeps the 10-byte header and 30 bytes of the body, so the block is recognised
  // but ends too early.
  const std::pair<std::optional<std::string>, const char*> cases[] = {
      {std::nullopt, "no transfer block was handed over."},
      {EncodeTransferBlock(Block()).substr(0, 40), "the transfer block is truncated."},
  };
  for (const auto& [bytes, reason] : cases) {
    TestMachine m;
    // The reason stays on the screen until a key is pressed, so the first machine stops there and
    // the second supplies the key.
    m.Run("CALXFER", bytes, {}, /*expect_keys_exhausted=*/true);
    EXPECT_EQ(m.Text(11, 5, std::string(reason).size()), reason);
    TestMachine ended;
    ended.Keys("x");
    auto r = ended.Run("CALXFER", bytes);
    EXPECT_EQ(r.ending, Ending::kEnded);
    // Without a block there is no study type to tell which program to return to, so the chain
    // simply ends.
    EXPECT_TRUE(ended.starts().empty());
  }
}

}  // namespace
}  // namespace spc
