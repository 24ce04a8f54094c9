// Code page 437 as Unicode, for front ends that draw on a Unicode terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace spc {

char32_t Cp437ToUnicode(uint8_t byte);
// The CP437 byte that looks like a Unicode character, if there is one.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);
void AppendUtf8(std::string& out, char32_t ch);
// CP437 bytes as UTF-8 text.
std::string Cp437ToUtf8(const std::string& bytes);

}  // namespace spc
