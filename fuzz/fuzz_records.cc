// Record decoders of the data files: any bytes of any length decode without reading out of
// bounds, and a record written back from what was decoded keeps its length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "manager/state/current_records.h"
#include "store/characteristic_record.h"
#include "store/corrective_record.h"
#include "store/file_names.h"
#include "store/product_record.h"
#include "store/sample_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int characteristics = data[0] % 12;  // 0..11: beyond the ten a product can hold too
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string product = bytes;
  product.resize(100, ' ');
  spc::EncodeProductRecord(product, spc::DecodeProductRecord(product));
  if (product.size() != 100) __builtin_trap();

  std::string characteristic = bytes;
  characteristic.resize(100, ' ');
  spc::EncodeCharacteristicRecord(characteristic, spc::DecodeCharacteristicRecord(characteristic));
  if (characteristic.size() != 100) __builtin_trap();

  std::string header = bytes;
  header.resize(50, ' ');
  spc::EncodeStudyHeader(header, spc::DecodeStudyHeader(header));

  std::string sample = bytes;
  sample.resize(static_cast<size_t>(spc::SampleRecordLength(characteristics)), ' ');
  const size_t length = sample.size();
  spc::EncodeSampleRecord(sample, spc::DecodeSampleRecord(sample, characteristics));
  if (sample.size() != length) __builtin_trap();

  std::string corrective = bytes;
  corrective.resize(spc::kCorrectiveRecordLength, ' ');
  for (int c = 1; c <= 10; ++c) {
    spc::CorrectiveCodes codes = spc::DecodeCorrectiveCodes(corrective, c);
    spc::EncodeCorrectiveCodes(corrective, c, codes);
    spc::IsNoCode(codes.average);
  }
  if (corrective.size() != static_cast<size_t>(spc::kCorrectiveRecordLength)) __builtin_trap();

  std::string slot = bytes;
  slot.resize(spc::kSlotWidth, ' ');
  spc::DecodeSlot(slot);
  spc::IsDeletedStudyMark(bytes);
  return 0;
}
