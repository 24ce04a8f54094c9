// What the terminal front end needs of the terminal's description: the control strings it
// sends, a few facts about how the terminal behaves, and the key sequences it sends. Read once
// from terminfo by the first program of a session and handed on to every program after it, so
// that no later start reads the terminal database again.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys.h"

namespace spc {

struct TermCaps {
  std::string term;  // $TERM the description was read for
  // Control strings, empty where the terminal has none. cup, setaf, setab, setf and setb take
  // parameters (terminfo's parameter language).
  std::string cup, sgr0, setaf, setab, setf, setb, bold, rev, blink, smacs, rmacs, acsc;
  std::string civis, cnorm, cvvis, clear, el, bel, smcup, rmcup, smkx, rmkx, smam, rmam;
  int colors = 0;           // 0 when the terminal shows no colours
  bool bce = false;         // a clear fills with the background colour set at the time
  bool msgr = false;        // the cursor may move with bold, reverse or blink on
  bool am = false;          // writing the last column wraps
  bool xenl = false;        // ... but only with the next character
  bool unicode = true;      // characters go out as UTF-8
  std::bitset<256> glyphs;  // the CP437 bytes the terminal shows as their own characters
  // What the terminal's keys send, its description's bindings first.
  std::vector<std::pair<std::string, Key>> keys;
  bool operator==(const TermCaps&) const = default;
};

// Reads the description of $TERM from terminfo; none when it is unset or unknown. `unicode`
// says whether the locale encodes characters as UTF-8; `shows` whether the terminal shows a
// Unicode character in one cell.
std::optional<TermCaps> LoadTermCaps(bool unicode, bool (*shows)(char32_t));

// Known terminals whose descriptions say less than they do: tmux clears in the background
// colour set at the time, though its entries do not declare it. `tmux_env` is $TMUX.
void AddKnownBehaviour(TermCaps& caps, const char* tmux_env);

// A parameterised control string with its parameters filled in.
std::string Param(const std::string& cap, int p1, int p2 = 0);

std::string EncodeTermCaps(const TermCaps& caps);
// Takes the description off the front of `bytes`; none when it is cut short or garbled.
std::optional<TermCaps> DecodeTermCaps(std::string_view& bytes);

}  // namespace spc
