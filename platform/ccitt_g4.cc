#include "platform/ccitt_g4.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace spc {

// T.4, the terminating and make-up code tables.
const FaxCode kWhiteTerminatingCodes[64] = {
    {0b00110101, 8}, {0b000111, 6},   {0b0111, 4},     {0b1000, 4},     {0b1011, 4},
    {0b1100, 4},     {0b1110, 4},     {0b1111, 4},     {0b10011, 5},    {0b10100, 5},
    {0b00111, 5},    {0b01000, 5},    {0b001000, 6},   {0b000011, 6},   {0b110100, 6},
    {0b110101, 6},   {0b101010, 6},   {0b101011, 6},   {0b0100111, 7},  {0b0001100, 7},
    {0b0001000, 7},  {0b0010111, 7},  {0b0000011, 7},  {0b0000100, 7},  {0b0101000, 7},
    {0b0101011, 7},  {0b0010011, 7},  {0b0100100, 7},  {0b0011000, 7},  {0b00000010, 8},
    {0b00000011, 8}, {0b00011010, 8}, {0b00011011, 8}, {0b00010010, 8}, {0b00010011, 8},
    {0b00010100, 8}, {0b00010101, 8}, {0b00010110, 8}, {0b00010111, 8}, {0b00101000, 8},
    {0b00101001, 8}, {0b00101010, 8}, {0b00101011, 8}, {0b00101100, 8}, {0b00101101, 8},
    {0b00000100, 8}, {0b00000101, 8}, {0b00001010, 8}, {0b00001011, 8}, {0b01010010, 8},
    {0b01010011, 8}, {0b01010100, 8}, {0b01010101, 8}, {0b00100100, 8}, {0b00100101, 8},
    {0b01011000, 8}, {0b01011001, 8}, {0b01011010, 8}, {0b01011011, 8}, {0b01001010, 8},
    {0b01001011, 8}, {0b00110010, 8}, {0b00110011, 8}, {0b00110100, 8},
};

const FaxCode kBlackTerminatingCodes[64] = {
    {0b0000110111, 10},
    {0b010, 3},
    {0b11, 2},
    {0b10, 2},
    {0b011, 3},
    {0b0011, 4},
    {0b0010, 4},
    {0b00011, 5},
    {0b000101, 6},
    {0b000100, 6},
    {0b0000100, 7},
    {0b0000101, 7},
    {0b0000111, 7},
    {0b00000100, 8},
    {0b00000111, 8},
    {0b000011000, 9},
    {0b0000010111, 10},
    {0b0000011000, 10},
    {0b0000001000, 10},
    {0b00001100111, 11},
    {0b00001101000, 11},
    {0b00001101100, 11},
    {0b00000110111, 11},
    {0b00000101000, 11},
    {0b00000010111, 11},
    {0b00000011000, 11},
    {0b000011001010, 12},
    {0b000011001011, 12},
    {0b000011001100, 12},
    {0b000011001101, 12},
    {0b000001101000, 12},
    {0b000001101001, 12},
    {0b000001101010, 12},
    {0b000001101011, 12},
    {0b000011010010, 12},
    {0b000011010011, 12},
    {0b000011010100, 12},
    {0b000011010101, 12},
    {0b000011010110, 12},
    {0b000011010111, 12},
    {0b000001101100, 12},
    {0b000001101101, 12},
    {0b000011011010, 12},
    {0b000011011011, 12},
    {0b000001010100, 12},
    {0b000001010101, 12},
    {0b000001010110, 12},
    {0b000001010111, 12},
    {0b000001100100, 12},
    {0b000001100101, 12},
    {0b000001010010, 12},
    {0b000001010011, 12},
    {0b000000100100, 12},
    {0b000000110111, 12},
    {0b000000111000, 12},
    {0b000000100111, 12},
    {0b000000101000, 12},
    {0b000001011000, 12},
    {0b000001011001, 12},
    {0b000000101011, 12},
    {0b000000101100, 12},
    {0b000001011010, 12},
    {0b000001100110, 12},
    {0b000001100111, 12},
};

const FaxCode kWhiteMakeUpCodes[27] = {
    {0b11011, 5},     {0b10010, 5},     {0b010111, 6},    {0b0110111, 7},   {0b00110110, 8},
    {0b00110111, 8},  {0b01100100, 8},  {0b01100101, 8},  {0b01101000, 8},  {0b01100111, 8},
    {0b011001100, 9}, {0b011001101, 9}, {0b011010010, 9}, {0b011010011, 9}, {0b011010100, 9},
    {0b011010101, 9}, {0b011010110, 9}, {0b011010111, 9}, {0b011011000, 9}, {0b011011001, 9},
    {0b011011010, 9}, {0b011011011, 9}, {0b010011000, 9}, {0b010011001, 9}, {0b010011010, 9},
    {0b011000, 6},    {0b010011011, 9},
};

const FaxCode kBlackMakeUpCodes[27] = {
    {0b0000001111, 10},    {0b000011001000, 12},  {0b000011001001, 12},  {0b000001011011, 12},
    {0b000000110011, 12},  {0b000000110100, 12},  {0b000000110101, 12},  {0b0000001101100, 13},
    {0b0000001101101, 13}, {0b0000001001010, 13}, {0b0000001001011, 13}, {0b0000001001100, 13},
    {0b0000001001101, 13}, {0b0000001110010, 13}, {0b0000001110011, 13}, {0b0000001110100, 13},
    {0b0000001110101, 13}, {0b0000001110110, 13}, {0b0000001110111, 13}, {0b0000001010010, 13},
    {0b0000001010011, 13}, {0b0000001010100, 13}, {0b0000001010101, 13}, {0b0000001011010, 13},
    {0b0000001011011, 13}, {0b0000001100100, 13}, {0b0000001100101, 13},
};

const FaxCode kSharedMakeUpCodes[13] = {
    {0b00000001000, 11},  {0b00000001100, 11},  {0b00000001101, 11},  {0b000000010010, 12},
    {0b000000010011, 12}, {0b000000010100, 12}, {0b000000010101, 12}, {0b000000010110, 12},
    {0b000000010111, 12}, {0b000000011100, 12}, {0b000000011101, 12}, {0b000000011110, 12},
    {0b000000011111, 12},
};

namespace {

// T.4, the two-dimensional mode codes.
constexpr FaxCode kPass{0b0001, 4};
constexpr FaxCode kHorizontal{0b001, 3};
// By a1 - b1, from -3 (VL3) to 3 (VR3).
constexpr FaxCode kVertical[7] = {{0b0000010, 7}, {0b000010, 6}, {0b010, 3},    {0b1, 1},
                                  {0b011, 3},     {0b000011, 6}, {0b0000011, 7}};
constexpr FaxCode kEndOfLine{0b000000000001, 12};

// Gathers code words in a 64-bit accumulator and stores them 32 bits at a time into room
// made beforehand, so that a code word costs a shift and an or, and now and then a store.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  // Room for `bits` more bits.
  void Reserve(size_t bits) {
    const size_t need = size_ + bits / 8 + 8;
    if (need > out_.size()) out_.resize(std::max(need, 2 * out_.size()));
    data_ = out_.data();
  }
  // At most 32 bits: fewer than 32 wait in the accumulator, so nothing is shifted out.
  void Put(uint32_t bits, int length) {
    bits_ = bits_ << length | bits;
    count_ += length;
    if (count_ >= 32) {
      count_ -= 32;
      auto word = static_cast<uint32_t>(bits_ >> count_);
      if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
      std::memcpy(data_ + size_, &word, 4);
      size_ += 4;
    }
  }
  void Put(FaxCode code) { Put(code.bits, code.length); }
  // A run of one colour: make-up codes for its multiples of 64, then a terminating code.
  void PutRun(int run, const FaxCode* terminating, const FaxCode* make_up) {
    // Longer runs than the tables reach repeat the longest make-up code.
    while (run >= 2560 + 64) {
      Put(kSharedMakeUpCodes[12]);
      run -= 2560;
    }
    if (run >= 1792) {
      Put(kSharedMakeUpCodes[run / 64 - 28]);
    } else if (run >= 64) {
      Put(make_up[run / 64 - 1]);
    }
    Put(terminating[run % 64]);
  }
  // The bits still waiting, and zero bits to a whole byte; the string holds the data alone.
  void Finish() {
    Reserve(64);
    while (count_ >= 8) {
      count_ -= 8;
      data_[size_++] = static_cast<char>(bits_ >> count_);
    }
    if (count_ > 0) data_[size_++] = static_cast<char>(bits_ << (8 - count_));
    count_ = 0;
    out_.resize(size_);
  }

 private:
  std::string& out_;
  char* data_ = nullptr;
  size_t size_ = 0;
  uint64_t bits_ = 0;
  int count_ = 0;
};

// Eight pixel bytes as eight bits, the first pixel lowest: a bit is set for a nonzero byte.
inline unsigned PackEight(const uint8_t* pixels) {
  uint64_t v;
  std::memcpy(&v, pixels, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  // The top bit of each byte says whether the byte is nonzero.
  const uint64_t nonzero = (((v & kLow7) + kLow7) | v) & ~kLow7;
  // Byte i's top bit (8i + 7) moves to bit 56 + i; no two products meet, so nothing carries.
  return static_cast<unsigned>((nonzero * 0x0002040810204081ULL) >> 56);
}

// The changing elements of a row: the columns whose pixel differs from the one on its left
// (the first compared with white), in order, so that the even ones start black runs; then
// four times the width, the imaginary elements past the row's end that the coding may look at.
// `changes` holds width + 5 entries. Returns the number of real ones.
int FindChanges(const uint8_t* row, int width, std::vector<uint64_t>& words, int* changes) {
  const int word_count = (width + 63) / 64;
  for (int w = 0; w < word_count; ++w) {
    const int start = w * 64;
    const int end = std::min(width, start + 64);
    uint64_t word = 0;
    int x = start;
    for (; x + 8 <= end; x += 8) word |= static_cast<uint64_t>(PackEight(row + x)) << (x - start);
    for (; x < end; ++x) word |= static_cast<uint64_t>(row[x] != 0) << (x - start);
    words[static_cast<size_t>(w)] = word;
  }
  int n = 0;
  uint64_t left = 0;  // the pixel left of the word's first, white before the row
  for (int w = 0; w < word_count; ++w) {
    const uint64_t word = words[static_cast<size_t>(w)];
    uint64_t differ = word ^ (word << 1 | left);
    left = word >> 63;
    while (differ != 0) {
      changes[n++] = w * 64 + std::countr_zero(differ);
      differ &= differ - 1;
    }
  }
  // A row that ends black short of a whole word: the white past it is no change of the row.
  if (n > 0 && changes[n - 1] == width) --n;
  for (int i = 0; i < 4; ++i) changes[n + i] = width;
  return n;
}

}  // namespace

std::string EncodeGroup4(const Bitmap& picture) {
  std::string out;
  const int width = picture.width;
  if (width <= 0 || picture.height <= 0) return out;
  BitWriter writer(out);
  // Room for 16 bytes a row, more than most rows of a chart take.
  writer.Reserve(static_cast<size_t>(picture.height) * 128);
  // The most bits a mode takes: its code and two runs, each its make-up codes and a
  // terminating code. A row takes at most a mode for each change of it and of the row above,
  // and one for its end.
  const size_t mode_bits = 3 + 2 * (12 * static_cast<size_t>(width / 2560) + 13 + 13);
  std::vector<uint64_t> words(static_cast<size_t>(width + 63) / 64);
  std::vector<int> buffers(2 * (static_cast<size_t>(width) + 5));
  int* reference = buffers.data();
  int* coding = reference + width + 5;
  // The row above the first is white: no change but the imaginary ones.
  int reference_count = 0;
  for (int i = 0; i < 4; ++i) reference[i] = width;
  const uint8_t* row = picture.pixels.data();
  for (int y = 0; y < picture.height; ++y, row += width) {
    if (y > 0 && std::memcmp(row, row - width, static_cast<size_t>(width)) == 0) {
      // A row like the one above (a stretched screen repeats its rows): each change and the
      // row's end in vertical mode V0, a one bit each.
      writer.Reserve(static_cast<size_t>(reference_count) + 1);
      int ones = reference_count + 1;
      for (; ones >= 32; ones -= 32) writer.Put(0xFFFFFFFFu, 32);
      writer.Put((1u << ones) - 1, ones);
      continue;
    }
    const int coding_count = FindChanges(row, width, words, coding);
    writer.Reserve(static_cast<size_t>(reference_count + coding_count + 2) * mode_bits);
    // a0 starts imaginary left of the row, white; coding[i] is a1, and a0 is white while i
    // is even. reference[k] is the first change of the row above right of a0.
    int a0 = -1;
    int i = 0, k = 0;
    while (a0 < width) {
      while (reference[k] <= a0) ++k;
      // b1 has the colour a1 starts, the one opposite to a0's.
      const int b = k + ((k ^ i) & 1);
      const int b1 = reference[b], b2 = reference[b + 1];
      const int a1 = coding[i];
      if (b2 < a1) {
        writer.Put(kPass);
        a0 = b2;
        continue;
      }
      const int d = a1 - b1;
      if (d >= -3 && d <= 3) {
        writer.Put(kVertical[d + 3]);
        a0 = a1;
        ++i;
        continue;
      }
      const int a2 = coding[i + 1];
      writer.Put(kHorizontal);
      const int first = a1 - std::max(a0, 0), second = a2 - a1;
      if ((i & 1) == 0) {
        writer.PutRun(first, kWhiteTerminatingCodes, kWhiteMakeUpCodes);
        writer.PutRun(second, kBlackTerminatingCodes, kBlackMakeUpCodes);
      } else {
        writer.PutRun(first, kBlackTerminatingCodes, kBlackMakeUpCodes);
        writer.PutRun(second, kWhiteTerminatingCodes, kWhiteMakeUpCodes);
      }
      a0 = a2;
      i += 2;
    }
    std::swap(reference, coding);
    reference_count = coding_count;
  }
  // The end-of-facsimile block.
  writer.Reserve(2 * kEndOfLine.length);
  writer.Put(kEndOfLine);
  writer.Put(kEndOfLine);
  writer.Finish();
  return out;
}

std::string Group4Parameters(const Bitmap& picture) {
  // Flags as 1 and 0: cairo 1.16 takes "true" or "false" only as the text's last word, and
  // leaves the image out of the PDF altogether when it cannot read the parameters.
  return "Columns=" + std::to_string(picture.width) + " Rows=" + std::to_string(picture.height) +
         " K=-1 EndOfLine=0 EncodedByteAlign=0 EndOfBlock=1 BlackIs1=0";
}

}  // namespace spc
