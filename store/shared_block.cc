/*
 * Turns the shared block into framed bytes and back, and gets or sets the flag of one sample row.
 * Walk lists the fields once and runs with a BlockWriter to encode or a BlockReader to decode, so
 * the two directions cannot differ in order. Decoding passes three checks in turn: the frame, the
 * reader's Finish after the walk, and the ranges of the counts that go with the fixed arrays.
 */
#include "store/shared_block.h"

#include "store/block_codec.h"

namespace spc {

SampleFlag RowFlag(const SharedBlock& b, int row) {
  // The row is not checked here; callers must keep it within 0 to kMaxSamples.
  return DecodeSampleFlag(b.sample_flags[static_cast<size_t>(row)]);
}

void SetRowFlag(SharedBlock& b, int row, SampleFlag flag) {
  b.sample_flags[static_cast<size_t>(row)] = std::string(1, SampleFlagByte(flag));
}

namespace {

constexpr char kTag[5] = "SPCB";
constexpr size_t kMaxText = 0x7FFF;
const char kName[] = "shared block";
constexpr int16_t kVersion = 1;

// Walks the fields in their order; the same walk encodes and decodes.
template <class Io, class Block>
void Walk(Io& io, Block& b) {
  // The order of these calls is the binary form. Moving, removing or inserting one shifts what
  // every later field is read from, so both ends must change together.
  io.Text(b.volume_letter, kMaxText);
  io.Int(b.product_number);
  io.Int(b.study_number);
  io.Fixed(b.product_name, 16);
  io.Fixed(b.product_id, 8);
  io.Fixed(b.product_user_field1, 10);
  io.Fixed(b.study_user_field1, 10);
  io.Int(b.characteristic_number);
  io.Fixed(b.product_user_field2, 10);
  io.Fixed(b.product_user_field3, 10);
  io.Fixed(b.study_user_field2, 10);
  io.Fixed(b.study_user_field3, 10);
  io.Int(b.range_from);
  io.Int(b.range_to);
  io.Text(b.range_start_date, kMaxText);
  io.Text(b.range_end_date, kMaxText);
  io.Text(b.report_type_code, kMaxText);
  io.Int(b.characteristic_count);
  io.Int(b.product_count);
  io.Int(b.study_count);
  io.Text(b.data_root, kMaxText);
  io.Text(b.display_type, kMaxText);
  io.Text(b.colour_set, kMaxText);
  io.Text(b.report_heading, kMaxText);
  io.Int(b.handoff_code);
  io.Text(b.family_code, kMaxText);
  // The arrays travel whole, unused row 0 included: 101 rows of 3 texts make 303 texts, however
  // many samples were retrieved.
  for (auto& row : b.sample_texts)
    for (auto& t : row) io.Text(t, kMaxText);
  for (auto& row : b.readings)
    for (auto& v : row) io.Single(v);
  for (auto& f : b.sample_flags) io.Text(f, kMaxText);
  for (auto& v : b.individual_values) io.Single(v);
  for (auto& v : b.moving_ranges) io.Single(v);
  for (auto& row : b.chart_constants)
    for (auto& v : row) io.Single(v);
  // Padded with zero bytes, matching the field's initial value, where the other fixed texts name
  // no padding of their own.
  io.Fixed(b.reserved, kSharedReservedBytes, '\0');
  io.Fixed(b.characteristic_name, 15);
  io.Fixed(b.units, 10);
  io.Single(b.specified_value);
  io.Single(b.tolerance_plus);
  io.Single(b.tolerance_minus);
  io.Int(b.digits_left);
  io.Int(b.digits_right);
  io.Single(b.base_value);
  io.Single(b.multiplier);
  io.Single(b.lcl_x);
  io.Single(b.ucl_x);
  io.Single(b.ucl_r);
  io.Single(b.reserved_value1);
  io.Single(b.reserved_value2);
  io.Text(b.sigma_basis, kMaxText);
  io.Text(b.display_flags, kMaxText);
  io.Int(b.rollover_point);
  io.Int(b.non_deleted_count);
  io.Int(b.retrieved_count);
  io.Int(b.readings_per_sample);
  io.Single(b.mean);
  io.Single(b.average_moving_range);
  io.Int(b.histogram_cells);
  io.Int(b.plot_parameter1);
  io.Int(b.plot_parameter2);
  io.Text(b.cell_setup_text, kMaxText);
  io.TrailingInt(b.range_chosen);
  io.TrailingInt(b.batch_reports);
}

// A count to check after decoding: the member pointer lets one loop test different fields, and the
// name goes into the error message.
struct CountLimit {
  const char* name;
  int16_t SharedBlock::*field;
  int16_t max;
};

}  // namespace

std::string EncodeSharedBlock(const SharedBlock& block) {
  BlockWriter w;
  w.out.reserve(16 * 1024);  // a block is about 9 KB: one allocation instead of ten doublings
  Walk(w, block);
  return FrameBlock(kTag, kVersion, w.out);
}

bool DecodeSharedBlock(const std::string& bytes, SharedBlock& block, std::string& error) {
  if (!CheckBlockFrame(bytes, kTag, kVersion, kName, error)) return false;
  BlockReader r(bytes, kName);
  Walk(r, block);
  // Walk returns no status, so faults met while reading come out here, after fields of the
  // caller's block have already been overwritten.
  if (!r.Finish(error)) return false;
  static const CountLimit kLimits[] = {
      {"count of retrieved samples", &SharedBlock::retrieved_count, kMaxSamples},
      {"count of non-deleted samples", &SharedBlock::non_deleted_count, kMaxSamples},
      {"readings per sample", &SharedBlock::readings_per_sample, kMaxReadings},
      {"number of characteristics", &SharedBlock::characteristic_count, kMaxCharacteristics},
      {"characteristic number", &SharedBlock::characteristic_number, kMaxCharacteristics},
  };
  // A block can be well formed and still hold a count that would run past an array. With
  // kMaxSamples 100, a retrieved count of 100 passes, while 101 or -1 is refused; the first count
  // out of range is the one reported.
  for (const CountLimit& l : kLimits) {
    int16_t v = block.*(l.field);
    if (v < 0 || v > l.max) {
      error = std::string("the shared block's ") + l.name + " (" + std::to_string(v) +
              ") is outside 0 to " + std::to_string(l.max);
      return false;
    }
  }
  return true;
}

std::optional<SharedBlock> DecodeSharedBlock(const std::string& bytes, std::string& error) {
  // Decoded in place: a block is 17 KB, and each copy on the stack costs a start page faults.
  std::optional<SharedBlock> block(std::in_place);
  // Dropping the block on failure keeps half-read fields from the caller.
  if (!DecodeSharedBlock(bytes, *block, error)) block.reset();
  return block;
}

}  // namespace spc
