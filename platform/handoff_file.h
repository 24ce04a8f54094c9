// The carrier of a hand-off from one program process to the next: an anonymous memory file
// (no name on any disk) whose descriptor survives the exec and is passed by its number. It
// holds the block handed over, the rest of a headless key script, the terminal's state, the
// printer's (the session's renderer) and the names of directories the DOS layer has listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace spc {

// Largest carrier accepted; anything bigger is refused unread.
inline constexpr size_t kMaxHandoffBytes = size_t{256} << 20;

struct Handoff {
  std::optional<std::string> block;     // the shared or transfer block; none for a start afresh
  std::optional<std::string> keys;      // the key script left for a headless run
  std::optional<std::string> terminal;  // what the terminal front end needs to take over
  std::optional<std::string> printer;   // what the printer needs to go on (Printer::HandOver)
  std::optional<std::string> files;     // the names of directories listed (DosFiles::HandOver)
  bool empty() const { return !block && !keys && !terminal && !printer && !files; }
  bool operator==(const Handoff&) const = default;
};

// The carrier's bytes: "SPCH", a version byte, for each part a present byte and its length
// (32 bits, little-endian), the parts, and a 32-bit check of everything before it (eight
// bytes a step, see handoff_file.cc).
std::string EncodeHandoff(const Handoff& h);
// Refuses (with a message in error) bytes that are cut short, too long or garbled.
std::optional<Handoff> DecodeHandoff(std::string_view bytes, std::string& error);

// Writes the carrier into a new anonymous memory file, private to this user (mode 0600) and
// sealed against any change, and returns its descriptor, which stays open across an exec.
// Throws std::runtime_error when the memory file cannot be made.
int WriteHandoffCarrier(const Handoff& h);

// Reads the carrier behind descriptor fd and closes it. Refuses (with a message in error) a
// descriptor that is not a sealed anonymous memory file of this user, private to it, within
// the size limit, or whose bytes do not decode; a descriptor refused for not being a carrier
// is left open.
std::optional<Handoff> ReadHandoffCarrier(int fd, std::string& error);

// The descriptor number of a --handoff-fd argument: decimal digits only, 3 or more (0 to 2
// are the terminal's).
std::optional<int> ParseCarrierFd(std::string_view text);

}  // namespace spc
