#include "ui/edit_field.h"

#include <algorithm>

namespace spc {
namespace {

constexpr std::string_view kNumericChars = "0123456789-+.";
constexpr int kBlinkPhaseMs = 250;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Accepts(CharClass chars, char c) {
  switch (chars) {
    case CharClass::kNumeric:
      return kNumericChars.find(c) != std::string_view::npos;
    case CharClass::kText:
      return c >= ' ' && c <= '~';
    case CharClass::kNone:
      break;
  }
  return false;
}

// The field being edited: where it is on the screen, its text and the cursor's offset in it.
struct Field {
  TextDisplay& d;
  int row;
  int col;
  int width;
  std::string& text;
  int offset = 0;

  int length() const { return static_cast<int>(text.size()); }
  void PlaceCursor() { d.Locate(row, col + offset); }
};

// The text and the pad marks after it, the cursor left at its offset.
void DrawField(Field& f) {
  f.d.Locate(f.row, f.col);
  f.d.Print(f.text + std::string(static_cast<size_t>(std::max(f.width - f.length(), 0)), kPadMark));
  f.PlaceCursor();
}

// The next key, with the hardware cursor shown at the offset after it. Monochrome graphics
// blinks a block over the character under the cursor while no key is there.
Key ReadFieldKey(Pc& pc, Field& f, DisplayType display) {
  f.PlaceCursor();
  Key k;
  if (display == DisplayType::kMonochromeGraphics) {
    for (;;) {
      if (auto polled = pc.Inkey()) {
        k = *polled;
        break;
      }
      char under = f.offset < f.length() ? f.text[static_cast<size_t>(f.offset)] : ' ';
      f.d.Print(std::string(1, kBlinkBlock));
      f.PlaceCursor();
      pc.Pause(kBlinkPhaseMs);
      f.d.Print(std::string(1, under));
      f.PlaceCursor();
      pc.Pause(kBlinkPhaseMs);
    }
  } else {
    k = pc.WaitKey();
  }
  f.d.SetCursorVisible(true);
  f.d.SetCursorShape(0, 13);
  f.PlaceCursor();
  return k;
}

// Left, Right, Home, End, Ins and Del, by the second code of the key; false for any other.
bool MoveOrEdit(Field& f, char code) {
  switch (code) {
    case 'K':
      if (f.offset > 0) --f.offset;
      return true;
    case 'M':
      if (f.offset < f.length()) ++f.offset;
      return true;
    case 'G':
      f.offset = 0;
      return true;
    case 'O':
      f.offset = f.length();
      return true;
    case 'R':
      if (f.length() < f.width) {
        f.text.insert(static_cast<size_t>(f.offset), 1, ' ');
        DrawField(f);
      }
      return true;
    case 'S':
      if (f.length() > 0 && f.offset < f.length()) {
        f.text.erase(static_cast<size_t>(f.offset), 1);
        DrawField(f);
      }
      return true;
  }
  return false;
}

void DeleteBeforeCursor(Field& f) {
  if (f.offset > 0 && f.length() > 0) {
    f.text.erase(static_cast<size_t>(f.offset - 1), 1);
    --f.offset;
    DrawField(f);
  }
}

// An accepted character: added at the end while the field has room, else it overwrites the
// one under the cursor; after the end of a full field it is ignored.
void TypeCharacter(Field& f, char c) {
  if (f.length() < f.width && f.offset == f.length()) {
    f.d.Print(std::string(1, c));
    f.text += c;
    ++f.offset;
  } else if (f.offset < f.length()) {
    f.d.Print(std::string(1, c));
    f.text[static_cast<size_t>(f.offset)] = c;
    ++f.offset;
  }
}

// An extended key moves the cursor or edits; true when it is one of the exit keys, which end
// the edit. Any other is ignored.
bool HandleExtendedKey(Field& f, char code, const ExitKeys& exits) {
  if (MoveOrEdit(f, code)) return false;
  return code != '\0' && exits.Has(static_cast<uint8_t>(code));
}

// A one-character key: Backspace, a character the field takes, or Enter and Esc, which end
// the edit (true). Any other is ignored.
bool HandleCharacter(Field& f, char c, CharClass chars) {
  if (c == key::kBackspace) {
    DeleteBeforeCursor(f);
    return false;
  }
  if (Accepts(chars, c)) {
    TypeCharacter(f, Upper(c));
    return false;
  }
  return c == key::kEnter || c == key::kEsc;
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

Key EditField(Pc& pc, const FieldSpec& spec, std::string& text) {
  Field f{pc.display(), spec.row, spec.col, spec.width, text};
  DrawField(f);
  for (;;) {
    const Key k = ReadFieldKey(pc, f, spec.display);
    const bool ends = key::IsExtended(k) ? HandleExtendedKey(f, k[1], spec.exits)
                                         : k.size() == 1 && HandleCharacter(f, k[0], spec.chars);
    if (ends) {
      text = UpperCase(text);
      return k;
    }
  }
}

}  // namespace spc
