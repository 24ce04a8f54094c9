/*
 * Turns a transfer block into a byte string and back, and maps a study type to its program name
 * and its title. Encoding runs the fields through a Writer, then puts a header with the body's
 * length in front. Decoding checks that header before a Reader takes the fields in the same order,
 * so a change to the field order or a width changes the format for both directions.
 */
#include "transfer/transfer_block.h"

#include "store/coding.h"

namespace spc {
namespace {

constexpr char kMagic[4] = {'S', 'P', 'C', 'T'};
constexpr int16_t kVersion = 1;
constexpr size_t kHeaderBytes = 10;  // magic, version, length of what follows

// Walks the fields in their order; the same walk encodes and decodes.
template <class Io, class Block>
void Walk(Io& io, Block& b) {
  io.Text(b.default_directory);
  io.Raw(b.unused1);
  io.Text(b.colour_set);
  io.Text(b.first_transfer);
  io.Int(b.study_type);
  io.Raw(b.unused2);
  io.Fixed(b.result_a, kResultTextWidth);
  io.Fixed(b.result_b, kResultTextWidth);
  io.Fixed(b.result_c, kResultTextWidth);
  io.Fixed(b.result_d, kResultTextWidth);
  io.Fixed(b.result_e, kResultTextWidth);
  io.Fixed(b.result_f, kShortResultTextWidth);
}

struct Writer {
  std::string out;
  void Int(int16_t v) {
    char b[2];
    EncodeInt16(b, v);
    out.append(b, 2);
  }
  void Raw(const UnusedBytes& bytes) { out.append(bytes.data(), bytes.size()); }
  // The length goes first as a 16-bit number. Text beyond kMaxTransferText is cut without an
  // error, which keeps it within the limit that Reader::Text enforces.
  void Text(const std::string& s) {
    size_t n = s.size() < kMaxTransferText ? s.size() : kMaxTransferText;
    Int(static_cast<int16_t>(n));
    out.append(s, 0, n);
  }
  void Fixed(const std::string& s, size_t width) { out += FitText(s, width); }
};

// Holds a reference to the input, so those bytes must outlive it. The first error sticks: Need
// then refuses every later read, and the walk runs on without moving pos.
struct Reader {
  const std::string& in;
  size_t pos;
  std::string error;
  bool Need(size_t n, const char* what) {
    if (!error.empty()) return false;
    // The unsigned subtraction cannot wrap, because pos starts at the header's end, which the
    // caller has checked, and advances only by amounts granted here.
    if (in.size() - pos < n) {
      error = std::string("the transfer block is truncated (in ") + what + ")";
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
  void Raw(UnusedBytes& bytes) {
    if (Need(bytes.size(), "an unused field")) {
      in.copy(bytes.data(), bytes.size(), pos);
      pos += bytes.size();
    }
  }
  void Text(std::string& s) {
    int16_t n = 0;
    Int(n);
    // After a failed Int, n is still 0 and would otherwise pass for an empty text.
    if (!error.empty()) return;
    if (n < 0 || static_cast<size_t>(n) > kMaxTransferText) {
      error = "the transfer block holds a text of length " + std::to_string(n) + ", outside 0 to " +
              std::to_string(kMaxTransferText);
      return;
    }
    if (Need(static_cast<size_t>(n), "a text")) {
      s.assign(in, pos, static_cast<size_t>(n));
      pos += static_cast<size_t>(n);
    }
  }
  void Fixed(std::string& s, size_t width) {
    if (Need(width, "a result text")) {
      // Takes all width characters, so any padding stays in the text.
      s.assign(in, pos, width);
      pos += width;
    }
  }
};

}  // namespace

std::string EncodeTransferBlock(const TransferBlock& block) {
  Writer w;
  Walk(w, block);
  std::string out(kMagic, 4);
  char b[6];
  EncodeInt16(b, kVersion);
  // Counts the body alone: a 90-byte body gives a 100-byte block.
  EncodeUint32(b + 2, static_cast<uint32_t>(w.out.size()));
  out.append(b, 6);
  out += w.out;
  return out;
}

// Sets error only when it returns nullopt.
std::optional<TransferBlock> DecodeTransferBlock(const std::string& bytes, std::string& error) {
  if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, kMagic, 4) != 0) {
    error = "the transfer block does not begin with its header";
    return std::nullopt;
  }
  if (DecodeInt16(&bytes[4]) != kVersion) {
    error = "the transfer block has an unknown version";
    return std::nullopt;
  }
  const size_t length = DecodeUint32(&bytes[6]);
  const size_t body = bytes.size() - kHeaderBytes;
  if (length != body) {
    error = length > body ? "the transfer block is truncated"
                          : "the transfer block is longer than its header says";
    return std::nullopt;
  }
  TransferBlock block;
  Reader r{bytes, kHeaderBytes, {}};
  Walk(r, block);
  if (!r.error.empty()) {
    error = r.error;
    return std::nullopt;
  }
  // A header length that matches the body does not prove the fields fill it; leftover bytes are
  // refused here.
  if (r.pos != bytes.size()) {
    error = "the transfer block is longer than its fields";
    return std::nullopt;
  }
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
    // Decoding does not check the study type, so an unknown one lands here along with the short
    // method.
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
