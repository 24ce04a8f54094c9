// The gage-study stand-ins: results file or typed values in, CALXFER started with the transfer
// block, and the return from CALXFER.
#include "gage/gage_study.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "store/coding.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::Ending;
using test::TestMachine;

const char* const kTwelveLines =
    "C:\\CAL\\\r\n"
    "ab\r\n"
    "M\r\n"
    "N\r\n"
    "\r\n"
    "wxyzQ\r\n"
    "AVERAGE RANGE .0021\r\n"
    "REPEATABILITY .0062\r\n"
    "REPRODUCIBILITY .0011\r\n"
    "R&R .0063\r\n"
    "% OF TOLERANCE 12.6\r\n"
    "06-15-1994\r\n";

// The block of kTwelveLines for a program of the given study type, as it travels.
TransferBlock TwelveLinesBlock(int16_t study_type) {
  TransferBlock b;
  b.default_directory = "C:\\CAL\\";
  b.unused1 = {'a', 'b', '\0', '\0'};
  b.colour_set = "M";
  b.first_transfer = "N";
  b.study_type = study_type;
  b.unused2 = {'w', 'x', 'y', 'z'};
  // Results A to E are compared at their full width because a decoded block holds them so. Result
  // F needs no fitting: the date's ten characters fill its field.
  b.result_a = FitText("AVERAGE RANGE .0021", kResultTextWidth);
  b.result_b = FitText("REPEATABILITY .0062", kResultTextWidth);
  b.result_c = FitText("REPRODUCIBILITY .0011", kResultTextWidth);
  b.result_d = FitText("R&R .0063", kResultTextWidth);
  b.result_e = FitText("% OF TOLERANCE 12.6", kResultTextWidth);
  b.result_f = "06-15-1994";
  return b;
}

// Decodes the block a started program was given. A start without a block is decoded as an empty
// string, so the failure shows with the decoder's own reason. ASSERT cannot be used in a function
// that returns a value, hence the default block, which lets the caller's comparison go on.
TransferBlock Handed(const test::StartRecord& start) {
  std::string error;
  auto b = DecodeTransferBlock(start.block.value_or(""), error);
  EXPECT_TRUE(b) << error;
  return b.value_or(TransferBlock{});
}

// Each study program with the study type it puts in the block when the results file names none.
// CALXFER gets this number, so a change here means a change of the format that travels.
const std::pair<const char*, int16_t> kStudies[] = {
    {"GR-QUICK", 1}, {"GR-FULL", 2}, {"GR-BIAS", 3}, {"GR-SLOPE", 4}};

TEST(GageStudy, AResultsFileStartsCalXferAtOnce) {
  for (auto [program, type] : kStudies) {
    // A new machine for each program, so that starts() holds only what this one started.
    TestMachine m;
    m.StopAt("CALXFER");
    m.WriteFile("RESULTS.TXT", kTwelveLines);
    // No keys are queued: with a usable file named on the command line, the program reaches
    // CALXFER without waiting for anyone. StopAt ends the run at that start, so CALXFER itself
    // does not run.
    EXPECT_EQ(m.Run(program, std::nullopt, {"RESULTS.TXT"}).ending, Ending::kStopped);
    // An ASSERT, because the lines below index the first start and must not run on an empty list.
    ASSERT_EQ(m.starts().size(), 1u) << program;
    EXPECT_EQ(m.starts()[0].name, "CALXFER");
    EXPECT_EQ(Handed(m.starts()[0]), TwelveLinesBlock(type)) << program;
  }
}

TEST(GageStudy, AResultsFileMayBeNamedByItsHostPath) {
  TestMachine m;
  m.StopAt("CALXFER");
  m.WriteFile("RESULTS.TXT", kTwelveLines);
  // The argument is the file's full path on the host instead of its DOS name; the block must come
  // out the same, with type 3 for GR-BIAS.
  m.Run("GR-BIAS", std::nullopt, {m.HostPath("RESULTS.TXT")});
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(Handed(m.starts()[0]), TwelveLinesBlock(study::kGageAccuracy));
}

TEST(GageStudy, ParsesTheResultsFile) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    int16_t study_type;  // when ok
    const char* reason;  // when not
  };
  const Case cases[] = {
      {"empty study type line: the program's own", "D\n\nC\nN\n\n", true, 2, ""},
      {"a study type of the file's own", "D\n\nC\nN\n4\n", true, 4, ""},
      {"any whole number", "D\n\nC\nN\n-7", true, -7, ""},
      {"a study type that is no number", "D\n\nC\nN\nx\n", false, 0, "is not a whole number"},
      {"a study type beyond 16 bits", "D\n\nC\nN\n40000\n", false, 0, "is not a whole number"},
      {"a study type with more after it", "D\n\nC\nN\n3 \n", false, 0, "is not a whole number"},
      {"thirteen lines",
       [] {
         // The fifth of these lines is no number either, yet the expected reason is the line
         // count: a file with too many lines is reported as that, not by its study type. The case
         // after this one has 14 line ends and is still taken, because empty lines at the end do
         // not count.
         std::string s;
         for (int i = 0; i < 13; ++i) s += "x\n";
         return s;
       }(),
       false, 0, "it has 13 lines"},
      {"twelve lines and empty ones after them", std::string("D\n\nC\nN\n") + std::string(10, '\n'),
       true, 2, ""},
      {"a UTF-8 byte order mark before the first line",
       "\xEF\xBB\xBF"
       "D\n\nC\nN\n",
       true, 2, ""},
      {"a study type line in UTF-8 that is no number", "D\n\nC\nN\n\xC2\xB5\n", false, 0,
       "line 5, the study type \"\xE6\", is not a whole number"},
  };
  for (const Case& c : cases) {
    TransferBlock b;
    std::string error;
    EXPECT_EQ(ParseGageStudyInput(c.text, 2, b, error), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(b.study_type, c.study_type) << c.what;
      EXPECT_EQ(b.default_directory, "D") << c.what;
      EXPECT_EQ(b.result_f, "") << c.what;  // missing lines are empty
    } else {
      // Only a part of the message is looked for, so a case may give just the words that matter to
      // it.
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
  }
}

// The file is UTF-8: characters code page 437 has become its bytes, and a value is counted in
// those characters. A character it lacks, bytes that are not UTF-8, and a value longer than
// its field are refused with the line's number.
TEST(GageStudy, ResultsFileTextIsUtf8TakenAsCodePage437) {
  struct Case {
    const char* what;
    std::string line7;     // result text A
    std::string line12;    // result text F
    const char* result_a;  // when taken, cut to nothing
    const char* reason;    // when refused
  };
  // 90 bytes but 45 characters, exactly the width of a result text. A limit counted in bytes would
  // refuse it.
  const std::string forty_five_mu = [] {
    std::string s;
    for (int i = 0; i < 45; ++i) s += "\xC2\xB5";
    return s;
  }();
  const Case cases[] = {
      {"ASCII as it stands", "R&R .0063", "06-15-1994", "R&R .0063", nullptr},
      {"plus-minus and micro", "R&R \xC2\xB1 .5 \xC2\xB5m", "", "R&R \xF1 .5 \xE6m", nullptr},
      {"box and block characters", "\xE2\x95\x90\xE2\x96\x88", "", "\xCD\xDB", nullptr},
      {"45 characters of two bytes each", forty_five_mu, "", nullptr, nullptr},
      {"a character code page 437 lacks", "\xC3\x98 5", "", nullptr,
       "line 7 holds the character U+00D8, which code page 437 does not have"},
      {"bytes that are not UTF-8", "\xE6m", "", nullptr, "line 7 is not UTF-8 text"},
      {"a cut UTF-8 character", "ab\xE2\x95", "", nullptr, "line 7 is not UTF-8 text"},
      {"46 characters", std::string(46, 'A'), "", nullptr,
       "line 7 is 46 characters long; its value has at most 45"},
      {"result text F of 11 characters", "", "06-15-19941", nullptr,
       "line 12 is 11 characters long; its value has at most 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = "D\n\nC\nN\n\n\n" + c.line7 + "\n\n\n\n\n" + c.line12 + "\n";
    TransferBlock b;
    std::string error;
    const bool ok = ParseGageStudyInput(text, 1, b, error);
    EXPECT_EQ(ok, c.reason == nullptr) << error;
    // A case has a reason, an expected text, or neither; the last is the case of 45 micro signs,
    // whose expected bytes are built below.
    if (c.reason) {
      EXPECT_EQ(error, c.reason);
    } else if (c.result_a) {
      // Both sides are brought to the same width, so the check holds whether or not the parser has
      // filled the text up with spaces.
      EXPECT_EQ(FitText(b.result_a, kResultTextWidth), FitText(c.result_a, kResultTextWidth));
    } else {
      EXPECT_EQ(FitText(b.result_a, kResultTextWidth), std::string(45, '\xE6'));
    }
  }
  // The texts of the block's header take 255 characters.
  for (int line : {1, 3, 4}) {
    SCOPED_TRACE(line);
    std::string lines[4] = {"D", "", "C", "N"};
    TransferBlock b;
    std::string error;
    lines[line - 1] = std::string(255, 'X');
    EXPECT_TRUE(
        ParseGageStudyInput(lines[0] + "\n\n" + lines[2] + "\n" + lines[3] + "\n", 1, b, error));
    // One character more than the 255 accepted just above, so the limit is pinned from both sides.
    lines[line - 1] = std::string(256, 'X');
    EXPECT_FALSE(
        ParseGageStudyInput(lines[0] + "\n\n" + lines[2] + "\n" + lines[3] + "\n", 1, b, error));
    EXPECT_EQ(error, "line " + std::to_string(line) +
                         " is 256 characters long; its value has at most 255");
  }
}

TEST(GageStudy, AResultsFileItCannotUseLeavesForThePackageMenu) {
  struct Case {
    const char* path;
    const char* file;  // nullptr: no file
    const char* headline;
    const char* reason;
  };
  // A missing file and a missing directory are told apart by DOS error 53 and 76. The third file
  // can be read but not used, which changes the headline as well as the reason.
  const Case cases[] = {
      {"RESULTS.TXT", nullptr, "The results file RESULTS.TXT cannot be read:",
       "RESULTS.TXT does not exist (DOS error 53)."},
      {"NO\\RESULTS.TXT", nullptr, "The results file NO\\RESULTS.TXT cannot be read:",
       "the directory of NO\\RESULTS.TXT does not exist (DOS error 76)."},
      {"RESULTS.TXT", "D\n\nC\nN\nfive\n", "The results file RESULTS.TXT cannot be used:",
       "line 5, the study type \"five\", is not a whole number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    TestMachine m;
    m.StopAt("PK-MAN");
    if (c.file) m.WriteFile(c.path, c.file);
    // One key takes the message off the screen; only then does the program start PK-MAN, where the
    // run stops.
    m.Keys("x");
    m.Run("GR-QUICK", std::nullopt, {c.path});
    // The headline stands on row 4 and the reason on row 5, both from column 3. Just as many
    // characters are read as the expected text has, so whatever follows on the row is not
    // compared.
    EXPECT_EQ(m.Text(4, 3, std::string(c.headline).size()), c.headline);
    EXPECT_EQ(m.Text(5, 3, std::string(c.reason).size()), c.reason);
    ASSERT_EQ(m.starts().size(), 1u);
    EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  }
}

// A file of gigabytes is no results file: it is refused on the screen before it is read.
TEST(GageStudy, AResultsFileTooLargeToBeOneIsRefusedUnread) {
  // The size must be checked on both ways to the file, by its DOS name and by its host path.
  for (bool host_path : {false, true}) {
    SCOPED_TRACE(host_path);
    TestMachine m;
    m.StopAt("PK-MAN");
    m.WriteFile("BIG.TXT", "");
    // Truncate sets the length without writing the data, so the test stays quick. The shift is
    // done in int64_t because 3 << 30 is 3221225472, beyond the 2147483647 of a 32-bit int; the
    // same number must appear unharmed in the message.
    ASSERT_EQ(::truncate(m.HostPath("BIG.TXT").c_str(), int64_t{3} << 30), 0);
    m.Keys("x");
    const std::string name = host_path ? m.HostPath("BIG.TXT") : "BIG.TXT";
    m.Run("GR-QUICK", std::nullopt, {name});
    const std::string headline = "The results file " + name + " cannot be used:";
    EXPECT_EQ(m.Text(4, 3, headline.size()), headline);
    const std::string reason = "it is 3221225472 bytes long; a results file has at most 65536.";
    EXPECT_EQ(m.Text(5, 3, reason.size()), reason);
    ASSERT_EQ(m.starts().size(), 1u);
    EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  }
}

// Without CALXFER the stand-in says so on its screen and a key leads to the package menu.
TEST(GageStudy, WithoutCalXferItSaysSoAndLeavesForThePackageMenu) {
  TestMachine m;
  m.StopAt("PK-MAN");
  m.Uninstall("CALXFER");
  m.WriteFile("RESULTS.TXT", kTwelveLines);
  m.Keys("x");
  m.Run("GR-BIAS", std::nullopt, {"RESULTS.TXT"});
  // The third argument is the length of the expected text, here 26. When a message changes, its
  // length here has to change with it, or the comparison fails.
  EXPECT_EQ(m.Text(4, 3, 26), "PROGRAM CALXFER NOT FOUND.");
  EXPECT_EQ(m.Text(5, 3, 33), "The results were not transferred.");
  EXPECT_EQ(m.Text(22, 3, 34), "A key leaves for the package menu.");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  // The package menu is started without a block; the results that could not be handed over are not
  // passed on to it.
  EXPECT_FALSE(m.starts()[0].block);
}

TEST(GageStudy, TypedValuesStartCalXfer) {
  TestMachine m;
  m.StopAt("CALXFER");
  // The directory field starts as C:\ and typing from its start overwrites it; Ctrl+Left goes
  // back a field.
  m.Keys(R"("C:\\CAL" Enter "m" Enter Enter "a text" Enter "b text" Ctrl+Left "X" F1)");
  // Started without a file and without a block, the program shows its typing screen. The keys fill
  // the directory, type m as colour set, leave the first transfer as it stands, type two result
  // texts, go back to the first and overwrite its first character.
  m.Run("GR-SLOPE");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "CALXFER");
  const TransferBlock b = Handed(m.starts()[0]);
  EXPECT_EQ(b.default_directory, "C:\\CAL");
  // Typed letters become capitals: m arrives as M, and the result texts below likewise.
  EXPECT_EQ(b.colour_set, "M");
  EXPECT_EQ(b.first_transfer, "N");
  EXPECT_EQ(b.study_type, study::kGageLinearity);
  // "a text" was typed first; the X typed after Ctrl+Left replaced its A, because typing
  // overwrites and does not insert.
  EXPECT_EQ(b.result_a, FitText("X TEXT", kResultTextWidth));
  EXPECT_EQ(b.result_b, FitText("B TEXT", kResultTextWidth));
  EXPECT_EQ(b.result_f, FitText("", kShortResultTextWidth));
  // No typed value reaches the unused bytes, so they stay at their default.
  EXPECT_EQ(b.unused1, UnusedBytes{});
}

TEST(GageStudy, F2OnTheTypingScreenLeavesForThePackageMenu) {
  TestMachine m;
  m.StopAt("PK-MAN");
  // One field is passed before F2, so leaving is tried from inside the form and not just from its
  // first field.
  m.Keys("Enter F2");
  m.Run("GR-FULL");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  EXPECT_FALSE(m.starts()[0].block);
}

TEST(GageStudy, StartedByCalXferItShowsTheReturnAndLeavesAfresh) {
  for (auto [program, type] : kStudies) {
    TestMachine m;
    m.StopAt("PK-MAN");
    m.Keys("x");
    // The block as the second argument is what marks a start by CALXFER; the other tests pass
    // nullopt there. The program then shows the return instead of reading a file or asking for
    // values.
    m.Run(program, EncodeTransferBlock(TwelveLinesBlock(type)));
    EXPECT_EQ(m.Text(4, 3, 46), "Returned from CALXFER with the transfer block:") << program;
    ASSERT_EQ(m.starts().size(), 1u);
    EXPECT_EQ(m.starts()[0].name, "PK-MAN");
    EXPECT_FALSE(m.starts()[0].block);
  }
  TestMachine damaged;
  damaged.StopAt("PK-MAN");
  damaged.Keys("x");
  // A block of four bytes cannot be decoded. The program must still treat it as a return: it shows
  // the decoder's reason, waits for a key and leaves for the menu, and does not fall back to the
  // typing screen.
  damaged.Run("GR-QUICK", std::string("SPCT"));
  EXPECT_EQ(damaged.Text(5, 3, 49), "the transfer block does not begin with its header");
  EXPECT_EQ(damaged.starts().size(), 1u);
}

// A whole session: the study hands its results over, CALXFER writes them to gage 1 and
// returns, and the study leaves for the package menu.
TEST(GageStudy, RoundTripThroughCalXfer) {
  TestMachine m;
  m.StopAt("PK-MAN");
  // A gage file of a single record of 100 bytes, blank but for the 20 characters at offset 1. The
  // byte at offset 91 therefore starts as a space, and the Y found there at the end can only come
  // from the transfer.
  std::string gage(100, ' ');
  PutText(gage, 1, "MIC-1", 20);
  m.files().MakeDir("CAL");
  m.WriteFile("CAL\\CALGAGES", gage);
  m.WriteFile("RESULTS.TXT", kTwelveLines);
  // The study needs no key before its first start of CALXFER, so F1, 1 and Enter are for CALXFER.
  // The x is for the study's screen after the return.
  m.Keys("F1 \"1\" Enter x");
  m.Run("GR-FULL", std::nullopt, {"RESULTS.TXT"});
  // The program given to Run is not counted; starts() holds CALXFER, the study started again, and
  // the package menu, in this order.
  ASSERT_EQ(m.starts().size(), 3u);
  EXPECT_EQ(m.starts()[0].name, "CALXFER");
  EXPECT_EQ(m.starts()[1].name, "GR-FULL");
  // CALXFER hands back the block it was given, byte for byte.
  EXPECT_EQ(m.starts()[1].block, m.starts()[0].block);
  EXPECT_EQ(m.starts()[2].name, "PK-MAN");
  EXPECT_EQ(m.ReadFile("CAL\\CALGAGES")[91], 'Y');
  EXPECT_EQ(m.ReadFile("CAL\\CALX-1").substr(0, 15), "N3LONG METHOD  ");
}

}  // namespace
}  // namespace spc
