/*
 * Edits one line of text in place, key by key, until Enter, Esc or an exit key of the caller.
 * Text, length and cursor offset must change together, with the offset kept between 0 and the
 * length. Extended keys move the cursor, insert, delete or leave; plain characters are checked
 * against the character class and then overwrite or append. Inserting and deleting shift the
 * characters that follow, so they redraw the whole field.
 */
#include "ui/edit_field.h"

#include <algorithm>

namespace spc {
namespace {

// Second codes for left, right, insert, delete, home and end. They are tested before exit_keys, so
// listing one of them there does not end the edit.
constexpr std::string_view kEditingKeys = "KMRSGO";
constexpr std::string_view kNumericChars = "0123456789-+.";
constexpr int kBlinkPhaseMs = 250;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Accepts(std::string_view char_class, char c) {
  if (char_class == "N") return kNumericChars.find(c) != std::string_view::npos;
  if (char_class == "C") return c >= ' ' && c <= '~';
  return false;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

Key GetKey(Pc& pc) {
  return UpperCase(pc.WaitKey());
}

void EditField(Pc& pc, int row, int col, std::string& text, int width, std::string_view exit_keys,
               std::string_view char_class, Key& last_key, std::string_view display_type) {
  TextDisplay& d = pc.display();
  int offset = 0;
  int length = static_cast<int>(text.size());
  auto pads = [&] {
    // A text longer than the field would give a negative count, which becomes huge as size_t; max
    // holds it at zero.
    return std::string(static_cast<size_t>(std::max(width - length, 0)), kPadMark);
  };
  auto redraw = [&] {
    d.Locate(row, col);
    d.Print(text + pads());
    d.Locate(row, col + offset);
  };
  d.Locate(row, col);
  d.Print(text + pads());

  for (;;) {
    d.Locate(row, col + offset);
    Key k;
    if (display_type == "H") {
      for (;;) {
        // Keys are polled once per blink cycle, after the covered character is back, so no block
        // is left behind when a key arrives.
        if (auto polled = pc.Inkey()) {
          k = *polled;
          break;
        }
        char under = offset < length ? text[static_cast<size_t>(offset)] : ' ';
        d.Print(std::string(1, kBlinkBlock));
        d.Locate(row, col + offset);
        pc.Pause(kBlinkPhaseMs);
        d.Print(std::string(1, under));
        d.Locate(row, col + offset);
        pc.Pause(kBlinkPhaseMs);
      }
    } else {
      // The key stays as it came, unlike in GetKey: upper-casing would turn Ctrl+Left, code "s",
      // into Del, code "S".
      k = pc.WaitKey();
    }
    d.SetCursorVisible(true);
    d.SetCursorShape(0, 13);
    d.Locate(row, col + offset);

    if (key::IsExtended(k)) {
      char code = k[1];
      if (kEditingKeys.find(code) != std::string_view::npos) {
        switch (code) {
          case 'K':
            if (offset > 0) --offset;
            break;
          case 'M':
            if (offset < length) ++offset;
            break;
          case 'G':
            offset = 0;
            break;
          case 'O':
            offset = length;
            break;
          case 'R':
            if (length < width) {
              // Opens a blank at the cursor without moving it, so the next character typed fills
              // it: "AB" at offset 1 becomes "A B".
              text.insert(static_cast<size_t>(offset), 1, ' ');
              ++length;
              redraw();
            }
            break;
          case 'S':
            if (length > 0 && offset < length) {
              text.erase(static_cast<size_t>(offset), 1);
              --length;
              redraw();
            }
            break;
        }
        continue;
      }
      if (code != '\0' && exit_keys.find(code) != std::string_view::npos) {
        last_key = k;
        break;
      }
      continue;
    }
    if (k.size() != 1) continue;
    char c = k[0];
    if (c == key::kBackspace) {
      if (offset > 0 && length > 0) {
        text.erase(static_cast<size_t>(offset - 1), 1);
        --offset;
        --length;
        redraw();
      }
      continue;
    }
    if (Accepts(char_class, c)) {
      c = Upper(c);
      // With the cursor behind a full field neither branch applies and the character is dropped.
      if (length < width && offset == length) {
        d.Print(std::string(1, c));
        text += c;
        ++length;
        ++offset;
      } else if (offset < length) {
        d.Print(std::string(1, c));
        text[static_cast<size_t>(offset)] = c;
        ++offset;
      }
      continue;
    }
    if (c == key::kEnter || c == key::kEsc) {
      last_key = k;
      break;
    }
  }
  // Typed characters are upper case already; this covers text the caller passed in.
  text = UpperCase(text);
}

}  // namespace spc
