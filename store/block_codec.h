// The framing and field coding shared by the blocks that travel between programs (the shared
// block and the transfer block): a 10-byte header (4-byte tag, version, length of the body),
// then fields written and read by one walk over the block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "store/coding.h"

namespace spc {

inline constexpr size_t kBlockHeaderBytes = 10;

struct BlockWriter {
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
  // A length-prefixed text, cut to max_length.
  void Text(const std::string& s, size_t max_length) {
    size_t n = s.size() < max_length ? s.size() : max_length;
    Int(static_cast<int16_t>(n));
    out.append(s, 0, n);
  }
  // Exactly width bytes, cut or padded.
  void Fixed(const std::string& s, size_t width, char pad = ' ') {
    std::string f = s.substr(0, width);
    f.resize(width, pad);
    out += f;
  }
  template <class Bytes>
  void Raw(const Bytes& bytes) {
    out.append(bytes.data(), bytes.size());
  }
  // A number added after the fields a block first had; always written.
  void TrailingInt(int16_t v) { Int(v); }
};

// Reads fields in turn; after the first fault every read does nothing and error says why.
struct BlockReader {
  BlockReader(const std::string& bytes, std::string block_name)
      : in(bytes), pos(kBlockHeaderBytes), name(std::move(block_name)) {}
  const std::string& in;
  size_t pos;
  std::string name;
  std::string error;

  bool Need(size_t n, const char* what) {
    if (!error.empty()) return false;
    if (in.size() - pos < n) {
      error = "the " + name + " is truncated (in " + what + ")";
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
  void Text(std::string& s, size_t max_length) {
    int16_t n = 0;
    Int(n);
    if (!error.empty()) return;
    if (n < 0 || static_cast<size_t>(n) > max_length) {
      error = "the " + name + " holds a text of length " + std::to_string(n) + ", outside 0 to " +
              std::to_string(max_length);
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
  template <class Bytes>
  void Raw(Bytes& bytes) {
    if (Need(bytes.size(), "raw bytes")) {
      in.copy(bytes.data(), bytes.size(), pos);
      pos += bytes.size();
    }
  }
  // A number added after the fields a block first had: a block that ends before it (made by
  // an older program) reads 0.
  void TrailingInt(int16_t& v) {
    if (error.empty() && pos == in.size()) {
      v = 0;
      return;
    }
    Int(v);
  }
  // After the walk: a fault, or bytes left over, refuse the block.
  bool Finish(std::string& out_error) {
    if (error.empty() && pos != in.size()) error = "the " + name + " is longer than its fields";
    out_error = error;
    return error.empty();
  }
};

// The header followed by the body.
inline std::string FrameBlock(const char (&tag)[5], int16_t version, const std::string& body) {
  std::string out(tag, 4);
  char b[6];
  EncodeInt16(b, version);
  EncodeUint32(b + 2, static_cast<uint32_t>(body.size()));
  out.append(b, 6);
  return out + body;
}

// Whether bytes carry the header of this tag and version with the length of what follows.
inline bool CheckBlockFrame(const std::string& bytes, const char (&tag)[5], int16_t version,
                            const std::string& name, std::string& error) {
  if (bytes.size() < kBlockHeaderBytes || bytes.compare(0, 4, tag, 4) != 0) {
    error = "the " + name + " does not begin with its header";
    return false;
  }
  if (DecodeInt16(&bytes[4]) != version) {
    error = "the " + name + " has an unknown version";
    return false;
  }
  const size_t length = DecodeUint32(&bytes[6]);
  const size_t body = bytes.size() - kBlockHeaderBytes;
  if (length != body) {
    error = length > body ? "the " + name + " is truncated"
                          : "the " + name + " is longer than its header says";
    return false;
  }
  return true;
}

}  // namespace spc
