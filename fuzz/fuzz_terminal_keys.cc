// What a terminal sends, and what one program hands the next about the terminal. The first
// byte chooses: even, the rest is terminal input fed to the key decoder in pieces (each
// 0xFF byte ends a piece, and the decoder is then asked to take what it has as it stands);
// odd, the rest is a carried terminal state, which must encode back to itself when it is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/term_input.h"
#include "platform/terminal_draw.h"
#include "platform/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 1) {
    std::optional<spc::TerminalState> state = spc::DecodeTerminalState(rest);
    if (state) {
      std::optional<spc::TerminalState> again =
          spc::DecodeTerminalState(spc::EncodeTerminalState(*state));
      const auto same_graphics = [](const auto& a, const auto& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->protocol == b->protocol && a->art == b->art));
      };
      if (!again || again->caps != state->caps || again->cells != state->cells ||
          again->type_ahead != state->type_ahead ||
          !same_graphics(again->graphics, state->graphics)) {
        std::abort();
      }
    }
    return 0;
  }
  std::vector<std::pair<std::string, spc::Key>> bindings;
  for (const spc::KeySequence& s : spc::ExtraKeySequences()) {
    bindings.emplace_back(std::string(s.sequence), spc::key::Extended(s.pc_code));
  }
  bindings.emplace_back("\x7f", spc::Key(1, spc::key::kBackspace));
  spc::KeyDecoder decoder(std::move(bindings), (data[0] & 2) == 0);
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find('\xff', start);
    if (end == std::string_view::npos) end = rest.size();
    decoder.Feed(rest.substr(start, end - start));
    bool wait = false;
    while (decoder.Next(false, wait)) {
    }
    if (end < rest.size()) {
      while (!decoder.empty()) decoder.Next(true, wait);
    }
    start = end + 1;
  }
  return 0;
}
