#include "store/gage_files.h"

#include "basic/number_text.h"
#include "store/coding.h"

namespace spc {

std::array<std::string, transfer_record::kPerTransfer> EncodeTransferGroup(
    const TransferBlock& block) {
  using namespace transfer_record;
  std::array<std::string, kPerTransfer> group;
  for (std::string& rec : group) rec.assign(kLength, ' ');
  std::string& first = group[0];
  first[kMarkerN] = 'N';
  first[kMarker3] = '3';
  PutText(first, kStudyName, StudyTypeName(block.study_type), kResultTextWidth);
  PutText(first, kResultA, block.result_a, kResultTextWidth);
  PutText(first, kResultF, block.result_f, kShortResultTextWidth);
  PutText(group[1], kFirstResult, block.result_b, kResultTextWidth);
  PutText(group[1], kSecondResult, block.result_c, kResultTextWidth);
  PutText(group[2], kFirstResult, block.result_d, kResultTextWidth);
  PutText(group[2], kSecondResult, block.result_e, kResultTextWidth);
  return group;
}

std::string TransferFileName(int gage) {
  return "CALX-" + NumText(gage);
}

}  // namespace spc
