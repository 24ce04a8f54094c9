// The files of a calibration data base: the gage library CALGAGES and the transfer file CALX-n
// of each gage. CALXFER and the gage library program both read and write them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/transfer_block.h"

namespace spc {

// CALGAGES: record n is gage n. Only these fields are interpreted; every rewrite replaces some
// of them in the record as read, so the other bytes (41-90, 92-99) stay as they were.
namespace gage_record {
inline constexpr int kLength = 100;
inline constexpr size_t kStatus = 0;  // "D": an empty entry
inline constexpr size_t kId = 1;
inline constexpr size_t kIdWidth = 20;
inline constexpr size_t kDescription = 21;
inline constexpr size_t kDescriptionWidth = 20;
inline constexpr size_t kTransferFlag = 91;  // "Y": the gage receives transfers
}  // namespace gage_record

inline constexpr char kEmptyGage = 'D';
inline constexpr char kGageInUse = ' ';
inline constexpr char kTransfersOn = 'Y';
inline constexpr char kTransfersOff = 'N';

// A gage record as read; bytes holds all 100 bytes.
struct GageRecord {
  std::string bytes = std::string(gage_record::kLength, ' ');
  bool empty() const { return bytes[gage_record::kStatus] == kEmptyGage; }
  std::string id() const { return bytes.substr(gage_record::kId, gage_record::kIdWidth); }
  std::string description() const {
    return bytes.substr(gage_record::kDescription, gage_record::kDescriptionWidth);
  }
  bool receives_transfers() const { return bytes[gage_record::kTransferFlag] == kTransfersOn; }
  void EnableTransfers() { bytes[gage_record::kTransferFlag] = kTransfersOn; }

  // Each setter writes its own field alone, cut or blank-padded to its width.
  void SetId(std::string_view text);
  void SetDescription(std::string_view text);
  // "Y" when on; off writes "N".
  void SetReceivesTransfers(bool on);
  // Deletion: status "D", id, description and transfer flag blank. The record keeps its
  // number, so the gage's transfer file stays its own and no other gage ever takes it.
  void MarkEmpty();
};

// A record for a new gage: in use, the three fields given, every other byte blank.
GageRecord NewGageRecord(std::string_view id, std::string_view description, bool receives);

// CALX-n: 110-byte records, three for each transfer.
namespace transfer_record {
inline constexpr int kLength = 110;
inline constexpr int kPerTransfer = 3;
// First record of a group.
inline constexpr size_t kMarkerN = 0;  // "N"
inline constexpr size_t kMarker3 = 1;  // "3"
inline constexpr size_t kStudyName = 2;
inline constexpr size_t kResultA = 47;
inline constexpr size_t kResultF = 92;
inline constexpr size_t kNotWritten = 102;  // bytes 102-109: blanks
// Second and third records: two results, then 20 blanks.
inline constexpr size_t kFirstResult = 0;
inline constexpr size_t kSecondResult = 45;
inline constexpr size_t kTrailingBlanks = 90;
inline constexpr int64_t kGroupLength = int64_t{kLength} * kPerTransfer;  // one transfer
}  // namespace transfer_record

// The three records of one transfer of the block's results.
std::array<std::string, transfer_record::kPerTransfer> EncodeTransferGroup(
    const TransferBlock& block);

// One transfer as its group holds it: every text as written, blanks included.
struct TransferGroup {
  std::string marks;  // bytes 0-1 of the first record: "N3" as CALXFER writes them
  std::string study_name;
  std::string result_a, result_b, result_c, result_d, result_e, result_f;
  bool operator==(const TransferGroup&) const = default;
};
// The texts of a group from its 330 bytes; bytes missing at the end read as blanks.
TransferGroup DecodeTransferGroup(std::string_view bytes);

inline constexpr std::string_view kGageLibraryName = "CALGAGES";
// "CALX-7" for gage 7.
std::string TransferFileName(int gage);

}  // namespace spc
