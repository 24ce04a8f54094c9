// The blocks that travel between programs: a damaged block is refused, never read past its
// end, and a block that decodes encodes to bytes that decode to the same block.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/shared_block.h"
#include "store/transfer_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  if (data[0] & 1) {
    auto block = spc::DecodeSharedBlock(bytes, error);
    if (block) {
      std::string again = spc::EncodeSharedBlock(*block);
      auto second = spc::DecodeSharedBlock(again, error);
      if (!second || spc::EncodeSharedBlock(*second) != again) __builtin_trap();
    }
  } else {
    auto block = spc::DecodeTransferBlock(bytes, error);
    if (block) {
      std::string again = spc::EncodeTransferBlock(*block);
      auto second = spc::DecodeTransferBlock(again, error);
      if (!second || spc::EncodeTransferBlock(*second) != again) __builtin_trap();
    }
  }
  return 0;
}
