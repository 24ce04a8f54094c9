/*
 * Packs a gage study's results into a framed block and unpacks them, and maps study types to
 * program and display names. As one Walk serves BlockWriter and BlockReader, a change to it alters
 * both directions at once.
 */
#include "store/transfer_block.h"

#include "store/block_codec.h"

namespace spc {
namespace {

constexpr char kTag[5] = "SPCT";
const char kName[] = "transfer block";
constexpr int16_t kVersion = 1;

// Walks the fields in their order; the same walk encodes and decodes.
template <class Io, class Block>
void Walk(Io& io, Block& b) {
  io.Text(b.default_directory, kMaxTransferText);
  // The unused bytes still travel, holding their place so that the fields after them stay in
  // position.
  io.Raw(b.unused1);
  io.Text(b.colour_set, kMaxTransferText);
  io.Text(b.first_transfer, kMaxTransferText);
  io.Int(b.study_type);
  io.Raw(b.unused2);
  io.Fixed(b.result_a, kResultTextWidth);
  io.Fixed(b.result_b, kResultTextWidth);
  io.Fixed(b.result_c, kResultTextWidth);
  io.Fixed(b.result_d, kResultTextWidth);
  io.Fixed(b.result_e, kResultTextWidth);
  io.Fixed(b.result_f, kShortResultTextWidth);
}

}  // namespace

std::string EncodeTransferBlock(const TransferBlock& block) {
  BlockWriter w;
  Walk(w, block);
  return FrameBlock(kTag, kVersion, w.out);
}

std::optional<TransferBlock> DecodeTransferBlock(const std::string& bytes, std::string& error) {
  if (!CheckBlockFrame(bytes, kTag, kVersion, kName, error)) return std::nullopt;
  TransferBlock block;
  BlockReader r(bytes, kName);
  Walk(r, block);
  // Read faults surface only here, so the block must not be used before Finish has passed.
  if (!r.Finish(error)) return std::nullopt;
  return block;
}

const char* StudyProgramName(int16_t study_type) {
  switch (study_type) {
    case study::kLongMethod:
      return "GR-FULL";
    case study::kGageAccuracy:
      return "GR-BIAS";
    case study::kGageLinearity:
      return "GR-SLOPE";
    // The short method has no case of its own and lands here with unknown types; StudyTypeName
    // tells them apart, giving 0 or 5 an empty name.
    default:
      return "GR-QUICK";
  }
}

const char* StudyTypeName(int16_t study_type) {
  switch (study_type) {
    case study::kShortMethod:
      return "SHORT METHOD";
    case study::kLongMethod:
      return "LONG METHOD";
    case study::kGageAccuracy:
      return "GAGE ACCURACY";
    case study::kGageLinearity:
      return "GAGE LINEARITY";
    default:
      return "";
  }
}

}  // namespace spc
