// The private file that carries hand-off bytes from one program process to the next.
#pragma once

#include <optional>
#include <string>

namespace spc {

// Largest hand-off accepted; anything bigger is refused unread.
inline constexpr size_t kMaxHandoffBytes = 1 << 20;

// Writes bytes to a new file in a new private directory (0700, random name, file created
// exclusively with mode 0600) and returns the file's path.
std::string WriteHandoffFile(const std::string& bytes);

// Reads a hand-off file and removes it with its directory. Refuses (with a message in error)
// a file that is not a regular file of this user, is readable by others, or is too large.
std::optional<std::string> ReadHandoffFile(const std::string& path, std::string& error);

}  // namespace spc
