// GAGE-LIB on the headless PC: the directory it remembers, the gage list, changes, deletions
// and additions down to the bytes of CALGAGES, the transfers of CALX-n, damaged files and the
// error trap.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

#include "store/coding.h"
#include "store/gage_files.h"
#include "store/transfer_block.h"
#include "tests/support/test_machine.h"

namespace spc {
namespace {

using test::Ending;
using test::RunResult;
using test::TestMachine;

const std::string kTitle = "Calibration Data Base - Gage Library";
const std::string kNoDirectory = "SUBDIRECTORY SPECIFIED DOES NOT EXIST";

// A gage record whose bytes 41-90 and 92-99 hold values of their own, so a rewrite that
// touches more than its fields shows.
std::string Gage(int n, char flag = ' ', char status = ' ') {
  std::string rec(100, '\0');
  rec[0] = status;
  PutText(rec, 1, "GAGE-" + std::to_string(n), 20);
  PutText(rec, 21, "CALIPER " + std::to_string(n), 20);
  for (size_t i = 41; i < 91; ++i) rec[i] = static_cast<char>('a' + i % 26);
  rec[91] = flag;
  for (size_t i = 92; i < 100; ++i) rec[i] = static_cast<char>(0xF0 + i - 92);
  return rec;
}

std::string Library(int count, int empty_gage = 0) {
  std::string lib;
  for (int n = 1; n <= count; ++n)
    lib += Gage(n, n % 3 == 0 ? 'Y' : ' ', n == empty_gage ? 'D' : ' ');
  return lib;
}

std::string Blanks(size_t n) {
  return std::string(n, ' ');
}

// Text typed character by character, in the key script's quotes.
std::string Typed(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Runs GAGE-LIB on the keys; the run ends when the program waits for more keys, or at the
// package menu.
RunResult RunLib(TestMachine& m, const std::string& keys) {
  m.StopAt("PK-MAN");
  m.Keys(keys);
  return m.Run("GAGE-LIB", std::nullopt, {}, /*expect_keys_exhausted=*/true);
}

// The three records of a transfer as CALXFER writes them.
std::string Transfer(int16_t type, const std::string& a, const std::string& f,
                     const std::string& b = "B", const std::string& e = "E") {
  TransferBlock block;
  block.study_type = type;
  block.result_a = a;
  block.result_b = b;
  block.result_c = "C";
  block.result_d = "D";
  block.result_e = e;
  block.result_f = f;
  const auto recs = EncodeTransferGroup(block);
  return recs[0] + recs[1] + recs[2];
}

std::string Message(TestMachine& m) {
  return m.Row(25);
}

void ExpectTitle(TestMachine& m, const std::string& title) {
  EXPECT_EQ(m.Text(2, 9, title.size() + 1), title + " ");
}

TEST(GageLibrary, StartsOnTheDirectoryItRemembers) {
  struct Case {
    const char* what;
    std::optional<std::string> setting;
    std::string shown;
  };
  const Case cases[] = {
      {"nothing remembered", std::nullopt, "C:\\"},
      {"remembered", "C:\\CAL\r\n", "C:\\CAL"},
      {"without a line end", "C:\\CAL\\", "C:\\CAL\\"},
      {"an empty setting", "", "C:\\"},
      // Longer than the field: only a hand-edited setting, not to be cut to another name.
      {"too long", "C:\\" + std::string(45, 'X') + "\r\n", "C:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    if (c.setting) m.WriteFile("GAGE-LIB.CFG", *c.setting);
    RunLib(m, "");
    EXPECT_EQ(m.Text(2, 9, kTitle.size()), kTitle);
    EXPECT_EQ(m.Text(4, 2, 41), FitText("Default Data Drive and Subdirectory: " + c.shown, 41));
    EXPECT_EQ(m.Text(19, 2, 13), "<F1> Continue");
    EXPECT_EQ(m.Text(20, 2, 11), "<F2> Change");
    EXPECT_EQ(m.Text(23, 2, 11), "<Esc>  Exit");
  }
}

// A typed directory is tested as CALXFER tests it, used for the files, and remembered.
TEST(GageLibrary, ATypedDirectoryIsUsedAndRemembered) {
  struct Case {
    const char* typed;
    const char* remembered;
    const char* library;
  };
  const Case cases[] = {
      {"C:", "C:\\", "CALGAGES"},
      {"c:\\cal", "C:\\CAL", "CAL\\CALGAGES"},
      {"C:\\CAL\\   ", "C:\\CAL\\", "CAL\\CALGAGES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestMachine m;
    m.files().MakeDir("CAL");
    m.WriteFile(c.library, Library(3));
    m.WriteFile("GAGE-LIB.CFG", "\r\n");
    // The field starts with the directory shown; Home and Del empty it first.
    RunLib(m, "F2 Del Del Del " + Typed(c.typed) + " Enter");
    EXPECT_EQ(m.Text(5, 10, 6), "GAGE-1");
    EXPECT_EQ(m.ReadFile("GAGE-LIB.CFG"), std::string(c.remembered) + "\r\n");
    EXPECT_FALSE(m.Exists("GAGE-LIB.NEW"));

    TestMachine again;  // the next run starts there
    again.files().MakeDir("CAL");
    again.WriteFile(c.library, Library(3));
    again.WriteFile("GAGE-LIB.CFG", m.ReadFile("GAGE-LIB.CFG"));
    RunLib(again, "F1");
    EXPECT_EQ(again.Text(5, 10, 6), "GAGE-1");
  }
}

TEST(GageLibrary, AMissingDirectoryIsRefusedAndNotMade) {
  {
    TestMachine m;
    RunLib(m, "F2 " + Typed("C:\\NOPE") + " Enter");
    EXPECT_EQ(Message(m), FitText(kNoDirectory, 80));
    EXPECT_FALSE(m.Exists("NOPE"));
    EXPECT_FALSE(m.Exists("GAGE-LIB.CFG"));
    EXPECT_EQ(m.Text(4, 39, 8), "C:\\NOPE\xFE");  // asked again
  }
  {
    // A remembered directory that has gone is said on F1, and nothing is made.
    TestMachine m;
    m.WriteFile("GAGE-LIB.CFG", "C:\\GONE\r\n");
    RunLib(m, "F1");
    EXPECT_EQ(Message(m), FitText(kNoDirectory, 80));
    EXPECT_FALSE(m.Exists("GONE"));
    EXPECT_EQ(m.Text(2, 9, kTitle.size()), kTitle);
  }
  {
    // Esc in the field keeps the directory there was and remembers nothing new.
    TestMachine m;
    m.WriteFile("GAGE-LIB.CFG", "C:\\\r\n");
    RunLib(m, "F2 " + Typed("XYZ") + " Esc");
    EXPECT_EQ(m.Text(4, 39, 4), "C:\\ ");
    EXPECT_EQ(m.ReadFile("GAGE-LIB.CFG"), "C:\\\r\n");
  }
}

TEST(GageLibrary, EscLeavesForThePackageMenu) {
  TestMachine m;
  m.StopAt("PK-MAN");
  m.Keys("F1 Esc Esc");
  EXPECT_EQ(m.Run("GAGE-LIB").ending, Ending::kStopped);
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "PK-MAN");
  EXPECT_FALSE(m.starts()[0].block);

  for (bool key_after : {false, true}) {
    TestMachine without;
    without.Uninstall("PK-MAN");
    without.Keys(key_after ? "Esc x" : "Esc");
    const RunResult r = without.Run("GAGE-LIB", std::nullopt, {}, !key_after);
    if (key_after) {
      EXPECT_EQ(r.ending, Ending::kEnded);
    } else {
      EXPECT_EQ(without.Text(10, 16, 25), "PROGRAM PK-MAN NOT FOUND.");
    }
  }
}

TEST(PackageMenu, OptionSixStartsTheGageLibraryAfresh) {
  TestMachine m;
  m.StopAt("GAGE-LIB");
  m.Keys("6");
  m.Run("PK-MAN");
  ASSERT_EQ(m.starts().size(), 1u);
  EXPECT_EQ(m.starts()[0].name, "GAGE-LIB");
  EXPECT_FALSE(m.starts()[0].block);
  EXPECT_NE(m.Screen().find("6. CALIBRATION GAGE LIBRARY"), std::string::npos);
}

TEST(GageLibrary, TheColourSetOfSpDatDecides) {
  const std::pair<std::optional<std::string>, uint8_t> cases[] = {
      {std::nullopt, 0x9F},
      {"C:\\SPC\\\r\nC\r\nC\r\nHEADING\r\n", 0x9F},
      {"C:\\SPC\\\r\nH\r\nM\r\nHEADING\r\n", 0x07},
  };
  for (const auto& [sp_dat, normal] : cases) {
    TestMachine m;
    if (sp_dat) m.WriteFile("SP.DAT", *sp_dat);
    RunLib(m, "");
    EXPECT_EQ(m.Attr(4, 2), normal);
  }
}

// Rows 5 on show gages first..last and the rows below are blank.
void ExpectPage(TestMachine& m, int first, int last, int empty_gage) {
  int row = 5;
  for (int n = first; n <= last; ++n, ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(m.Text(row, 2, 8), FitText(" " + std::to_string(n) + " ", 8));
    if (n == empty_gage) {
      EXPECT_EQ(m.Text(row, 10, 47), "Empty" + Blanks(42));
    } else {
      EXPECT_EQ(m.Text(row, 10, 20), FitText("GAGE-" + std::to_string(n), 20));
      EXPECT_EQ(m.Text(row, 34, 20), FitText("CALIPER " + std::to_string(n), 20));
      EXPECT_EQ(m.Text(row, 56, 1), n % 3 == 0 ? "Y" : "N");
    }
  }
  for (; row <= 14; ++row) EXPECT_EQ(m.Text(row, 2, 75), Blanks(75)) << "row " << row;
}

TEST(GageLibrary, TheListPagesOnAndBackAsCalxfersDoes) {
  struct Case {
    const char* keys;
    int first, last;
  };
  const Case cases[] = {
      {"", 1, 10}, {"F1", 11, 20}, {"F1 F1", 21, 23}, {"F1 F1 F1", 1, 10}, {"F1 F1 F2", 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine m;
    m.WriteFile("CALGAGES", Library(23, /*empty_gage=*/5));
    RunLib(m, std::string("F1 ") + c.keys);
    EXPECT_EQ(m.Text(4, 2, 70), FitText("Item #  Gage Id                 Description           "
                                        "Takes Transfers",
                                        70));
    ExpectPage(m, c.first, c.last, 5);
    EXPECT_EQ(m.Text(15, 2, 30), FitText("23 gages in C:\\CALGAGES", 30));
    EXPECT_EQ(m.Text(17, 3, 16), "Enter Selection:");
  }
}

// Only "Y" takes transfers, as CALXFER reads byte 91; zero bytes of a text show as blanks.
TEST(GageLibrary, TheListShowsEachRecordAsCalxferReadsIt) {
  TestMachine m;
  std::string lib = Gage(1, 'y') + Gage(2, '\0') + Gage(3, 'N') + Gage(4, 'Y');
  lib.replace(101, 20, std::string("ZERO\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
  m.WriteFile("CALGAGES", lib);
  RunLib(m, "F1");
  EXPECT_EQ(m.Text(5, 56, 1), "N");
  EXPECT_EQ(m.Text(6, 10, 20), FitText("ZERO", 20));
  EXPECT_EQ(m.Text(6, 56, 1), "N");
  EXPECT_EQ(m.Text(7, 56, 1), "N");
  EXPECT_EQ(m.Text(8, 56, 1), "Y");
}

// An empty, missing or damaged library is said, and nothing is written into it.
TEST(GageLibrary, WhatTheLibraryHoldsIsSaid) {
  struct Case {
    const char* what;
    std::optional<size_t> length;  // bytes of Library(3); none: no file
    int row;
    std::string text;
  };
  const Case cases[] = {
      {"missing", std::nullopt, 5, "There is no gage library CALGAGES in C:\\."},
      {"empty", 0, 5, "The gage library CALGAGES holds no gages yet."},
      {"a part record", 250, 15,
       "CALGAGES is 250 bytes: 2 gages and 50 bytes over. Shown only, not changed."},
      {"a part record CALXFER counts", 260, 15,
       "CALGAGES is 260 bytes: 2 gages and 60 bytes over. Shown only, not changed."},
      {"no whole record", 50, 5, "CALGAGES holds no whole gage record."},
      {"whole", 300, 15, "3 gages in C:\\CALGAGES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    const std::string bytes = Library(3).substr(0, c.length.value_or(0));
    if (c.length) m.WriteFile("CALGAGES", bytes);
    RunLib(m, "F1");
    const int col = c.row == 15 ? 2 : 10;
    EXPECT_EQ(m.Text(c.row, col, c.text.size() + 1), c.text + " ");
    EXPECT_EQ(m.Exists("CALGAGES"), c.length.has_value());
    if (c.length) {
      EXPECT_EQ(m.ReadFile("CALGAGES"), bytes);
    }
  }
}

TEST(GageLibrary, ALibraryOfPartRecordsTakesNoChange) {
  const std::string bytes = Library(3).substr(0, 250);
  {
    TestMachine m;
    m.WriteFile("CALGAGES", bytes);
    RunLib(m, "F1 F3");
    EXPECT_EQ(Message(m),
              FitText("CALGAGES does not hold whole records: no gage is added to it.", 80));
  }
  {
    // Gage 2 is shown without fields; typing, F1 and F4 change nothing.
    TestMachine m;
    m.WriteFile("CALGAGES", bytes);
    RunLib(m, "F1 \"2\" Enter \"X\" F1 F4 \"Y\"");
    EXPECT_EQ(m.Text(6, 23, 7), "GAGE-2 ");
    const std::string note =
        "CALGAGES is 250 bytes, not whole records of 100: nothing is changed in it.";
    EXPECT_EQ(m.Text(12, 2, note.size()), note);
    EXPECT_EQ(m.ReadFile("CALGAGES"), bytes);
  }
}

TEST(GageLibrary, NumbersThatNameNoGageAskAgain) {
  struct Case {
    const char* typed;
    std::string message;
  };
  const Case cases[] = {
      {"", ""},
      {"0", "No gage 0: the library holds 9 gages."},
      {"10", "No gage 10: the library holds 9 gages."},
      {"-", "No gage -: the library holds 9 gages."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestMachine m;
    m.WriteFile("CALGAGES", Library(9));
    RunLib(m, "F1 " + Typed(c.typed) + " Enter");
    EXPECT_EQ(m.Text(2, 9, kTitle.size()), kTitle);
    EXPECT_EQ(m.Text(17, 23, 5), "\xFE\xFE\xFE\xFE\xFE");
    EXPECT_EQ(Message(m), FitText(c.message, 80));
  }
}

// The gage screen of gage 7 with its fields as the record holds them.
TEST(GageLibrary, AGageShowsItsFieldsAndItsTransferFile) {
  struct Case {
    const char* what;
    std::optional<size_t> transfer_bytes;
    std::string line;
  };
  const Case cases[] = {
      {"no file", std::nullopt, "none: there is no CALX-7"},
      {"empty file", 0, "CALX-7, empty: no transfers"},
      {"one transfer", 330, "CALX-7, 1 transfer"},
      {"part groups", 440, "CALX-7, 440 bytes: 1 transfer and 110 bytes over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    m.WriteFile("CALGAGES", Library(9));
    if (c.transfer_bytes) m.WriteFile("CALX-7", std::string(*c.transfer_bytes, 'p'));
    RunLib(m, "F1 \"7\" Enter");
    EXPECT_EQ(m.Text(2, 9, 30), "Calibration Data Base - Gage 7");
    EXPECT_EQ(m.Text(4, 2, 23), "Gage Number .......: 7 ");
    EXPECT_EQ(m.Text(6, 2, 41),
              "Gage Id ...........: GAGE-7\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE\xFE"
              "\xFE\xFE\xFE\xFE\xFE");
    EXPECT_EQ(m.Text(7, 23, 9), "CALIPER 7");
    EXPECT_EQ(m.Text(8, 2, 22), "Takes Transfers Y/N: N");
    EXPECT_EQ(m.Text(10, 2, 21 + c.line.size() + 1), "Transfer File .....: " + c.line + " ");
    EXPECT_EQ(m.Text(19, 2, 18), "<F1> Save the Gage");
    EXPECT_EQ(m.Text(21, 2, 20), "<F4> Delete the Gage");
    EXPECT_EQ(m.Exists("CALX-7"), c.transfer_bytes.has_value());  // looking makes no file
  }
}

// A change writes the fields typed over into the record as read: every other byte stays,
// an untouched field too (its lower case and its odd flag byte included).
TEST(GageLibrary, AChangeReplacesOnlyTheFieldsTypedOver) {
  std::string gage7 = Gage(7, 'x');
  PutText(gage7, 1, "Gage-7 lc", 20);
  struct Case {
    const char* what;
    const char* keys;  // on gage 7's screen, before F1
    std::function<void(std::string&)> expect;
    std::string message = "Gage 7 saved.";
  };
  const Case cases[] = {
      {"description", "Enter End Backspace \"9\"", [](std::string& r) { r[21 + 8] = '9'; }},
      {"flag on", "Ctrl+Left \"Y\"", [](std::string& r) { r[91] = 'Y'; }},
      // "N" typed over the "N" shown changes nothing: the odd byte, no "Y" either, stays.
      {"flag typed as shown", "Ctrl+Left \"n\"", [](std::string&) {},
       "Gage 7 is as it was: nothing written."},
      {"id", "Home \"NEW-ID\"", [](std::string& r) { PutText(r, 1, "NEW-ID LC", 20); }},
      {"all three", "\"A\" Ctrl+Right \"B\" Enter \"Y\"",
       [](std::string& r) {
         PutText(r, 1, "AAGE-7 LC", 20);
         PutText(r, 21, "BALIPER 7", 20);
         r[91] = 'Y';
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    std::string lib = Library(9);
    lib.replace(600, 100, gage7);
    m.WriteFile("CALGAGES", lib);
    RunLib(m, std::string("F1 \"7\" Enter ") + c.keys + " F1");
    std::string expected = lib;
    std::string rec = gage7;
    c.expect(rec);
    expected.replace(600, 100, rec);
    EXPECT_EQ(m.ReadFile("CALGAGES"), expected);
    EXPECT_EQ(Message(m), FitText(c.message, 80));
    ExpectTitle(m, kTitle);
  }
}

TEST(GageLibrary, F1WithNothingTypedWritesNothing) {
  TestMachine m;
  std::string lib = Library(9);
  lib.replace(600, 100, Gage(7, '\0'));
  m.WriteFile("CALGAGES", lib);
  // Enter through every field upper-cases nothing that was not typed.
  RunLib(m, "F1 \"7\" Enter Enter Enter Enter F1");
  EXPECT_EQ(m.ReadFile("CALGAGES"), lib);
  EXPECT_EQ(Message(m), FitText("Gage 7 is as it was: nothing written.", 80));
}

TEST(GageLibrary, FieldsThatCannotBeSavedAreSaid) {
  struct Case {
    const char* what;
    const char* keys;
    std::string message;
  };
  const Case cases[] = {
      {"no id", "Del Del Del Del Del Del", "A gage needs an id."},
      {"blanks for an id", "\"      \"", "A gage needs an id."},
      {"the id of another gage", "End Backspace \"3\"", "Gage 3 has the id GAGE-3 already."},
      {"same id in lower case", "End Backspace \"4\"", "Gage 4 has the id GAGE-4 already."},
      {"flag neither Y nor N", "Ctrl+Left \"Q\"", "Takes transfers: type Y or N."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    std::string lib = Library(9);
    PutText(lib, 301, "gage-4", 20);
    m.WriteFile("CALGAGES", lib);
    RunLib(m, std::string("F1 \"7\" Enter ") + c.keys + " F1");
    EXPECT_EQ(Message(m), FitText(c.message, 80));
    EXPECT_EQ(m.Text(2, 9, 30), "Calibration Data Base - Gage 7");
    EXPECT_EQ(m.ReadFile("CALGAGES"), lib);
  }
  {
    // An empty gage of the same id is no other gage.
    TestMachine m;
    std::string lib = Library(9, /*empty_gage=*/3);
    m.WriteFile("CALGAGES", lib);
    RunLib(m, "F1 \"7\" Enter End Backspace \"3\" F1");
    EXPECT_EQ(Message(m), FitText("Gage 7 saved.", 80));
    EXPECT_EQ(m.ReadFile("CALGAGES").substr(601, 20), FitText("GAGE-3", 20));
  }
}

TEST(GageLibrary, LeavingWithTypedChangesAsksFirst) {
  struct Case {
    const char* keys;
    bool left;
  };
  const Case cases[] = {
      {"Esc", true},                    // nothing typed: no question
      {"\"X\" Esc \"N\"", false},       // stays on the gage
      {"\"X\" Esc \"q\" \"y\"", true},  // only Y or N answers
      {"\"X\" F3 \"Y\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine m;
    const std::string lib = Library(9);
    m.WriteFile("CALGAGES", lib);
    RunLib(m, std::string("F1 \"7\" Enter ") + c.keys);
    EXPECT_EQ(m.Text(2, 9, 30) == "Calibration Data Base - Gage 7", !c.left);
    EXPECT_EQ(m.ReadFile("CALGAGES"), lib);
  }
}

// Deletion keeps the gage's number: its record stays in place as an empty entry ("D", id,
// description and flag blank, the other bytes as they were), no other record moves, and its
// transfer file stays.
TEST(GageLibrary, DeletionLeavesAnEmptyEntryInPlace) {
  TestMachine m;
  const std::string lib = Library(9);
  m.WriteFile("CALGAGES", lib);
  const std::string transfers = Transfer(study::kShortMethod, "A", "06-15-1994");
  m.WriteFile("CALX-7", transfers);
  RunLib(m, "F1 \"7\" Enter F4");
  EXPECT_EQ(Message(m),
            FitText("Delete gage 7 (GAGE-7)? Its transfers in CALX-7 are kept. Y/N", 80));
  RunLib(m, "F1 \"7\" Enter F4 \"N\"");
  EXPECT_EQ(m.ReadFile("CALGAGES"), lib);

  RunLib(m, "F1 \"7\" Enter F4 \"Y\"");
  std::string expected = lib;
  expected[600] = 'D';
  expected.replace(601, 40, Blanks(40));
  expected[691] = ' ';
  EXPECT_EQ(m.ReadFile("CALGAGES"), expected);
  EXPECT_EQ(m.ReadFile("CALX-7"), transfers);
  EXPECT_EQ(Message(m), FitText("Gage 7 deleted: an empty entry now, its number kept.", 80));
  EXPECT_EQ(m.Text(11, 10, 20), FitText("Empty", 20));

  // The empty entry takes no change, and its transfers can still be seen.
  RunLib(m, "F1 \"7\" Enter \"X\" F1 F4 \"Y\" F3");
  EXPECT_EQ(m.ReadFile("CALGAGES"), expected);
  EXPECT_EQ(m.Text(2, 9, 43), "Calibration Data Base - Transfers of Gage 7");
  EXPECT_EQ(m.Text(5, 9, 12), "SHORT METHOD");
}

TEST(GageLibrary, AnEmptyEntryIsShownNotChanged) {
  TestMachine m;
  m.WriteFile("CALGAGES", Library(9, /*empty_gage=*/5));
  RunLib(m, "F1 \"5\" Enter");
  EXPECT_EQ(m.Text(6, 23, 6), "Empty ");
  EXPECT_EQ(m.Text(12, 2, 72),
            "Gage 5 is an empty entry: it takes no changes, and CALXFER no transfers.");
  EXPECT_EQ(m.Text(19, 2, 18), Blanks(18));  // no F1
  EXPECT_EQ(m.Text(20, 2, 23), "<F3> Show Its Transfers");
}

// A new gage is appended after the last record, an empty entry's number never taken again.
TEST(GageLibrary, ANewGageIsAppended) {
  struct Case {
    const char* what;
    std::optional<std::string> library;
    int number;
  };
  const Case cases[] = {
      {"no library yet", std::nullopt, 1},
      {"an empty library", "", 1},
      {"after an empty entry", Library(9, /*empty_gage=*/9), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    if (c.library) m.WriteFile("CALGAGES", *c.library);
    RunLib(m, "F1 F3");
    const std::string n = std::to_string(c.number);
    EXPECT_EQ(m.Text(2, 9, 32), "Calibration Data Base - New Gage");
    EXPECT_EQ(m.Text(4, 2, 28), FitText("Gage Number .......: " + n + " (new)", 28));
    EXPECT_EQ(m.Text(8, 23, 1), "N");
    RunLib(m, "F1 F3 \"mic-01\" Enter \"outside micrometer\" Enter \"y\" F1");
    EXPECT_EQ(m.ReadFile("CALGAGES"), c.library.value_or("") + " " + FitText("MIC-01", 20) +
                                          FitText("OUTSIDE MICROMETER", 20) + Blanks(50) + "Y" +
                                          Blanks(8));
    EXPECT_EQ(Message(m), FitText("Gage " + n + " added.", 80));
    EXPECT_EQ(m.Text(4 + c.number, 10, 6), "MIC-01");  // on the page of the new gage
  }
}

TEST(GageLibrary, ANewGageIsCheckedAndMayBeLeft) {
  {
    TestMachine m;
    const std::string lib = Library(3);
    m.WriteFile("CALGAGES", lib);
    RunLib(m, "F1 F3 F1");
    EXPECT_EQ(Message(m), FitText("A gage needs an id.", 80));
    RunLib(m, "F1 F3 \"gage-2\" F1");
    EXPECT_EQ(Message(m), FitText("Gage 2 has the id GAGE-2 already.", 80));
    RunLib(m, "F1 F3 \"X\" Esc \"Y\"");
    EXPECT_EQ(m.Text(2, 9, kTitle.size()), kTitle);
    EXPECT_EQ(m.ReadFile("CALGAGES"), lib);
  }
  {
    // A transfer file under the new number becomes the new gage's only when the user says so.
    TestMachine m;
    m.WriteFile("CALGAGES", Library(3));
    m.WriteFile("CALX-4", std::string(330, 'p'));
    RunLib(m, "F1 F3");
    EXPECT_EQ(m.Text(10, 2, 34), "Transfer File .....: CALX-4, 1 tra");
    RunLib(m, "F1 F3 \"NEW\" F1");
    EXPECT_EQ(Message(m),
              FitText("CALX-4 holds 330 bytes already; gage 4 takes them. Add it? Y/N", 80));
    RunLib(m, "F1 F3 \"NEW\" F1 \"N\"");
    EXPECT_EQ(m.ReadFile("CALGAGES").size(), 300u);
    RunLib(m, "F1 F3 \"NEW\" F1 \"Y\"");
    EXPECT_EQ(m.ReadFile("CALGAGES").size(), 400u);
    EXPECT_EQ(m.ReadFile("CALX-4"), std::string(330, 'p'));
  }
}

TEST(GageLibrary, TheLibraryEndsAtGage999) {
  TestMachine m;
  std::string lib;
  for (int n = 1; n <= 999; ++n) lib += Gage(n);
  m.WriteFile("CALGAGES", lib);
  RunLib(m, "F1 F3");
  EXPECT_EQ(Message(m),
            FitText("The library holds 999 gages, as many as CALX- file names allow.", 80));
  EXPECT_EQ(m.ReadFile("CALGAGES").size(), lib.size());
}

TEST(GageLibrary, TheTransfersOfAGageAreListedAsCalxferWroteThem) {
  TestMachine m;
  m.WriteFile("CALGAGES", Library(9));
  std::string file;
  for (int t = 1; t <= 12; ++t)
    file += Transfer(t % 2 ? study::kGageLinearity : study::kLongMethod,
                     "RESULT A OF " + std::to_string(t), "06-" + std::to_string(t) + "-1994");
  m.WriteFile("CALX-7", file);
  RunLib(m, "F1 \"7\" Enter F3");
  EXPECT_EQ(m.Text(2, 9, 43), "Calibration Data Base - Transfers of Gage 7");
  EXPECT_EQ(m.Text(4, 2, 45), FitText("Item # Study Type     Result F   Result A", 45));
  EXPECT_EQ(m.Text(5, 2, 60), FitText(" 1     GAGE LINEARITY 06-1-1994  RESULT A OF 1", 60));
  EXPECT_EQ(m.Text(6, 2, 60), FitText(" 2     LONG METHOD    06-2-1994  RESULT A OF 2", 60));
  EXPECT_EQ(m.Text(15, 2, 26), "CALX-7 holds 12 transfers.");
  RunLib(m, "F1 \"7\" Enter F3 F1");
  EXPECT_EQ(m.Text(5, 2, 7), " 11    ");
  EXPECT_EQ(m.Text(7, 2, 75), Blanks(75));

  // One transfer whole, its records in their order.
  RunLib(m, "F1 \"7\" Enter F3 \"12\" Enter");
  ExpectTitle(m, "Calibration Data Base - Transfer 12 of Gage 7");
  EXPECT_EQ(m.Text(4, 2, 37), "Records 34 to 36 of CALX-7, marked N3");
  const std::pair<int, std::string> lines[] = {
      {6, "Study Type : LONG METHOD"}, {7, "Result A   : RESULT A OF 12"},
      {8, "Result B   : B"},           {9, "Result C   : C"},
      {10, "Result D   : D"},          {11, "Result E   : E"},
      {12, "Result F   : 06-12-1994"},
  };
  for (const auto& [row, text] : lines) EXPECT_EQ(m.Text(row, 2, 60), FitText(text, 60)) << row;
  // F1 after the last goes round to the first, F2 before the first to the last.
  RunLib(m, "F1 \"7\" Enter F3 \"12\" Enter F1");
  ExpectTitle(m, "Calibration Data Base - Transfer 1 of Gage 7");
  RunLib(m, "F1 \"7\" Enter F3 \"1\" Enter F2 F2");
  ExpectTitle(m, "Calibration Data Base - Transfer 11 of Gage 7");
  // Esc goes back to the page of the transfer.
  RunLib(m, "F1 \"7\" Enter F3 \"12\" Enter Esc");
  EXPECT_EQ(m.Text(5, 2, 7), " 11    ");
  EXPECT_EQ(m.ReadFile("CALX-7"), file);
}

// A file of part groups, a missing or an empty one: said, shown as far as it goes, untouched.
TEST(GageLibrary, WhatTheTransferFileHoldsIsSaid) {
  const std::string group = Transfer(study::kShortMethod, "AVERAGE RANGE .0021", "06-15-1994");
  struct Case {
    const char* what;
    std::optional<std::string> file;
    int row;
    std::string text;
    bool first_shown;
  };
  const Case cases[] = {
      {"missing", std::nullopt, 5, "No transfers: there is no CALX-7 in C:\\.", false},
      {"empty", "", 5, "No transfers: CALX-7 is empty.", false},
      {"one group and a record", group + std::string(110, 'q'), 15,
       "CALX-7 is 440 bytes: 1 transfer, 110 bytes over; CALXFER writes no more.", true},
      {"two records", group.substr(0, 220), 5, "No whole transfer in CALX-7.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    m.WriteFile("CALGAGES", Library(9));
    if (c.file) m.WriteFile("CALX-7", *c.file);
    RunLib(m, "F1 \"7\" Enter F3");
    const int col = c.row == 15 ? 2 : 9;
    EXPECT_EQ(m.Text(c.row, col, c.text.size() + 1), c.text + " ");
    EXPECT_EQ(m.Text(5, 9, 12) == "SHORT METHOD", c.first_shown);
    EXPECT_EQ(m.Exists("CALX-7"), c.file.has_value());
    if (c.file) {
      EXPECT_EQ(m.ReadFile("CALX-7"), *c.file);
    }
    RunLib(m, "F1 \"7\" Enter F3 \"2\" Enter");
    EXPECT_EQ(Message(m).substr(0, 16), "No transfer 2: C");
  }
}

// Another number of a transfer file's first record (a hand-made file) shows as it stands.
TEST(GageLibrary, AGroupIsShownByteForByte) {
  TestMachine m;
  m.WriteFile("CALGAGES", Library(9));
  std::string group = Transfer(study::kGageAccuracy, "BIAS .0012", "06-15-1994");
  group[0] = 'X';
  group[1] = '\0';
  group.replace(2, 13, "gage accuracy");
  m.WriteFile("CALX-7", group);
  RunLib(m, "F1 \"7\" Enter F3 \"1\" Enter");
  EXPECT_EQ(m.Text(4, 2, 35), "Records 1 to 3 of CALX-7, marked X ");
  EXPECT_EQ(m.Text(6, 2, 27), "Study Type : gage accuracy ");
}

// A failure shows its code and place on row 25: F10 tries again, Esc gives up to the first
// screen with the library as it was.
TEST(GageLibrary, AFailureIsRetriedOrGivenUp) {
  const std::string read_line =
      "DEVICE ERROR, DOS ERROR # 57 AT LINE # 912 . <F10> RETRY  <Esc> GIVE UP";
  const std::string write_line =
      "DISK FULL, DOS ERROR # 61 AT LINE # 913 . <F10> RETRY  <Esc> GIVE UP";
  struct Case {
    const char* what;
    FaultyFs::Op op;
    int err;
    const char* keys;
    std::string message;
    std::string title;
    bool written;
  };
  const Case cases[] = {
      {"a read", FaultyFs::Op::kRead, EIO, "F1", read_line, kTitle, false},
      {"a read retried", FaultyFs::Op::kRead, EIO, "F1 F10", "", kTitle, false},
      {"a write", FaultyFs::Op::kWrite, ENOSPC, "F1 \"7\" Enter \"X\" F1", write_line,
       "Calibration Data Base - Gage 7", false},
      {"a write retried", FaultyFs::Op::kWrite, ENOSPC, "F1 \"7\" Enter \"X\" F1 F10",
       "Gage 7 saved.", kTitle, true},
      {"a write given up", FaultyFs::Op::kWrite, ENOSPC, "F1 \"7\" Enter \"X\" F1 Esc",
       "Given up. Nothing half written stays.", kTitle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestMachine m;
    const std::string lib = Library(9);
    m.WriteFile("CALGAGES", lib);
    m.faults().Fail(c.op, "CALGAGES", c.err);
    RunLib(m, c.keys);
    EXPECT_EQ(Message(m), FitText(c.message, 80));
    ExpectTitle(m, c.title);
    EXPECT_EQ(m.ReadFile("CALGAGES") != lib, c.written);
  }
  {
    // Given up, the program is back on its first screen.
    TestMachine m;
    m.WriteFile("CALGAGES", Library(9));
    m.faults().Fail(FaultyFs::Op::kRead, "CALGAGES", EIO);
    RunLib(m, "F1 Esc");
    EXPECT_EQ(m.Text(4, 2, 20), "Default Data Drive a");
  }
  {
    // A setting that cannot be written leaves the directory in use, and says so.
    TestMachine m;
    m.WriteFile("CALGAGES", Library(9));
    m.faults().Fail(FaultyFs::Op::kOpen, "GAGE-LIB.NEW", EACCES);
    RunLib(m, "F2 Enter");
    EXPECT_EQ(m.Text(5, 10, 6), "GAGE-1");
    EXPECT_EQ(Message(m), FitText("The directory is used, but not remembered: GAGE-LIB.CFG "
                                  "could not be written.",
                                  80));
  }
}

// What GAGE-LIB makes, CALXFER takes: a gage added with transfers on receives a transfer,
// which GAGE-LIB then shows; a deleted gage is CALXFER's empty entry.
TEST(GageLibrary, CalxferWorksOnWhatTheLibraryWrites) {
  TestMachine m;
  m.WriteFile("CALGAGES", Library(3));
  RunLib(m, "F1 F3 \"NEW-4\" Enter \"PLUG GAGE\" Enter \"Y\" F1 \"2\" Enter F4 \"Y\"");

  TransferBlock block;
  block.default_directory = "C:\\";
  block.first_transfer = "Y";
  block.study_type = study::kGageAccuracy;
  block.result_a = "BIAS .0012";
  block.result_f = "06-15-1994";
  m.StopAt("GR-BIAS");
  m.Keys("F1 \"2\" Enter \"4\" Enter");
  m.Run("CALXFER", EncodeTransferBlock(block));
  EXPECT_EQ(m.ReadFile("CALX-4").size(), 330u);
  EXPECT_FALSE(m.Exists("CALX-2"));

  RunLib(m, "F1 \"4\" Enter F3 \"1\" Enter");
  EXPECT_EQ(m.Text(6, 2, 26), "Study Type : GAGE ACCURACY");
  EXPECT_EQ(m.Text(7, 2, 23), "Result A   : BIAS .0012");
}

}  // namespace
}  // namespace spc
