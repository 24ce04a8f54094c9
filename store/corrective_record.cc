/*
 * Reads and replaces one characteristic's pair of codes inside a corrective action record, leaving
 * the other groups alone.
 */
#include "store/corrective_record.h"

#include "store/coding.h"

namespace spc {

void EncodeCorrectiveCodes(std::string& record, int characteristic, const CorrectiveCodes& codes) {
  // For characteristic 3 the group starts at 9: the first code takes bytes 9 and 10, the second 11
  // and 12.
  const size_t group = CorrectiveGroupOffset(characteristic);
  PutText(record, group, codes.average, kCorrectiveCodeWidth);
  PutText(record, group + kCorrectiveCodeWidth, codes.range, kCorrectiveCodeWidth);
}

CorrectiveCodes DecodeCorrectiveCodes(const std::string& record, int characteristic) {
  const size_t group = CorrectiveGroupOffset(characteristic);
  return CorrectiveCodes{GetText(record, group, kCorrectiveCodeWidth),
                         GetText(record, group + kCorrectiveCodeWidth, kCorrectiveCodeWidth)};
}

bool IsNoCode(std::string_view code) {
  // Without the unsigned cast, characters above 127 could be negative and pass for no code.
  return code.empty() || static_cast<unsigned char>(code[0]) <= 32;
}

}  // namespace spc
