/*
 * Converts a characteristic between its structure and its fixed 100-byte record, using the same
 * offsets in both directions so that the two routines must change together.
 */
#include "store/characteristic_record.h"

#include "store/coding.h"

namespace spc {

// The buffer must already have its full length, because each field is written in place and nothing
// here enlarges it. To keep the unused bytes of a stored record, pass in the record as read.
void EncodeCharacteristicRecord(std::string& record, const Characteristic& c) {
  PutText(record, kCharNameOffset, c.name, kCharNameWidth);
  PutText(record, kCharUnitsOffset, c.units, kCharUnitsWidth);
  PutSingle(record, kSpecifiedValueOffset, c.specified_value);
  // Singles are stored bit for bit, so the not-specified mark comes back exactly and can still be
  // recognized.
  PutSingle(record, kUpperSlotOffset, c.tolerance_plus);
  PutSingle(record, kLowerSlotOffset, c.tolerance_minus);
  PutInt16(record, kDigitsLeftOffset, c.digits_left);
  PutInt16(record, kDigitsRightOffset, c.digits_right);
  PutSingle(record, kBaseValueOffset, c.base_value);
  PutSingle(record, kMultiplierOffset, c.multiplier);
  PutSingle(record, kLclXOffset, c.lcl_x);
  PutSingle(record, kUclXOffset, c.ucl_x);
  PutSingle(record, kUclROffset, c.ucl_r);
  PutSingle(record, kReservedValue1Offset, c.reserved_value1);
  PutSingle(record, kReservedValue2Offset, c.reserved_value2);
  PutText(record, kComPortOffset, c.com_port, 1);
  PutText(record, kDeviceCodeOffset, c.device_code, 1);
  PutText(record, kEquationOffset, c.equation, kEquationWidth);
}

Characteristic DecodeCharacteristicRecord(const std::string& record) {
  Characteristic c;
  // Texts come back at full width: a name "BORE" has 11 blanks after it, and one made of zero
  // bytes becomes 15 blanks.
  c.name = GetPaddedText(record, kCharNameOffset, kCharNameWidth);
  c.units = GetPaddedText(record, kCharUnitsOffset, kCharUnitsWidth);
  c.specified_value = GetSingle(record, kSpecifiedValueOffset);
  c.tolerance_plus = GetSingle(record, kUpperSlotOffset);
  c.tolerance_minus = GetSingle(record, kLowerSlotOffset);
  c.digits_left = GetInt16(record, kDigitsLeftOffset);
  c.digits_right = GetInt16(record, kDigitsRightOffset);
  c.base_value = GetSingle(record, kBaseValueOffset);
  c.multiplier = GetSingle(record, kMultiplierOffset);
  c.lcl_x = GetSingle(record, kLclXOffset);
  c.ucl_x = GetSingle(record, kUclXOffset);
  c.ucl_r = GetSingle(record, kUclROffset);
  c.reserved_value1 = GetSingle(record, kReservedValue1Offset);
  c.reserved_value2 = GetSingle(record, kReservedValue2Offset);
  // A zero byte reads as a blank here, which stands for no port.
  c.com_port = GetPaddedText(record, kComPortOffset, 1);
  c.device_code = GetPaddedText(record, kDeviceCodeOffset, 1);
  c.equation = GetPaddedText(record, kEquationOffset, kEquationWidth);
  return c;
}

}  // namespace spc
