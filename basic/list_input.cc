/*
 * Splits the text of a sequential file into items and finds the line that reads back as a given
 * item. Reader moves one position forward through the text, and each Item call leaves it just past
 * the delimiter, ready for the next. ListItemLine tests its candidates with the same reader.
 */
#include "basic/list_input.h"

namespace spc {
namespace {

constexpr char kEndOfFile = '\x1A';

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text.substr(0, text.find(kEndOfFile))) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::string_view Rest() const { return AtEnd() ? std::string_view() : text_.substr(pos_); }

  std::string Item() {
    while (!AtEnd() && text_[pos_] == ' ') ++pos_;
    std::string item;
    if (!AtEnd() && text_[pos_] == '"') {
      size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) close = text_.size();
      item = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close < text_.size() ? close + 1 : close;
      // Drops what stands between the closing quote and the delimiter: from "A,B" x,C with A,B in
      // quotes, the next item is C.
      SkipToEndOfItem();
      return item;
    }
    size_t start = pos_;
    while (!AtEnd() && !IsDelimiter(text_[pos_])) ++pos_;
    item = std::string(text_.substr(start, pos_ - start));
    size_t last = item.find_last_not_of(' ');
    // An item of blanks alone has no last character to keep and becomes empty.
    item.erase(last == std::string::npos ? 0 : last + 1);
    EndItem();
    return item;
  }

 private:
  static bool IsDelimiter(char c) { return c == ',' || c == '\r' || c == '\n'; }

  void SkipToEndOfItem() {
    while (!AtEnd() && !IsDelimiter(text_[pos_])) ++pos_;
    EndItem();
  }

  // Passes the delimiter at pos_: a comma, or a line end of CR, LF or CR LF.
  void EndItem() {
    if (AtEnd()) return;
    if (text_[pos_] == '\r') {
      ++pos_;
      // CR LF counts as one line end; otherwise the LF would be read as an extra empty item.
      if (!AtEnd() && text_[pos_] == '\n') ++pos_;
      return;
    }
    ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<std::string> ReadListItems(std::string_view text, size_t count,
                                       std::string_view& rest) {
  Reader reader(text);
  std::vector<std::string> items;
  while (items.size() < count && !reader.AtEnd()) items.push_back(reader.Item());
  // The rest is a view into the caller's text, valid only as long as that text is.
  rest = reader.Rest();
  return items;
}

std::vector<std::string> ReadListItems(std::string_view text, size_t count) {
  std::string_view rest;
  return ReadListItems(text, count, rest);
}

std::optional<std::string> ListItemLine(std::string_view item) {
  // Whatever is written is checked by reading it back, so reader and writer cannot disagree.
  const auto reads_back = [&](const std::string& line) {
    std::string_view rest;
    // The line end lets an empty item be read as one item rather than none. For A,B the plain line
    // yields A and leaves a rest, so the quoted form is tried next.
    const std::vector<std::string> items = ReadListItems(line + "\r\n", 1, rest);
    return items.size() == 1 && items[0] == item && rest.empty();
  };
  // Tested first because a quoted item keeps line ends inside it and would read back whole, though
  // it spans more than one line.
  if (item.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  std::string plain(item);
  if (reads_back(plain)) return plain;
  std::string quoted = '"' + plain + '"';
  if (reads_back(quoted)) return quoted;
  return std::nullopt;
}

}  // namespace spc
