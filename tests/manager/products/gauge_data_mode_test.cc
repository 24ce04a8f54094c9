/*
 * Drives the gauge data mode with scripted keys on a simulated PC, and checks the equation test
 * and the device tables on their own. A characteristic form goes in, the keys pick automatic
 * capture or a setup equation, and the assertions read back the same form, which the mode edits in
 * place. A script meant to end the mode must be used up completely. A script cut short on purpose
 * makes the mode throw KeysExhausted, and the form and screen can then be examined as they stood
 * at that moment.
 */
#include "manager/products/gauge_data_mode.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_machine.h"

namespace spc {
namespace {

using namespace char_field;

// CheckEquation returns true for an invalid equation, so `invalid` is compared with the result
// directly. Parentheses have to pair up in number but not in order: "((C1)" is refused while
// "C1)(" passes. The last case needs its explicit length of 4 to carry the NUL; an X is refused in
// "X+1", so its passing here shows that text after the NUL does not count.
TEST(CheckEquation, AllowsReferencesC1ToC9ArithmeticAndPairedParentheses) {
  struct Case {
    std::string equation;
    bool invalid;
  };
  const Case cases[] = {
      {"C1+C2", false},
      {"(C1 + C2)/2", false},
      {"", false},
      {"          ", false},
      {"C10", false},
      {"C9*2.5-C3", false},
      {"C1,C2", true},
      {"X+1", true},
      {"C0", true},
      {"((C1)", true},
      {"C", true},
      {"c1", true},
      {"C1)(", false},
      {"C1=2", true},
      {std::string("C1\0X", 4), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckEquation(c.equation), c.invalid) << c.equation;
}

TEST(GaugeDevices, CodesAndNumbersMapBothWays) {
  const char* codes[] = {"0", "1", "2", "6", "7", "8", "A", "B", "C", "D", "E", "F"};
  // Devices count from 1 and the array from 0, so device 4 has codes[3], "6". The codes have gaps,
  // so a device number cannot be worked out from its code by arithmetic.
  for (int device = 1; device <= kGaugeDeviceCount; ++device) {
    EXPECT_EQ(GaugeDeviceCode(device), codes[device - 1]);
    EXPECT_EQ(GaugeDeviceOf(codes[device - 1]), device);
    EXPECT_EQ(GaugeDeviceName(device).size(), 18u);
  }
  EXPECT_EQ(GaugeDeviceName(10), "Gage Port Mod2300 ");
  for (const char* unknown : {"", " ", "3", "9", "G", "Z"}) EXPECT_EQ(GaugeDeviceOf(unknown), 1);
}

class GaugeMode : public ::testing::Test {
 protected:
  GaugeMode() {
    form.ClearForNew();
    // Values that differ from the 0 and 1 set by a new equation, so a test can tell an untouched
    // base and multiplier from reset ones.
    form[kBaseValue] = "12.5";
    form[kMultiplier] = "3";
  }
  // Runs the mode with the keys; fails when the mode waits for more.
  void Run(const std::string& keys) {
    tpc.Keys(keys);
    GaugeDataMode(tpc.pc(), form);
    EXPECT_EQ(tpc.pending_keys(), 0u);
  }
  test::TestPc tpc;
  CharacteristicForm form;
};

TEST_F(GaugeMode, SlotDeviceOpensMarkedAndAsksForItsSlot) {
  form[kComPort] = "1";
  form[kDeviceCode] = "D";
  form[kEquation] = "7";
  // Option 1, keep the COM port, F5: the slot prompt is pre-filled with 7; Enter keeps it.
  Run("\"1\" Enter F5 Enter");
  EXPECT_EQ(form[kDeviceCode], "D");
  EXPECT_EQ(form[kEquation], "7");
  EXPECT_EQ(form[kComPort], "1");
  EXPECT_EQ(form[kBaseValue], "12.5");                   // capture keeps base and multiplier
  EXPECT_EQ(tpc.Text(14, 2, 41), std::string(41, ' '));  // closed
}

TEST_F(GaugeMode, ScreenShowsTheCurrentSettingAndTheDevice) {
  form[kDeviceCode] = "D";
  form[kEquation] = "7";
  // Stop inside option 1 to look at the screen: the script runs out at the device line.
  tpc.Keys("\"1\" Enter Enter");
  EXPECT_THROW(GaugeDataMode(tpc.pc(), form), KeysExhausted);
  EXPECT_EQ(tpc.Text(14, 2, 25), "Select: Automatic Capture");
  EXPECT_EQ(tpc.Text(16, 8, 22), "COM Port:   1 (1 or 2)");  // the field at column 20
  // The label takes 12 columns, the padded name 18, then one blank and the 4 of <F4>: 35 in all.
  EXPECT_EQ(tpc.Text(17, 8, 35), "Device:     Gage Port Mod2300  <F4>");
  EXPECT_EQ(tpc.Text(17, 49, 18), "<F5> END DATA MODE");

  // With no keys the mode stops at the option prompt, where device code D puts the star on option
  // 1. The third machine below has a formula and a blank code, and the star moves to option 2.
  test::TestPc fresh;
  CharacteristicForm f = form;
  fresh.Keys("");
  EXPECT_THROW(GaugeDataMode(fresh.pc(), f), KeysExhausted);
  EXPECT_EQ(fresh.Text(15, 2, 30), "        * 1. Automatic Capture");
  EXPECT_EQ(fresh.Text(16, 2, 27), "          2. Setup Equation");
  EXPECT_EQ(fresh.Text(18, 2, 18), " * Current Setting");

  test::TestPc eq;
  CharacteristicForm g;
  g[kEquation] = "C1+C2";
  g[kDeviceCode] = " ";
  EXPECT_THROW(GaugeDataMode(eq.pc(), g), KeysExhausted);
  EXPECT_EQ(eq.Text(16, 2, 27), "        * 2. Setup Equation");
  EXPECT_EQ(eq.Text(18, 2, 17), "* Current Setting");
}

TEST_F(GaugeMode, F4CyclesTheTwelveDevices) {
  form[kComPort] = "2";
  std::string keys = "\"1\" Enter Enter";  // option 1, COM port kept, onto the device line
  // Twelve steps from device 1 wrap round to device 1, code "0". The second run starts from that
  // stored code, and four steps take it to device 5, code "7".
  for (int i = 0; i < 12; ++i) keys += " F4";
  Run(keys + " F5");
  EXPECT_EQ(form[kDeviceCode], "0");  // back at "Manual": the none setting
  EXPECT_EQ(form[kEquation], "");
  EXPECT_EQ(form[kComPort], "2");

  Run("\"1\" Enter Enter F4 F4 F4 F4 F5");  // from Manual four on: Mitutoyo Scale
  EXPECT_EQ(form[kDeviceCode], "7");
}

TEST_F(GaugeMode, SlotNumberIsAskedForUntilItIsOneToThirtyTwo) {
  form[kDeviceCode] = "C";  // device 9: one F4 gives device 10
  // Device 10 needs a slot, so F5 opens a prompt instead of ending the mode. 33 and 0 lie just
  // outside the range and keep the prompt open; the Backspaces remove the refused digits before
  // the next try.
  Run("\"1\" Enter Enter F4 F5 \"33\" Enter Backspace Backspace \"0\" Enter Backspace \"12\" "
      "Enter");
  EXPECT_EQ(form[kDeviceCode], "D");
  EXPECT_EQ(form[kEquation], "12");
  EXPECT_EQ(form[kComPort], "1");  // anything but "2" becomes "1"
}

TEST_F(GaugeMode, ComPortNotAboveZeroKeepsTheStoredSetting) {
  form[kComPort] = "1";
  form[kDeviceCode] = "7";
  // F4 steps on from device 5, yet code "7" stays stored because "X" is no port number above zero.
  // The typed port itself still lands in the form.
  Run("\"1\" Enter \"X\" Enter F4 F5");
  EXPECT_EQ(form[kComPort], "X");
  EXPECT_EQ(form[kDeviceCode], "7");
}

TEST_F(GaugeMode, ValidEquationReplacesCaptureAndResetsBaseAndMultiplier) {
  form[kComPort] = "1";
  form[kDeviceCode] = "7";
  Run("\"2\" Enter \"(C1 + C2)/2\" F5");
  EXPECT_EQ(form[kEquation], "(C1 + C2)/2");
  EXPECT_EQ(form[kBaseValue], "0");
  EXPECT_EQ(form[kMultiplier], "1");
  EXPECT_EQ(form[kComPort], "");
  EXPECT_EQ(form[kDeviceCode], "");
}

TEST_F(GaugeMode, InvalidEquationKeepsTheUserInTheField) {
  tpc.Keys("\"2\" Enter \"C1,C2\" F5");
  EXPECT_THROW(GaugeDataMode(tpc.pc(), form), KeysExhausted);
  EXPECT_EQ(tpc.Text(17, 20, 7), "Invalid");

  // Made valid, the mark goes and the mode ends.
  test::TestPc again;
  CharacteristicForm f;
  // End and three Backspaces cut "C1,C2" down to "C1", and "+C2" makes it valid. Esc then accepts
  // the field as F5 does in the test above.
  again.Keys("\"2\" Enter \"C1,C2\" F5 End Backspace Backspace Backspace \"+C2\" Esc");
  GaugeDataMode(again.pc(), f);
  EXPECT_EQ(f[kEquation], "C1+C2");
  EXPECT_EQ(again.pending_keys(), 0u);
}

TEST_F(GaugeMode, BlankEquationChangesNothing) {
  form[kComPort] = "2";
  form[kDeviceCode] = "6";
  Run("\"2\" Enter F5");
  EXPECT_EQ(form[kBaseValue], "12.5");
  EXPECT_EQ(form[kMultiplier], "3");
  EXPECT_EQ(form[kComPort], "2");
  EXPECT_EQ(form[kDeviceCode], "6");
}

TEST_F(GaugeMode, SlotNumberIsNoEquation) {
  form[kDeviceCode] = "D";
  form[kEquation] = "7";
  tpc.Keys("\"2\" Enter");
  EXPECT_THROW(GaugeDataMode(tpc.pc(), form), KeysExhausted);
  // Device D keeps its slot number in the equation field, so option 2 empties the field before
  // editing starts; otherwise the 7 would be offered as a formula. The form has changed here
  // although the mode has not ended.
  EXPECT_EQ(form[kEquation], "");
  EXPECT_EQ(tpc.Text(16, 20, 20), std::string(20, '\xFE'));
}

TEST_F(GaugeMode, F5AtThePromptLeavesTheFormUnchanged) {
  form[kComPort] = "1";
  form[kDeviceCode] = "A";
  form[kEquation] = "";
  const CharacteristicForm before = form;
  // 7 is neither of the two options, so the prompt stays open and F5 is still needed to leave it.
  Run("\"7\" Enter F5");
  EXPECT_EQ(form.fields, before.fields);
}

}  // namespace
}  // namespace spc
