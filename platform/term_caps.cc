/*
 * Reads a terminal's abilities from terminfo and converts them to and from a compact byte form.
 * LoadTermCaps fills a TermCaps, AddKnownBehaviour corrects it for tmux, and Param fills numbers
 * into a control string. EncodeTermCaps and DecodeTermCaps mirror each other field by field and
 * share the string order through ForEachString, so a change to the layout has to be made on both
 * sides.
 */
#include "platform/term_caps.h"

#include <term.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/terminal_keys.h"

namespace spc {
namespace {

// A string capability without its padding ("$<5>", delays for old hardware terminals that
// only the terminfo output routine knows to leave out).
std::string StringCap(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
  // capability; both become an empty string.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (size_t i = 0; s[i] != '\0'; ++i) {
    if (s[i] == '$' && s[i + 1] == '<') {
      size_t end = i + 2;
      while (s[end] != '\0' && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' ||
                                s[end] == '*' || s[end] == '/')) {
        ++end;
      }
      // Only a closed delay is dropped: "A$<50/>B" becomes "AB", while "A$<50" is kept whole.
      if (s[end] == '>') {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The control strings by their terminfo names, in their order in the carrier (after TERM).
constexpr std::pair<const char*, std::string TermCaps::*> kStrings[] = {
    {"cup", &TermCaps::cup},     {"sgr0", &TermCaps::sgr0},   {"setaf", &TermCaps::setaf},
    {"setab", &TermCaps::setab}, {"setf", &TermCaps::setf},   {"setb", &TermCaps::setb},
    {"bold", &TermCaps::bold},   {"rev", &TermCaps::rev},     {"blink", &TermCaps::blink},
    {"smacs", &TermCaps::smacs}, {"rmacs", &TermCaps::rmacs}, {"acsc", &TermCaps::acsc},
    {"civis", &TermCaps::civis}, {"cnorm", &TermCaps::cnorm}, {"cvvis", &TermCaps::cvvis},
    {"clear", &TermCaps::clear}, {"el", &TermCaps::el},       {"bel", &TermCaps::bel},
    {"smcup", &TermCaps::smcup}, {"rmcup", &TermCaps::rmcup}, {"smkx", &TermCaps::smkx},
    {"rmkx", &TermCaps::rmkx},   {"smam", &TermCaps::smam},   {"rmam", &TermCaps::rmam},
};

// TERM and the control strings, in their order in the carrier.
template <typename Caps, typename F>
void ForEachString(Caps& c, F f) {
  f(c.term);
  for (const auto& [name, field] : kStrings) f(c.*field);
}

void PutLength(std::string& out, size_t n) {
  // Lengths take two bytes, low byte first: 300 is stored as 0x2C 0x01. n has to be below 65536.
  out += static_cast<char>(n & 0xFF);
  out += static_cast<char>(n >> 8 & 0xFF);
}

bool TakeLength(std::string_view& in, size_t& n) {
  if (in.size() < 2) return false;
  // The casts to uint8_t keep bytes from 0x80 up from turning negative where char is signed.
  n = static_cast<uint8_t>(in[0]) | static_cast<size_t>(static_cast<uint8_t>(in[1])) << 8;
  in.remove_prefix(2);
  return true;
}

bool TakeString(std::string_view& in, std::string& s) {
  size_t n = 0;
  if (!TakeLength(in, n) || in.size() < n) return false;
  s.assign(in.substr(0, n));
  in.remove_prefix(n);
  return true;
}

// Longer control strings than any terminal sends are garbage.
constexpr size_t kLongestString = 4096;
constexpr size_t kMostKeys = 1024;

}  // namespace

std::optional<TermCaps> LoadTermCaps(bool unicode, bool (*shows)(char32_t)) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return std::nullopt;
  int error = 0;
  // With an error pointer given, setupterm returns on an unknown terminal; with a null one it
  // would print a message and exit.
  if (setupterm(term, STDOUT_FILENO, &error) != 0) return std::nullopt;
  TermCaps caps;
  caps.term = term;
  for (const auto& [name, field] : kStrings) caps.*field = StringCap(name);
  const int colors = tigetnum("colors");
  const bool has_colour_strings =
      (!caps.setaf.empty() && !caps.setab.empty()) || (!caps.setf.empty() && !caps.setb.empty());
  // Colour needs a matching foreground and background string as well as the number: 8 colours with
  // setaf but no setab, setf or setb gives 0.
  caps.colors = colors >= 8 && has_colour_strings ? colors : 0;
  caps.bce = tigetflag("bce") > 0;
  caps.msgr = tigetflag("msgr") > 0;
  caps.am = tigetflag("am") > 0;
  caps.xenl = tigetflag("xenl") > 0;
  caps.unicode = unicode;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t u = Cp437ToUnicode(static_cast<uint8_t>(byte));
    // Printable ASCII can be shown on any terminal; other characters need Unicode output and the
    // consent of shows, which is not called when unicode is false.
    caps.glyphs[byte] = (u >= 0x20 && u < 0x7F) || (unicode && u >= 0x80 && shows(u));
  }
  for (const KeyCapability& k : TerminfoKeys()) {
    std::string sequence = StringCap(k.name);
    if (sequence.empty()) continue;
    caps.keys.emplace_back(sequence, k.pc_key);
  }
  for (const KeySequence& s : ExtraKeySequences()) {
    caps.keys.emplace_back(std::string(s.sequence), key::Extended(s.pc_code));
  }
  // StringCap has copied the strings, so the terminfo entry can be freed here.
  del_curterm(cur_term);
  cur_term = nullptr;
  return caps;
}

void AddKnownBehaviour(TermCaps& caps, const char* tmux_env) {
  const bool tmux_entry = caps.term.rfind("tmux", 0) == 0 || caps.term.rfind("screen", 0) == 0;
  // Both signs are needed: TERM=screen-256color with an empty or null tmux_env keeps the terminfo
  // answer.
  if (tmux_env != nullptr && *tmux_env != '\0' && tmux_entry) caps.bce = true;
}

std::string Param(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return {};
  // tiparm returns a buffer it reuses, hence the copy. With xterm's cup, 4 and 9 give row 5 and
  // column 10, as that string counts from 1.
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : std::string(s);
}

std::string EncodeTermCaps(const TermCaps& caps) {
  std::string out;
  ForEachString(caps, [&](const std::string& s) {
    PutLength(out, s.size());
    out += s;
  });
  PutLength(out, static_cast<size_t>(caps.colors));
  out += static_cast<char>((caps.bce ? 1 : 0) | (caps.msgr ? 2 : 0) | (caps.am ? 4 : 0) |
                           (caps.xenl ? 8 : 0) | (caps.unicode ? 16 : 0));
  // One bit a character, lowest bit first: character 65 is bit 1 of byte 8.
  for (int i = 0; i < 256; i += 8) {
    int bits = 0;
    for (int b = 0; b < 8; ++b) bits |= caps.glyphs[i + b] ? 1 << b : 0;
    out += static_cast<char>(bits);
  }
  PutLength(out, caps.keys.size());
  for (const auto& [sequence, pc] : caps.keys) {
    PutLength(out, sequence.size());
    out += sequence;
    PutLength(out, pc.size());
    out += pc;
  }
  return out;
}

std::optional<TermCaps> DecodeTermCaps(std::string_view& bytes) {
  // Decoding works on a copy of the view, and bytes moves past the data only on success; what
  // follows is left for the caller.
  std::string_view in = bytes;
  TermCaps caps;
  bool ok = true;
  ForEachString(
      caps, [&](std::string& s) { ok = ok && TakeString(in, s) && s.size() <= kLongestString; });
  size_t colors = 0;
  // The fixed part is one flag byte and 32 bytes of glyph bits; checking its size here covers the
  // reads of in below.
  if (!ok || !TakeLength(in, colors) || in.size() < 1 + 32) return std::nullopt;
  const uint8_t flags = static_cast<uint8_t>(in[0]);
  if (flags > 31) return std::nullopt;
  caps.colors = static_cast<int>(colors);
  caps.bce = flags & 1;
  caps.msgr = flags & 2;
  caps.am = flags & 4;
  caps.xenl = flags & 8;
  caps.unicode = flags & 16;
  for (int i = 0; i < 256; ++i)
    caps.glyphs[i] = (static_cast<uint8_t>(in[1 + i / 8]) >> (i % 8)) & 1;
  in.remove_prefix(1 + 32);
  size_t count = 0;
  if (!TakeLength(in, count) || count > kMostKeys) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    std::string sequence;
    std::string pc;
    // A key is one byte, or a zero byte and a second one; anything else rejects the whole input.
    if (!TakeString(in, sequence) || !TakeString(in, pc) || sequence.empty() ||
        sequence.size() > kLongestString || pc.empty() || pc.size() > 2 ||
        (pc.size() == 2 && pc[0] != '\0')) {
      return std::nullopt;
    }
    caps.keys.emplace_back(std::move(sequence), std::move(pc));
  }
  bytes = in;
  return caps;
}

}  // namespace spc
