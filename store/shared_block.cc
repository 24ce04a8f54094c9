#include "store/shared_block.h"

#include "store/coding.h"

namespace spc {
namespace {

constexpr char kMagic[4] = {'S', 'P', 'C', 'B'};
constexpr int16_t kVersion = 1;
constexpr size_t kHeaderBytes = 10;  // magic, version, length of what follows

// Walks the fields in their order; the same walk encodes and decodes.
template <class Io, class Block>
void Walk(Io& io, Block& b) {
  io.Text(b.volume_letter);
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
  io.Text(b.range_start_date);
  io.Text(b.range_end_date);
  io.Text(b.report_type_code);
  io.Int(b.characteristic_count);
  io.Int(b.product_count);
  io.Int(b.study_count);
  io.Text(b.data_root);
  io.Text(b.display_type);
  io.Text(b.colour_set);
  io.Text(b.report_heading);
  io.Int(b.handoff_code);
  io.Text(b.family_code);
  for (auto& row : b.sample_texts)
    for (auto& t : row) io.Text(t);
  for (auto& row : b.readings)
    for (auto& v : row) io.Single(v);
  for (auto& f : b.sample_flags) io.Text(f);
  for (auto& v : b.individual_values) io.Single(v);
  for (auto& v : b.moving_ranges) io.Single(v);
  for (auto& row : b.chart_constants)
    for (auto& v : row) io.Single(v);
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
  io.Text(b.sigma_basis);
  io.Text(b.display_flags);
  io.Int(b.rollover_point);
  io.Int(b.non_deleted_count);
  io.Int(b.retrieved_count);
  io.Int(b.readings_per_sample);
  io.Single(b.mean);
  io.Single(b.average_moving_range);
  io.Int(b.histogram_cells);
  io.Int(b.plot_parameter1);
  io.Int(b.plot_parameter2);
  io.Text(b.cell_setup_text);
}

struct Writer {
  std::string out;
  void Int(int16_t v) {
    char b[2];
    EncodeInt16(b, v);
    out.append(b, 2);
  }
  void Single(float v) {
    char b[4];
    EncodeSingle(b, v);
    out.append(b, 4);
  }
  void Text(const std::string& s) {
    size_t n = s.size() > 0x7FFF ? 0x7FFF : s.size();
    Int(static_cast<int16_t>(n));
    out.append(s, 0, n);
  }
  void Fixed(const std::string& s, size_t width, char pad = ' ') {
    std::string f = s.substr(0, width);
    f.resize(width, pad);
    out += f;
  }
};

struct Reader {
  const std::string& in;
  size_t pos;
  size_t end;
  std::string error;
  bool Need(size_t n, const char* what) {
    if (!error.empty()) return false;
    if (end - pos < n) {
      error = std::string("the shared block is truncated (in ") + what + ")";
      return false;
    }
    return true;
  }
  void Int(int16_t& v) {
    if (Need(2, "a number")) {
      v = DecodeInt16(&in[pos]);
      pos += 2;
    }
  }
  void Single(float& v) {
    if (Need(4, "a real")) {
      v = DecodeSingle(&in[pos]);
      pos += 4;
    }
  }
  void Text(std::string& s) {
    int16_t n = 0;
    Int(n);
    if (!error.empty()) return;
    if (n < 0) {
      error = "the shared block holds a text of negative length";
      return;
    }
    if (Need(static_cast<size_t>(n), "a text")) {
      s.assign(in, pos, static_cast<size_t>(n));
      pos += static_cast<size_t>(n);
    }
  }
  void Fixed(std::string& s, size_t width, char = ' ') {
    if (Need(width, "a fixed text")) {
      s.assign(in, pos, width);
      pos += width;
    }
  }
};

struct CountLimit {
  const char* name;
  int16_t SharedBlock::*field;
  int16_t max;
};

}  // namespace

std::string EncodeSharedBlock(const SharedBlock& block) {
  Writer w;
  Walk(w, block);
  std::string out(kMagic, 4);
  char b[6];
  EncodeInt16(b, kVersion);
  EncodeUint32(b + 2, static_cast<uint32_t>(w.out.size()));
  out.append(b, 6);
  out += w.out;
  return out;
}

std::optional<SharedBlock> DecodeSharedBlock(const std::string& bytes, std::string& error) {
  if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, kMagic, 4) != 0) {
    error = "the shared block does not begin with its header";
    return std::nullopt;
  }
  if (DecodeInt16(&bytes[4]) != kVersion) {
    error = "the shared block has an unknown version";
    return std::nullopt;
  }
  size_t length = DecodeUint32(&bytes[6]);
  if (length != bytes.size() - kHeaderBytes) {
    error = length > bytes.size() - kHeaderBytes ? "the shared block is truncated"
                                                 : "the shared block is longer than its fields";
    return std::nullopt;
  }
  SharedBlock block;
  Reader r{bytes, kHeaderBytes, bytes.size(), {}};
  Walk(r, block);
  if (!r.error.empty()) {
    error = r.error;
    return std::nullopt;
  }
  if (r.pos != bytes.size()) {
    error = "the shared block is longer than its fields";
    return std::nullopt;
  }
  static const CountLimit kLimits[] = {
      {"count of retrieved samples", &SharedBlock::retrieved_count, kMaxSamples},
      {"count of non-deleted samples", &SharedBlock::non_deleted_count, kMaxSamples},
      {"readings per sample", &SharedBlock::readings_per_sample, kMaxReadings},
      {"number of characteristics", &SharedBlock::characteristic_count, kMaxCharacteristics},
      {"characteristic number", &SharedBlock::characteristic_number, kMaxCharacteristics},
  };
  for (const CountLimit& l : kLimits) {
    int16_t v = block.*(l.field);
    if (v < 0 || v > l.max) {
      error = std::string("the shared block's ") + l.name + " (" + std::to_string(v) +
              ") is outside 0 to " + std::to_string(l.max);
      return std::nullopt;
    }
  }
  return block;
}

}  // namespace spc
