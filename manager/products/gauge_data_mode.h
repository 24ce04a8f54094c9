// The gauge data mode of the characteristic screen (F5): automatic capture from a device on
// a serial port, or a setup equation. Only the settings are recorded; nothing here opens a
// port or evaluates an equation.
#pragma once

#include <string>
#include <string_view>

#include "manager/products/characteristic_form.h"
#include "platform/pc.h"

namespace spc {

inline constexpr int kGaugeDeviceCount = 12;
// The device whose slot number is kept in the equation field.
inline constexpr int kSlotDevice = 10;
inline constexpr int kMaxSlot = 32;

// Name of device 1..12, 18 characters.
std::string_view GaugeDeviceName(int device);
// Device number to its one-character code: 1 "0", 2 "1", 3 "2", 4..6 "6".."8", 7..12 "A".."F".
std::string GaugeDeviceCode(int device);
// Code to device number: a letter by its character code - 58, "1" 2, "2" 3, "6".."8" 4..6.
// A code no device has (blank, "0", "3", "9", "G", ...) gives 1 "Manual".
int GaugeDeviceOf(std::string_view code);

// Whether a setup equation has a form that is not allowed: references are C1 to C9, the other
// characters "(", ")", "*", "+", "-", ".", "/", digits and blanks, and the parentheses must
// pair up in number. An empty equation is valid.
bool CheckEquation(std::string_view equation);

// Runs the mode on the form (fields 8, 9, 11, 12, 13); the caller redraws its screen after.
void GaugeDataMode(Pc& pc, CharacteristicForm& form);

}  // namespace spc
