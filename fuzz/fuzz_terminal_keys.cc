// What a terminal sends: characters, curses key codes and the tails of escape sequences.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u32string tail;
  for (size_t i = 0; i + 4 <= size; i += 4) {
    char32_t ch = static_cast<char32_t>(data[i]) | static_cast<char32_t>(data[i + 1]) << 8 |
                  static_cast<char32_t>(data[i + 2]) << 16 |
                  static_cast<char32_t>(data[i + 3]) << 24;
    spc::PcKeyForCharacter(ch);
    spc::PcAltKey(ch);
    spc::PcKeyForCursesCode(static_cast<int>(ch));
    tail.push_back(ch);
  }
  spc::EscapeSequenceComplete(tail);
  return 0;
}
