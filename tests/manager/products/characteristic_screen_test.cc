/*
 * Drives the characteristics screen, from the check of a single form up to whole editing sessions.
 * ValidateCharacteristic is called directly with prepared forms; it prints the accepted values and
 * stores them in the table. EditCharacteristics is run on scripted keys and works in one of two
 * ways: with a product in memory it loads, changes and saves records on file, without one it fills
 * the table for as many characteristics as the shared block asks for. The exit flag tells the
 * caller whether the work was completed.
 */
#include <gtest/gtest.h>

#include <string>

#include "manager/products/characteristics.h"
#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "tests/manager/products/product_fixture.h"

namespace spc::test {
namespace {

using namespace char_field;

class CharacteristicScreen : public ProductFixture {
 protected:
  // Product 1 on file with the given characteristics, in memory as a retrieved product.
  void ProductOnFile(const std::vector<Characteristic>& chars) {
    files().WriteFile(LibraryName(),
                      ProductBytes("IRX", "PUMP", "P-1", static_cast<int>(chars.size()), 1));
    std::string bytes;
    // Records follow one another without separators, 100 bytes each, so characteristic 2 begins at
    // offset 100.
    for (const Characteristic& c : chars) bytes += CharBytes(c);
    files().WriteFile(CharName(1), bytes);
    s.shared.product_number = 1;
    OpenLibrary(pc(), s);
    ReadProduct(pc(), s);
    // Nothing stays open from the set-up, so a file found open later was left so by the screen.
    files().CloseAll();
    // This flag selects edit mode. The define mode tests set it to false.
    s.product_in_memory = true;
  }
  // Runs the screen with the keys; the screen must return with every key used.
  void Run(const std::string& keys) {
    tpc.Keys(keys);
    EditCharacteristics(pc(), s);
    // A key left over would mean that the screen returned earlier than the test intended.
    EXPECT_EQ(tpc.pending_keys(), 0u);
  }
  // Runs the screen until the keys run out, to look at the screen where it waits.
  void RunUntilWaiting(const std::string& keys) {
    tpc.Keys(keys);
    // The screen throws when it asks for a key and none is left. What it had drawn by then stays
    // on the display.
    EXPECT_THROW(EditCharacteristics(pc(), s), KeysExhausted);
  }
  // The defaults pass validation, so a test needs to give only the fields it is about.
  CharacteristicForm Form(const char* left, const char* right, const char* spec,
                          const char* plus = "0", const char* minus = "0", const char* base = "0",
                          const char* mult = "1") {
    CharacteristicForm f;
    f[kName] = "DIAMETER";
    f[kUnits] = "MM";
    f[kDigitsLeft] = left;
    f[kDigitsRight] = right;
    f[kSpecification] = spec;
    f[kTolerancePlus] = plus;
    f[kToleranceMinus] = minus;
    f[kBaseValue] = base;
    f[kMultiplier] = mult;
    return f;
  }
  // The table is used from 1, like the characteristic numbers on the screen.
  const Characteristic& Entry(int k) { return s.characteristics[static_cast<size_t>(k)]; }
};

TEST_F(CharacteristicScreen, ValidationRefusesInOrderAndRoundsHalvesAwayFromZero) {
  struct Case {
    CharacteristicForm form;
    Tolerancing type;
    bool valid;
    float spec, plus, minus;  // what the table entry holds afterwards (valid cases)
    const char* shown;        // the stored value printed at (10, 20)
  };
  const float kNS = kNotSpecified;
  // The digits left and right of the point may add up to 7 at most and not to 0: "3" and "4" pass,
  // while "3" with "5", "8" with "0" and "0" with "0" are refused. Values are rounded to the
  // digits on the right, halves away from zero, so 10.125 becomes 10.13 and -3.25 with one digit
  // becomes -3.3.
  const Case cases[] = {
      {Form("3", "2", "10.125", ".05", "-.05"), Tolerancing::kBilateral, true, 10.13f, .05f, -.05f,
       " 10.13  "},
      {Form("3", "2", "-10.125"), Tolerancing::kBilateral, true, -10.13f, 0, 0, "-10.13  "},
      {Form("3", "2", "10.124"), Tolerancing::kBilateral, true, 10.12f, 0, 0, " 10.12  "},
      {Form("3", "4", "1.23456"), Tolerancing::kBilateral, true, 1.2346f, 0, 0, "  1.2346"},
      {Form("0", "3", ".5"), Tolerancing::kBilateral, true, .5f, 0, 0, ".500    "},
      {Form("2", "2", "0.0"), Tolerancing::kBilateral, true, 0, 0, 0, " 0.00   "},
      {Form("2", "1", "12.35"), Tolerancing::kUpperOnly, true, kNS, 12.4f, kNS, "12.4    "},
      {Form("2", "1", "-3.25"), Tolerancing::kLowerOnly, true, kNS, kNS, -3.3f, "-3.3    "},
      {Form("3", "5", "1"), Tolerancing::kBilateral, false, 0, 0, 0, ""},
      {Form("0", "0", "1"), Tolerancing::kBilateral, false, 0, 0, 0, ""},
      {Form("8", "0", "1"), Tolerancing::kBilateral, false, 0, 0, 0, ""},
      {Form("-", "2", "1"), Tolerancing::kBilateral, true, 1, 0, 0, "%1.00   "},  // no place left
      {Form("3", "2", ""), Tolerancing::kBilateral, false, 0, 0, 0, ""},
      {Form("3", "2", "-0"), Tolerancing::kBilateral, false, 0, 0, 0, ""},
      {Form("3", "2", "."), Tolerancing::kBilateral, false, 0, 0, 0, ""},
      {Form("3", "2", "5", ""), Tolerancing::kBilateral, false, 5, 0, 0, "  5.00  "},
      {Form("3", "2", "5", "1", "+"), Tolerancing::kBilateral, false, 5, 1, 0, "  5.00  "},
      {Form("3", "2", "5", "0", "0"), Tolerancing::kBilateral, true, 5, 0, 0, "  5.00  "},
      {Form("3", "2", "1E99"), Tolerancing::kBilateral, false, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // A new display for each case, so no message or number from the case before can be found on
    // it.
    TestPc screen;
    // The entry is emptied too; a value found in it afterwards was stored by this very call.
    s.characteristics[1] = Characteristic{};
    const bool valid = ValidateCharacteristic(screen.pc(), s, c.form, c.type, 1);
    const std::string what = c.form[kDigitsLeft] + "/" + c.form[kDigitsRight] + " " +
                             c.form[kSpecification] + " " + c.form[kTolerancePlus];
    EXPECT_EQ(valid, c.valid) << what;
    // Both sides are compared as truth values: the message must be there when the form is refused
    // and must be absent when it is accepted.
    EXPECT_EQ(screen.Text(13, 49, 26) == "INVALID DATA.  Correct and", !c.valid) << what;
    if (!c.valid) {
      EXPECT_EQ(screen.Text(14, 64, 9), "Continue.") << what;
    }
    // Some refused cases have a text here as well. With specification "5" and an empty tolerance
    // (+), the 5 is already stored and printed when the tolerance is turned down.
    if (*c.shown) {
      EXPECT_EQ(screen.Text(10, 20, 8), c.shown) << what;
      // Compared exactly, so the rounded value has to be the single nearest to the decimal. For
      // the one-sided types this is the mark, and the limit is looked for in the tolerances below.
      EXPECT_EQ(Entry(1).specified_value, c.spec) << what;  // stored before a later refusal
    }
    if (c.valid) {
      EXPECT_EQ(Entry(1).tolerance_plus, c.plus) << what;
      EXPECT_EQ(Entry(1).tolerance_minus, c.minus) << what;
      EXPECT_EQ(Entry(1).name, "DIAMETER");
    }
  }
}

// A bilateral tolerance whose upper limit (specified value + tolerance (+)) lies below its
// lower one (specified value - the size of tolerance (-)) is refused with its reason: a
// tolerance (+) typed with the wrong sign. Limits that meet, or lie both on one side of the
// specified value, are a tolerance.
TEST_F(CharacteristicScreen, TolerancesWhoseLimitsCrossAreRefused) {
  struct Case {
    const char* plus;
    const char* minus;
    bool valid;
  };
  const Case cases[] = {
      {"-200", "150", false},                              // 700 below 750
      {"-200", "-150", false}, {"-150.01", "150", false},  // 749.99 below 750
      {"-150", "150", true},                               // both on 750
      {"-10", "50", true},                                 // 850 to 890, below 900
      {"0", "0", true},        {"200", "-150", true},
  };
  for (const Case& c : cases) {
    TestPc screen;
    // Old text in the reason's place: an accepted form has to blank it and a refused one has to
    // write over all of it.
    screen.display().PrintAt(15, 49, "LEFT FROM BEFORE");
    const bool valid = ValidateCharacteristic(
        screen.pc(), s, Form("3", "2", "900", c.plus, c.minus), Tolerancing::kBilateral, 1);
    const std::string what = std::string(c.plus) + " " + c.minus;
    EXPECT_EQ(valid, c.valid) << what;
    EXPECT_EQ(screen.Text(13, 49, 26) == "INVALID DATA.  Correct and", !c.valid) << what;
    EXPECT_EQ(screen.Text(15, 49, 31),
              c.valid ? std::string(31, ' ') : "UPPER LIMIT BELOW LOWER LIMIT: ")
        << what;
    EXPECT_EQ(screen.Text(16, 49, 31),
              c.valid ? std::string(31, ' ') : "CHECK THE SIGN OF TOLERANCE (+)")
        << what;
  }
}

// In edit mode the refused tolerance reaches no file; corrected on the same field, it is saved.
TEST_F(CharacteristicScreen, EditModeSavesNoToleranceWhoseLimitsCross) {
  ProductOnFile({Bilateral("BORE")});  // 10.13 +.05 -.05
  // Kept from before the editing, as the refusal must leave every byte of the file alone.
  const std::string before = Bytes(CharName(1));
  // Field 6, tolerance (+): 10.13 - .1 = 10.03 lies below 10.13 - .05.
  RunUntilWaiting("Enter Enter Enter Enter Enter \"-.1\" F1");
  EXPECT_EQ(Text(15, 49, 30), "UPPER LIMIT BELOW LOWER LIMIT:");
  EXPECT_EQ(Bytes(CharName(1)), before);
  // The refusal leaves the cursor on the same field, where ".10" is typed over it.
  Run("Enter Enter Enter Enter Enter \"-.1\" F1 \".10\" F1");
  // The three characters of ".10" cover the three of "-.1", so nothing of the refused text remains
  // in the field.
  EXPECT_EQ(DecodeCharacteristicRecord(Bytes(CharName(1))).tolerance_plus, .1f);
}

TEST_F(CharacteristicScreen, MultiplierOfZeroIsOneAndBaseIsRounded) {
  // The test for zero comes after the rounding: .001 with two decimals is 0.00 and therefore
  // becomes 1, just as "0" and an empty field do.
  const std::pair<const char*, float> multipliers[] = {
      {"0", 1}, {"", 1}, {"2.555", 2.56f}, {".001", 1}};
  for (auto [text, want] : multipliers) {
    TestPc screen;
    ASSERT_TRUE(ValidateCharacteristic(
        screen.pc(), s, Form("3", "2", "1", "0", "0", "-1.005", text), Tolerancing::kBilateral, 1));
    EXPECT_EQ(Entry(1).multiplier, want) << text;
    // The nearest binary number to 1.005 lies slightly below it, yet the result must be -1.01. The
    // rounding has to go by the decimal value typed, not by the binary remainder.
    EXPECT_EQ(Entry(1).base_value, -1.01f);
    EXPECT_EQ(screen.Text(14, 30, 8), " -1.01  ");
    EXPECT_EQ(screen.Text(15, 29, 1), " ");  // the extra position of the multiplier's mask
  }
}

TEST_F(CharacteristicScreen, SetupEquationStoresTheMarkAsBaseValue) {
  TestPc screen;
  CharacteristicForm f = Form("3", "2", "1", "0", "0", "0", "1");
  // The leading blanks are there to be removed: the entry below holds the equation without them.
  f[kEquation] = "  (C1 + C2)/2";
  ASSERT_TRUE(ValidateCharacteristic(screen.pc(), s, f, Tolerancing::kBilateral, 1));
  // The form's base value is "0", but an equation takes its place and the mark is stored instead.
  // The second half of the test shows the way back: with device "D" the base value is 0 again.
  EXPECT_EQ(Entry(1).base_value, kNotSpecified);
  EXPECT_EQ(Entry(1).equation, "(C1 + C2)/2");
  f[kDeviceCode] = "D";  // a slot number is no equation
  f[kEquation] = "7";
  ASSERT_TRUE(ValidateCharacteristic(screen.pc(), s, f, Tolerancing::kBilateral, 1));
  EXPECT_EQ(Entry(1).base_value, 0.0f);
  EXPECT_EQ(Entry(1).equation, "7");
}

TEST_F(CharacteristicScreen, EditModeSavesTheRecordBackUnchanged) {
  Characteristic c = Bilateral("LENGTH");
  c.specified_value = -2.5f;
  c.tolerance_plus = 0.1f;
  c.tolerance_minus = -0.1f;
  c.digits_left = 2;
  c.digits_right = 1;
  // The mark appears on the screen as "0" and must still be written back as the mark. A save that
  // took the shown text at its word would change the record.
  c.base_value = kNotSpecified;  // a setup equation is in use
  c.equation = "(C1 + C2)/2";
  // These values are not fields of the form, so they survive only if the save starts from the
  // record that was read.
  c.lcl_x = 1.5f;  // stored limits are not this screen's
  c.ucl_x = 3.5f;
  c.ucl_r = 0.75f;
  files().WriteFile(CharName(1), "");
  ProductOnFile({c});
  const std::string before = Bytes(CharName(1));
  RunUntilWaiting("");
  EXPECT_EQ(Text(10, 20, 8), "-2.5\xFE\xFE\xFE\xFE");  // no selection: straight to the form
  EXPECT_EQ(Text(14, 30, 8), "0\xFE\xFE\xFE\xFE\xFE\xFE\xFE");
  EXPECT_EQ(Text(15, 30, 8), "1\xFE\xFE\xFE\xFE\xFE\xFE\xFE");
  EXPECT_EQ(Text(22, 49, 21), "<F1> SAVE Char. Info.");
  EXPECT_EQ(Text(23, 49, 29), "<F3> Change Type of Tolerance");
  EXPECT_NE(Text(14, 49, 21), "SELECT CHAR. TO EDIT:");

  tpc.Keys("F1");
  // The screen itself sets this number, so it is put back to 0 before the second run.
  s.shared.characteristic_number = 0;
  EditCharacteristics(pc(), s);
  EXPECT_EQ(s.exit_flag, kCharacteristicsCompleted);
  // The whole record is compared, which covers the equation's mark and the control limits set
  // above along with the form's own fields.
  EXPECT_EQ(Bytes(CharName(1)), before);
  EXPECT_FALSE(files().IsOpen(kCharacteristicFile));
}

// Stored values of eight digits load as texts that fit the 8-wide fields and are saved back
// as the same singles.
TEST_F(CharacteristicScreen, EightDigitValuesLoadIntoTheirFieldsAndSaveBackUnchanged) {
  struct Case {
    float value;
    const char* shown;
  };
  // A single holds whole numbers without gaps only up to 16777216, which is 2 to the power 24, so
  // 16777217 cannot be stored as such. In the negative case the sign takes one of the eight
  // places.
  const Case cases[] = {
      {12345678, "12345678"},
      {16777217.0f, "16777216"},  // stored as the single nearest to it
      {-1234567, "-1234567"},
  };
  for (const Case& v : cases) {
    SCOPED_TRACE(v.shown);
    Characteristic c = Bilateral("COUNT");
    c.digits_left = 7;
    c.digits_right = 0;
    c.specified_value = v.value;
    // The limits still pass the crossing check. For -1234567 the upper one is -1234567 - 1234567 =
    // -2469134 and the lower one, which goes by the size of the tolerance, is the same: limits
    // that meet are accepted.
    c.tolerance_plus = v.value;
    c.tolerance_minus = v.value;
    c.base_value = v.value;
    c.multiplier = v.value;
    ProductOnFile({c});
    const std::string before = Bytes(CharName(1));
    RunUntilWaiting("");
    for (int row : {10, 11, 12}) EXPECT_EQ(Text(row, 20, 8), v.shown) << row;
    for (int row : {14, 15}) EXPECT_EQ(Text(row, 30, 8), v.shown) << row;
    // The run above ended in an exception with nothing saved, so the screen is entered anew and F1
    // is its only key.
    tpc.Keys("F1");
    EditCharacteristics(pc(), s);
    EXPECT_EQ(Bytes(CharName(1)), before);
  }
}

TEST_F(CharacteristicScreen, EditModeChoosesFromTheListAndWritesOnlyThatRecord) {
  ProductOnFile({Bilateral("FIRST"), Bilateral("SECOND")});
  const std::string before = Bytes(CharName(1));
  // Out of range is asked again; 2 loads the second; the name becomes THIRD.
  Run("\"3\" Enter \"2\" Enter \"THIRD\" F1");
  const std::string after = Bytes(CharName(1));
  // The first record lies in bytes 0 to 99 and must come through the save of the second untouched.
  EXPECT_EQ(after.substr(0, 100), before.substr(0, 100));
  // Typing replaces characters one by one and does not empty the field first. The five letters of
  // THIRD cover SECON and the last D stays.
  EXPECT_EQ(after.substr(100, 15), "THIRDD         ");  // typed over SECOND
  EXPECT_EQ(s.shared.characteristic_number, 2);
}

TEST_F(CharacteristicScreen, EditModeOffersNoMoreThanTenCharacteristics) {
  // A record from elsewhere claims 12: 11 and 12 are refused like any other number out of range.
  ProductOnFile(std::vector<Characteristic>(12, Bilateral("BORE")));
  RunUntilWaiting("\"12\" Enter \"11\" Enter");
  EXPECT_EQ(Text(14, 49, 21), "SELECT CHAR. TO EDIT:");
  EXPECT_EQ(Text(14, 74, 2), "1\xFE");  // still asking
  // Ten is the highest number accepted. F2 with "Y" then leaves the form, and the number chosen
  // stays in the shared block.
  Run("\"10\" Enter F2 \"Y\"");
  EXPECT_EQ(s.shared.characteristic_number, 10);
}

TEST_F(CharacteristicScreen, ListShowsNumberAndStoredName) {
  ProductOnFile({Bilateral("FIRST"), Bilateral("SECOND")});
  RunUntilWaiting("");
  EXPECT_EQ(Text(13, 2, 17), "        CHAR. NO.");
  EXPECT_EQ(Text(13, 25, 14), "CHAR. MEASURED");
  // The text is read from column 10. Its two-character number and 13 blanks take up 15 columns, so
  // the name begins in column 25, under its heading.
  EXPECT_EQ(Text(15, 10, 21), " 1             FIRST ");
  EXPECT_EQ(Text(16, 10, 21), " 2             SECOND");
  EXPECT_EQ(Text(14, 49, 21), "SELECT CHAR. TO EDIT:");
  EXPECT_EQ(Text(14, 74, 2), "1\xFE");
}

TEST_F(CharacteristicScreen, UpperSpecPassesOverTheTolerances) {
  Characteristic upper = Bilateral("GAP");
  // The mark in the specified value and in tolerance (-) makes this an upper-only type; its limit
  // of 12 is held in tolerance (+).
  upper.specified_value = kNotSpecified;
  upper.tolerance_plus = 12;
  upper.tolerance_minus = kNotSpecified;
  ProductOnFile({upper});
  // The fifth Enter leaves field 5 and has to land on field 8, the base value, as 6 and 7 are not
  // in use.
  RunUntilWaiting("Enter Enter Enter Enter Enter");  // from field 1 to field 5, then Enter
  EXPECT_EQ(Text(10, 2, 11), "UPPER SPEC:");
  EXPECT_EQ(Text(11, 2, 19), std::string(19, ' '));  // rows 11 and 12 are not shown
  EXPECT_EQ(Text(12, 2, 19), std::string(19, ' '));
  EXPECT_EQ(display().CursorRow(), 14);  // base value
}

TEST_F(CharacteristicScreen, CtrlLeftOnBaseValueOfAOneSidedTypeGoesToField5) {
  Characteristic lower = Bilateral("GAP");
  lower.specified_value = kNotSpecified;
  lower.tolerance_plus = kNotSpecified;
  lower.tolerance_minus = 3;
  ProductOnFile({lower});
  // Five times Enter reaches the base value, field 8, as for the upper type. Ctrl+Left must skip 7
  // and 6 on the way back and stop in row 10, where the limit is edited.
  RunUntilWaiting("Enter Enter Enter Enter Enter Ctrl+Left");
  EXPECT_EQ(Text(10, 2, 11), "LOWER SPEC:");
  EXPECT_EQ(display().CursorRow(), 10);
  EXPECT_EQ(display().CursorCol(), 20);
}

TEST_F(CharacteristicScreen, EditModeF3ThenF2LeavesWithoutSaving) {
  ProductOnFile({Bilateral("FIRST")});
  const std::string before = Bytes(CharName(1));
  // F3 opens the choice of type, and F2 leaves from there at once, without the Y/N question that
  // F2 on the form asks. The name typed before is dropped.
  Run("\"CHANGED\" F3 F2");
  EXPECT_EQ(s.exit_flag, kCharacteristicsLeftIncomplete);
  EXPECT_EQ(Bytes(CharName(1)), before);
}

TEST_F(CharacteristicScreen, EditModeChangesTheTolerancing) {
  ProductOnFile({Bilateral("FIRST")});
  // F3, type 3: fields 5-7 are emptied and the cursor is back on field 1.
  Run("F3 \"3\" Enter Enter Enter Enter Enter \"4.5\" F1");
  const Characteristic c = DecodeCharacteristicRecord(Bytes(CharName(1)));
  // Type 3 is the lower specification, so the 4.5 typed into field 5 is stored as tolerance (-)
  // and the two other values get the mark.
  EXPECT_EQ(c.specified_value, kNotSpecified);
  EXPECT_EQ(c.tolerance_plus, kNotSpecified);
  EXPECT_EQ(c.tolerance_minus, 4.5f);
}

TEST_F(CharacteristicScreen, F2IsConfirmedBeforeLeaving) {
  ProductOnFile({Bilateral("FIRST")});
  // "X" is no answer and is passed over. The lower-case "n" counts as N, as "y" does for Y further
  // down.
  RunUntilWaiting("F2 \"X\" \"n\"");
  EXPECT_EQ(display().CursorRow(), 4);  // "N": back on the same field
  // The first run broke off while it waited, so F2 is pressed again in a new run and confirmed
  // this time.
  tpc.Keys("F2 \"y\"");
  EditCharacteristics(pc(), s);
  EXPECT_EQ(s.exit_flag, kCharacteristicsLeftIncomplete);
}

TEST_F(CharacteristicScreen, DefineModeEntersEachCharacteristicAfterItsType) {
  // Without a product in memory the screen is in define mode, and the count in the shared block
  // says how many characteristics it asks for.
  s.product_in_memory = false;
  s.shared.characteristic_count = 2;
  // The first Enter takes type 1, which is offered, and seven fields follow. F3 has no effect in
  // this mode, so F1 goes on to the second characteristic. There "2" picks the upper type, the
  // units are left empty, and 7.25 goes into the single limit field.
  Run("Enter \"BORE\" Enter \"MM\" Enter \"3\" Enter \"2\" Enter \"10.125\" Enter \".05\" Enter "
      "\"-.05\" F3 F1 "
      "\"2\" Enter \"GAP\" Enter Enter \"1\" Enter \"1\" Enter \"7.25\" F1");
  EXPECT_EQ(s.exit_flag, kCharacteristicsCompleted);
  EXPECT_EQ(Entry(1).name, "BORE");
  EXPECT_EQ(Entry(1).specified_value, 10.13f);
  EXPECT_EQ(Entry(1).tolerance_minus, -.05f);
  // The keys never reached the base value and multiplier fields, so the 0 and 1 they start with
  // are stored.
  EXPECT_EQ(Entry(1).base_value, 0.0f);
  EXPECT_EQ(Entry(1).multiplier, 1.0f);
  EXPECT_EQ(Entry(2).name, "GAP");
  EXPECT_EQ(Entry(2).specified_value, kNotSpecified);
  // One digit after the point was asked for, so 7.25 is rounded up to 7.3. As this is an upper
  // limit, it goes into tolerance (+).
  EXPECT_EQ(Entry(2).tolerance_plus, 7.3f);
  EXPECT_EQ(Entry(2).tolerance_minus, kNotSpecified);
  EXPECT_EQ(Entry(2).digits_left, 1);
  EXPECT_FALSE(files().Exists(CharName(1)));  // the product save writes them
}

TEST_F(CharacteristicScreen, DefineModeShowsTheTypeMenuAndLeavesWithF2) {
  s.product_in_memory = false;
  s.shared.characteristic_count = 1;
  RunUntilWaiting("\"4\" Enter");  // out of range: asked again
  EXPECT_EQ(Text(15, 49, 24), "SELECT TOLERANCING TYPE:");
  EXPECT_EQ(Text(16, 52, 13), "1  BI-LATERAL");
  EXPECT_EQ(Text(18, 52, 14), "3  LOWER SPEC.");
  EXPECT_EQ(Text(7, 49, 22), "CHARACTERISTIC NO.:  1");
  // After the refused "4" the field offers type 1 again.
  EXPECT_EQ(Text(15, 76, 1), "1");
  tpc.Keys("F2");
  // On the type menu F2 needs no confirmation: it is the only key given, and the screen returns.
  EditCharacteristics(pc(), s);
  EXPECT_EQ(s.exit_flag, kCharacteristicsLeftIncomplete);
}

TEST_F(CharacteristicScreen, DefineModeScreenHasNoTypeChange) {
  s.product_in_memory = false;
  s.shared.characteristic_count = 1;
  // Enter accepts the type offered, which brings up the form of the first characteristic.
  RunUntilWaiting("Enter");
  EXPECT_EQ(Text(1, 8, 26), "CHARACTERISTICS ENTRY/EDIT");
  // Edit mode has "SAVE Char. Info." in this row and the change of type in the next, which has to
  // stay blank here because the type was chosen just before.
  EXPECT_EQ(Text(22, 49, 13), "<F1> Continue");
  EXPECT_EQ(Text(23, 49, 29), std::string(29, ' '));
  EXPECT_EQ(Text(17, 2, 30), "* NOTE: MAX. NO. OF DIGITS = 7");
  EXPECT_EQ(Text(17, 49, 18), "<F5> Data Mode    ");
  EXPECT_EQ(Text(14, 30, 8), "0\xFE\xFE\xFE\xFE\xFE\xFE\xFE");
}

TEST_F(CharacteristicScreen, GaugeModeSettingsReachTheTable) {
  s.product_in_memory = false;
  s.shared.characteristic_count = 1;
  // F5 is pressed on field 7 and opens the data mode settings. There "2" and the equation are
  // entered, and after a second F5 the form is completed by F1.
  Run("Enter \"X\" Enter Enter \"3\" Enter \"2\" Enter \"1\" Enter \"0\" Enter \"0\" "
      "F5 \"2\" Enter \"C1 + C2\" F5 F1");
  EXPECT_EQ(Entry(1).equation, "C1 + C2");
  // The equation entered under F5 has the same effect as one loaded from file: the base value
  // holds the mark, although the field was not visited.
  EXPECT_EQ(Entry(1).base_value, kNotSpecified);
  EXPECT_EQ(Entry(1).com_port, "");
}

}  // namespace
}  // namespace spc::test
