/*
 * Records where a characteristic's value comes from, either a gauge on a COM port or a setup
 * equation, in the text fields of the characteristic form. GaugeDataMode draws the menu, stars the
 * setting that CurrentSetting works out from the form, runs AutomaticCapture or SetupEquation once
 * and blanks the rows again. Both editors take their cursor movement from FieldLoop. The equation
 * field has two uses: beside device code "D" it holds a slot number, so the device code must be
 * looked at before that field is read as an equation.
 */
#include "manager/products/gauge_data_mode.h"

#include <string>

#include "basic/leading_number.h"
#include "basic/number_text.h"
#include "basic/rounding.h"
#include "platform/keys.h"
#include "ui/edit_field.h"

namespace spc {
namespace {

using namespace char_field;

// Indexed by device number minus 1. The names are padded to the full 18 columns so that a short
// one covers a longer one when F4 steps through them.
constexpr std::string_view kDeviceNames[kGaugeDeviceCount] = {
    "Manual            ", "MIG-1             ", "MUX-10            ", "Mettler Scale     ",
    "Mitutoyo Scale    ", "Sartorius Scale   ", "Magna Mike        ", "Optical Comparator",
    "Compression Tester", "Gage Port Mod2300 ", "OHAUS Scale       ", "Zygo 1200 Gage    ",
};

// The mode's fields never blink: they are edited with an empty display type.
// Ctrl+Left, Ctrl+Right, F4, F5.
constexpr ExitKeys kModeExitKeys{key::kCtrlLeft, key::kCtrlRight, key::kF4, key::kF5};

enum class Setting { kNone, kAutomaticCapture, kSetupEquation };

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

void BlankLeftRows(Pc& pc, int first, int last) {
  for (int row = first; row <= last; ++row) pc.display().PrintAt(row, 2, std::string(41, ' '));
}

// Nothing stores the setting itself, so it is worked out from two fields. A filled equation wins
// unless the code is "D", whose equation field is a slot. After that a letter code or a non-zero
// number means capture. The "0" written for "Manual" therefore counts as no setting and gets no
// star in the menu.
Setting CurrentSetting(const CharacteristicForm& form) {
  if (!IsBlank(form[kEquation]) && form[kDeviceCode] != "D") return Setting::kSetupEquation;
  const std::string& code = form[kDeviceCode];
  const unsigned char c = code.empty() ? ' ' : static_cast<unsigned char>(code[0]);
  if (c > 64 || LeadingNumber(code) != 0) return Setting::kAutomaticCapture;
  return Setting::kNone;
}

// Edits lines 1..count until F5 or Esc. edit(line, key) edits one line and stores the key;
// on_f4(line) is told of F4. Enter on the last line does nothing.
template <class Edit, class OnF4>
void FieldLoop(int count, Edit edit, OnF4 on_f4) {
  int line = 1;
  for (;;) {
    Key k;
    edit(line, k);
    const uint8_t code = key::ExtendedCode(k);
    if (k == Key(1, key::kEnter) || code == key::kCtrlRight) {
      if (line < count) ++line;
    } else if (code == key::kCtrlLeft) {
      if (line > 1) --line;
    } else if (code == key::kF4) {
      on_f4(line);
    } else if (code == key::kF5 || k == Key(1, key::kEsc)) {
      return;
    }
  }
}

// The device is a local copy and reaches the form only after the loop ends, while the COM port is
// edited in the form directly.
void AutomaticCapture(Pc& pc, CharacteristicForm& form, int device) {
  TextDisplay& d = pc.display();
  BlankLeftRows(pc, 14, 22);
  // Any content other than "2" becomes "1", so the field opens with a usable port.
  if (form[kComPort] != "2") form[kComPort] = "1";
  d.PrintAt(14, 2, "Select: Automatic Capture");
  d.PrintAt(16, 8, "COM Port:     (1 or 2)");
  d.PrintAt(17, 8, "Device:     " + std::string(GaugeDeviceName(device)) + " <F4>");
  FieldLoop(
      2,
      [&](int line, Key& k) {
        if (line == 1) {
          k = EditField(
              pc, FieldSpec{16, 20, 1, CharClass::kText, kModeExitKeys, DisplayType::kMonochrome},
              form[kComPort]);
        } else {
          // The edit works on a throwaway copy of the name, so the device changes through F4
          // alone.
          std::string name(GaugeDeviceName(device));
          k = EditField(
              pc, FieldSpec{17, 20, 18, CharClass::kNone, kModeExitKeys, DisplayType::kMonochrome},
              name);
        }
      },
      [&](int line) {
        // Steps through 1 to 12 and wraps round: device 3 gives 4, and device 12 gives 12 % 12 + 1
        // = 1.
        if (line == 2) device = device % kGaugeDeviceCount + 1;
      });
  int slot = 0;
  if (device == kSlotDevice) {
    d.PrintAt(18, 20, "Slot #:         (1-32)");
    // Each pass starts again from the first two characters of the equation field, where an earlier
    // slot is kept. No exit keys are passed, and only a value from 1 to 32 ends the loop; 33 or 0
    // asks again.
    do {
      std::string text = form[kEquation].substr(0, 2);
      Key k;
      k = EditField(pc, FieldSpec{18, 30, 2, CharClass::kNumeric, {}, DisplayType::kMonochrome},
                    text);
      slot = RoundHalfEven(LeadingNumber(text));
      if (slot >= 1 && slot <= kMaxSlot) break;
    } while (true);
  }
  // A COM port that is not a number above 0 leaves the stored setting as it was.
  if (LeadingNumber(form[kComPort]) > 0) {
    // The old equation has to go, or CurrentSetting would go on reporting a setup equation for
    // every device but "D". Only then is the slot put in its place.
    form[kEquation].clear();
    form[kDeviceCode] = GaugeDeviceCode(device);
    if (device == kSlotDevice) form[kEquation] = NumText(slot);
  }
}

// The equation is edited in the form itself and the operator is sent back to it until
// CheckEquation finds nothing wrong. A blank equation passes, which gives a way out without
// setting one.
void SetupEquation(Pc& pc, CharacteristicForm& form) {
  TextDisplay& d = pc.display();
  BlankLeftRows(pc, 14, 22);
  if (form[kDeviceCode] == "D") form[kEquation].clear();  // a slot number is no equation
  d.PrintAt(14, 2, "Select: Setup Equation");
  d.PrintAt(16, 8, "Equation:");
  for (;;) {
    FieldLoop(
        1,
        [&](int, Key& k) {
          k = EditField(
              pc, FieldSpec{16, 20, 20, CharClass::kText, kModeExitKeys, DisplayType::kMonochrome},
              form[kEquation]);
        },
        [](int) {});
    const bool invalid = CheckEquation(form[kEquation]);
    // The seven blanks wipe an earlier "Invalid" once the equation passes.
    d.PrintAt(17, 20, invalid ? "Invalid" : "       ");
    if (!invalid) break;
  }
  // An equation replaces a device: port and code are cleared so that CurrentSetting no longer sees
  // a capture. A blank equation leaves these four fields alone.
  if (!IsBlank(form[kEquation])) {
    form[kBaseValue] = "0";
    form[kMultiplier] = "1";
    form[kComPort].clear();
    form[kDeviceCode].clear();
  }
}

}  // namespace

// A number outside the table is shown as device 1, which also keeps the index in range.
std::string_view GaugeDeviceName(int device) {
  if (device < 1 || device > kGaugeDeviceCount) device = 1;
  return kDeviceNames[device - 1];
}

// Letter codes begin at 7 + 58 = 65, "A", so a test for a character above 64 tells them from the
// digit codes. GaugeDeviceOf must stay the inverse of this mapping.
std::string GaugeDeviceCode(int device) {
  if (device <= 1 || device > kGaugeDeviceCount) return "0";
  if (device <= 3) return std::to_string(device - 1);
  if (device <= 6) return std::to_string(device + 2);
  return std::string(1, static_cast<char>(device + 58));
}

int GaugeDeviceOf(std::string_view code) {
  if (code.empty()) return 1;
  const unsigned char c = static_cast<unsigned char>(code[0]);
  int device = 1;
  // "D" is 68 and gives device 10. "G" is 71 and gives 13, which the range test at the end turns
  // into 1.
  if (c > 64) {
    device = c - 58;
  } else {
    const int value = RoundHalfEven(LeadingNumber(code));
    if (value == 1 || value == 2) device = value + 1;
    if (value >= 6 && value <= 8) device = value - 2;
  }
  // Only the codes the mode writes name a device; anything else is taken as "Manual".
  return device >= 1 && device <= kGaugeDeviceCount ? device : 1;
}

bool CheckEquation(std::string_view equation) {
  // Text after a zero byte is not part of the equation.
  std::string e(equation.substr(0, equation.find('\0')));
  // Only the "C" of a reference is replaced and its digit stays: "C1+C2" becomes "*1+*2", which
  // the character test accepts. The "C" of "C0" is left standing and makes the equation invalid.
  for (int n = 1; n <= 10; ++n) {
    const std::string ref = "C" + std::to_string(n);
    for (size_t at = e.find(ref); at != std::string::npos; at = e.find(ref, at + 1)) e[at] = '*';
  }
  int open = 0;
  int close = 0;
  for (char ch : e) {
    if (ch == ' ') continue;
    const unsigned char c = static_cast<unsigned char>(ch);
    // Codes 40 to 57 are the parentheses, the operators, the point and the digits; 44, the comma,
    // lies among them and is excluded.
    if (c > 57 || c < 40 || c == 44) return true;
    if (ch == '(') ++open;
    if (ch == ')') ++close;
  }
  return open != close;
}

void GaugeDataMode(Pc& pc, CharacteristicForm& form) {
  TextDisplay& d = pc.display();
  BlankLeftRows(pc, 14, 18);
  d.PrintAt(14, 2, "Select:");
  d.PrintAt(15, 2, "          1. Automatic Capture");
  d.PrintAt(16, 2, "          2. Setup Equation");
  for (int row = 17; row <= 24; ++row) d.PrintAt(row, 49, std::string(30, ' '));
  d.PrintAt(17, 49, "<F5> END DATA MODE");
  if (form[kDeviceCode].empty()) form[kDeviceCode] = " ";

  const Setting setting = CurrentSetting(form);
  // The device already set is where F4 starts stepping from; without a capture setting it starts
  // at 1.
  const int device = setting == Setting::kAutomaticCapture ? GaugeDeviceOf(form[kDeviceCode]) : 1;
  if (setting == Setting::kAutomaticCapture) {
    d.PrintAt(15, 10, "*");
    d.PrintAt(18, 2, " * Current Setting");
  } else if (setting == Setting::kSetupEquation) {
    d.PrintAt(16, 10, "*");
    d.PrintAt(18, 2, "* Current Setting");
  }

  for (;;) {
    std::string option;
    Key k;
    k = EditField(
        pc, FieldSpec{14, 10, 1, CharClass::kNumeric, kModeExitKeys, DisplayType::kMonochrome},
        option);
    // F5 leaves without running either editor. Any entry but 1 or 2 asks again with an empty
    // field.
    if (key::ExtendedCode(k) == key::kF5) break;
    if (option == "1") {
      AutomaticCapture(pc, form, device);
      break;
    }
    if (option == "2") {
      SetupEquation(pc, form);
      break;
    }
  }
  BlankLeftRows(pc, 14, 22);
}

}  // namespace spc
