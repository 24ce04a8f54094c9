/*
 * Turns keys into script text and back, with one table of names serving both directions. Reading
 * splits a script into quoted texts and blank-separated tokens; a token is tried as a name first
 * and as a numbered key after that. Writing picks the table name, then the character itself, then
 * a number, so that what it writes for one-byte and extended keys can be read again.
 */
#include "platform/keys.h"

#include <array>
#include <stdexcept>

namespace spc {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// Built on the first call and kept, so no start-up order matters. Space needs its entry because a
// blank separates tokens and cannot stand for itself.
const std::vector<NamedKey>& Names() {
  static const std::vector<NamedKey> names = {
      {"F1", key::Extended(key::kF1)},
      {"F2", key::Extended(key::kF2)},
      {"F3", key::Extended(key::kF3)},
      {"F4", key::Extended(key::kF4)},
      {"F5", key::Extended(key::kF5)},
      {"F6", key::Extended(key::kF6)},
      {"F7", key::Extended(key::kF7)},
      {"F8", key::Extended(key::kF8)},
      {"F9", key::Extended(key::kF9)},
      {"F10", key::Extended(key::kF10)},
      {"F11", key::Extended(key::kF11)},
      {"F12", key::Extended(key::kF12)},
      {"Home", key::Extended(key::kHome)},
      {"Up", key::Extended(key::kUp)},
      {"PgUp", key::Extended(key::kPgUp)},
      {"Left", key::Extended(key::kLeft)},
      {"Right", key::Extended(key::kRight)},
      {"End", key::Extended(key::kEnd)},
      {"Down", key::Extended(key::kDown)},
      {"PgDn", key::Extended(key::kPgDn)},
      {"Ins", key::Extended(key::kIns)},
      {"Del", key::Extended(key::kDel)},
      {"Ctrl+Left", key::Extended(key::kCtrlLeft)},
      {"Ctrl+Right", key::Extended(key::kCtrlRight)},
      {"Enter", Key(1, key::kEnter)},
      {"Esc", Key(1, key::kEsc)},
      {"Backspace", Key(1, key::kBackspace)},
      {"Tab", Key(1, key::kTab)},
      {"Space", Key(1, ' ')},
  };
  return names;
}

}  // namespace

std::optional<Key> ParseKeyName(std::string_view name) {
  for (const auto& n : Names()) {
    if (n.name == name) return n.key;
  }
  // Names match exactly, so "f1" is unknown. A lone double quote is refused because it opens a
  // text in a script.
  if (name.size() == 1 && name[0] > ' ' && name[0] != '"') return Key(name);
  return std::nullopt;
}

std::string KeyName(const Key& k) {
  for (const auto& n : Names()) {
    if (n.key == k) return std::string(n.name);
  }
  if (k.size() == 1 && k[0] > ' ' && k[0] < 127 && k[0] != '"') return k;
  // Keys without a name get a number: code 0 followed by 15 gives Ext15, and a double quote gives
  // Chr34.
  if (key::IsExtended(k)) return "Ext" + std::to_string(key::ExtendedCode(k));
  std::string out = "Chr";
  // Through unsigned char, so that byte 200 gives Chr200 and not a negative number.
  if (!k.empty()) out += std::to_string(static_cast<unsigned char>(k[0]));
  return out;
}

std::vector<Key> ParseKeyScript(std::string_view script) {
  std::vector<Key> keys;
  size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < script.size()) {
        char t = script[i++];
        if (t == '"') {
          closed = true;
          break;
        }
        // A backslash takes the next character as it is, so \" does not close the text; \n gives
        // the letter n, not a line end.
        if (t == '\\' && i < script.size()) t = script[i++];
        keys.emplace_back(1, t);
      }
      if (!closed) throw std::invalid_argument("key script: unclosed quote");
      continue;
    }
    size_t end = i;
    // Only blanks end a token, so a quote inside one belongs to it: a"b" is an unknown key. After
    // a closing quote the next token may follow at once.
    while (end < script.size() && script[end] != ' ' && script[end] != '\t' &&
           script[end] != '\n' && script[end] != '\r')
      ++end;
    std::string_view token = script.substr(i, end - i);
    auto k = ParseKeyName(token);
    if (!k) {
      // Ext<n> and Chr<n> name keys without a name of their own.
      auto number = [&](std::string_view prefix) -> int {
        // -1 stands for no match, including a prefix with no digits after it, since 0 is a valid
        // code.
        if (token.substr(0, prefix.size()) != prefix || token.size() == prefix.size()) return -1;
        int v = 0;
        for (char d : token.substr(prefix.size())) {
          if (d < '0' || d > '9') return -1;
          v = v * 10 + (d - '0');
          // Tested after every digit, which keeps v from overflowing however long the token: 256
          // is refused at its third digit.
          if (v > 255) return -1;
        }
        return v;
      };
      if (int v = number("Ext"); v >= 0) {
        k = key::Extended(static_cast<uint8_t>(v));
      } else if (int v2 = number("Chr"); v2 >= 0) {
        k = Key(1, static_cast<char>(v2));
      } else {
        throw std::invalid_argument("key script: unknown key '" + std::string(token) + "'");
      }
    }
    keys.push_back(*k);
    i = end;
  }
  return keys;
}

// Each key is written as a token of its own, never as quoted text: A, Enter and a double quote
// give A Enter Chr34. No keys give an empty script.
std::string FormatKeyScript(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) {
    if (!out.empty()) out += ' ';
    out += KeyName(k);
  }
  return out;
}

}  // namespace spc
