// Byte order and field coding of every file and hand-off of the package, in one place:
// little-endian 16-bit integers, IEEE singles and doubles, blank-padded texts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace spc {

inline void EncodeInt16(char* dst, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  dst[0] = static_cast<char>(u & 0xFF);
  dst[1] = static_cast<char>(u >> 8);
}
inline int16_t DecodeInt16(const char* src) {
  auto lo = static_cast<uint8_t>(src[0]);
  auto hi = static_cast<uint8_t>(src[1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | hi << 8));
}
inline void EncodeUint32(char* dst, uint32_t v) {
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline uint32_t DecodeUint32(const char* src) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(src[i])) << (8 * i);
  return v;
}
inline void EncodeSingle(char* dst, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  EncodeUint32(dst, bits);
}
inline float DecodeSingle(const char* src) {
  uint32_t bits = DecodeUint32(src);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}
// IEEE doubles, for the files of our own that keep a reading as it was typed or imported.
inline void EncodeDouble(char* dst, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) dst[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}
inline double DecodeDouble(const char* src) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= static_cast<uint64_t>(static_cast<uint8_t>(src[i])) << (8 * i);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}
// Text left-aligned in a field of `width` bytes, cut or padded with blanks.
inline void EncodeText(char* dst, std::string_view text, size_t width) {
  size_t n = text.size() < width ? text.size() : width;
  std::memcpy(dst, text.data(), n);
  std::memset(dst + n, ' ', width - n);
}
inline std::string DecodeText(const char* src, size_t width) {
  return std::string(src, width);
}
// A text as a fixed-width field holds it: cut or blank-padded to width.
inline std::string FitText(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Field setters on a record buffer, by offset.
inline void PutInt16(std::string& rec, size_t offset, int16_t v) {
  EncodeInt16(&rec[offset], v);
}
inline int16_t GetInt16(const std::string& rec, size_t offset) {
  return DecodeInt16(&rec[offset]);
}
inline void PutSingle(std::string& rec, size_t offset, float v) {
  EncodeSingle(&rec[offset], v);
}
inline float GetSingle(const std::string& rec, size_t offset) {
  return DecodeSingle(&rec[offset]);
}
inline void PutDouble(std::string& rec, size_t offset, double v) {
  EncodeDouble(&rec[offset], v);
}
inline double GetDouble(const std::string& rec, size_t offset) {
  return DecodeDouble(&rec[offset]);
}
inline void PutText(std::string& rec, size_t offset, std::string_view text, size_t width) {
  EncodeText(&rec[offset], text, width);
}
inline std::string GetText(const std::string& rec, size_t offset, size_t width) {
  return DecodeText(&rec[offset], width);
}
// A text field of a record that may lie past the end of its file, which reads as zero bytes:
// the zero bytes that end the field read as the blanks it is padded with.
inline std::string GetPaddedText(const std::string& rec, size_t offset, size_t width) {
  std::string text = DecodeText(&rec[offset], width);
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '\0') text[--end] = ' ';
  return text;
}

}  // namespace spc
