/*
 * Packs the parts of a Handoff into one checked byte string, puts it into a sealed memory file,
 * and turns such a file back into a Handoff on the other side of an exec. EncodeHandoff and
 * DecodeHandoff mirror each other through the header sizes and PartsOf, so a change of layout has
 * to suit both. The writer seals last, once the bytes are complete; the reader looks at the seals
 * first and takes the descriptor over only when all of them are there. Refused input comes back as
 * nullopt with a message, while a failure to write throws.
 */
#include "platform/handoff_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/little_endian.h"

namespace spc {
namespace {

constexpr std::string_view kMagic = "SPCH";
constexpr uint8_t kVersion = 4;
constexpr size_t kParts = 5;
// Each part has five header bytes, one for presence and four for its length: 4 + 1 + 25 = 30, so a
// carrier without parts is 34 bytes long with its check.
constexpr size_t kHeaderBytes = 4 + 1 + kParts * 5;
constexpr size_t kCheckBytes = 4;
constexpr int kSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

// The check of the carrier, eight bytes a step (a byte a step cost each start about 8 us):
// each step mixes the state one-to-one (xor, multiply by an odd number, xor-shift), so two
// carriers of one length that differ in the bytes of one step always differ in the 64-bit
// state. The bytes are read in the machine's order: a carrier never leaves the machine.
uint32_t Check(std::string_view bytes) {
  constexpr uint64_t kOdd = 0x9E3779B97F4A7C15u;
  uint64_t h = kOdd ^ bytes.size();
  auto mix = [&](uint64_t w) {
    h = (h ^ w) * kOdd;
    h ^= h >> 29;
  };
  size_t at = 0;
  for (; bytes.size() - at >= 8; at += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + at, 8);
    mix(w);
  }
  // The last 0 to 7 bytes are padded with zeros and mixed even when there are none, so 16 bytes
  // take three steps. Padding hides how many zero bytes a tail ends in; the length in the starting
  // state tells them apart.
  uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
  mix(tail);
  return static_cast<uint32_t>(h ^ h >> 32);
}

void PutU32(std::string& out, uint32_t v) {
  PutLittleEndian(out, v, 4);
}

uint32_t GetU32(std::string_view in, size_t at) {
  return static_cast<uint32_t>(GetLittleEndian(in, at, 4));
}

// The parts in their order in the encoding, of a Handoff or a const one.
template <typename H>
auto PartsOf(H& h) {
  return std::array{&h.block, &h.keys, &h.terminal, &h.printer, &h.files};
}
static_assert(std::tuple_size_v<decltype(PartsOf(std::declval<Handoff&>()))> == kParts);

}  // namespace

std::string EncodeHandoff(const Handoff& h) {
  size_t size = kHeaderBytes + kCheckBytes;
  for (const auto* part : PartsOf(h)) size += *part ? (*part)->size() : 0;
  std::string out;
  out.reserve(size);
  out += kMagic;
  out += static_cast<char>(kVersion);
  for (const auto* part : PartsOf(h)) {
    // The present byte keeps an empty part apart from an absent one, as both have length 0. With
    // only keys set, to "ab", the entry at offset 10 is 1, 2, 0, 0, 0 and the carrier has 36
    // bytes.
    out += static_cast<char>(part->has_value() ? 1 : 0);
    PutU32(out, part->has_value() ? static_cast<uint32_t>((*part)->size()) : 0);
  }
  for (const auto* part : PartsOf(h)) {
    if (*part) out += **part;
  }
  PutU32(out, Check(out));
  return out;
}

std::optional<Handoff> DecodeHandoff(std::string_view bytes, std::string& error) {
  if (bytes.size() < kHeaderBytes + kCheckBytes) {
    error = "the hand-off is cut short";
    return std::nullopt;
  }
  if (bytes.substr(0, 4) != kMagic || static_cast<uint8_t>(bytes[4]) != kVersion) {
    error = "the hand-off is not one of this package";
    return std::nullopt;
  }
  const size_t body = bytes.size() - kCheckBytes;
  if (GetU32(bytes, body) != Check(bytes.substr(0, body))) {
    error = "the hand-off is garbled";
    return std::nullopt;
  }
  Handoff h;
  const auto parts = PartsOf(h);
  size_t at = kHeaderBytes;
  for (size_t i = 0; i < kParts; ++i) {
    const size_t head = 5 + i * 5;
    const uint8_t present = static_cast<uint8_t>(bytes[head]);
    const size_t length = GetU32(bytes, head + 1);
    // at never passes body, so body - at cannot wrap round, as a sum of at and an overlong length
    // could with a 32-bit size_t.
    if (present > 1 || (present == 0 && length != 0) || length > body - at) {
      error = "the hand-off's parts do not fit its length";
      return std::nullopt;
    }
    if (present) *parts[i] = std::string(bytes.substr(at, length));
    at += length;
  }
  if (at != body) {
    error = "the hand-off's parts do not fit its length";
    return std::nullopt;
  }
  return h;
}

int WriteHandoffCarrier(const Handoff& h) {
  const std::string bytes = EncodeHandoff(h);
  // No MFD_CLOEXEC: the descriptor is meant to reach the next program.
  const int fd = ::memfd_create("spc-handoff", MFD_ALLOW_SEALING);
  if (fd < 0) throw std::runtime_error("cannot make the hand-off: " + std::string(strerror(errno)));
  auto fail = [&](const char* what) {
    // Saved first, since close may change errno.
    const int err = errno;
    ::close(fd);
    throw std::runtime_error(std::string("cannot ") + what + " the hand-off: " + strerror(err));
  };
  // A memory file starts out with a wider mode, which ReadHandoffCarrier would refuse.
  if (::fchmod(fd, 0600) != 0) fail("protect");
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write");
    done += static_cast<size_t>(n);
  }
  // Has to follow the last write: F_SEAL_WRITE stops further ones, and F_SEAL_SEAL keeps the set
  // of seals as it is.
  if (::fcntl(fd, F_ADD_SEALS, kSeals) != 0) fail("seal");
  return fd;
}

std::optional<Handoff> ReadHandoffCarrier(int fd, std::string& error) {
  const int seals = ::fcntl(fd, F_GET_SEALS);
  // Returns without closing: a wrong number may belong to something else open in this process.
  // Past this point each branch runs on to the close at the end.
  if (seals < 0 || (seals & kSeals) != kSeals) {
    error = "descriptor " + std::to_string(fd) + " is not a hand-off of this package";
    return std::nullopt;
  }
  std::optional<Handoff> result;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "the hand-off is not a memory file";
  } else if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    error = "the hand-off is not private to this user";
  } else if (static_cast<uint64_t>(st.st_size) > kMaxHandoffBytes) {
    error = "the hand-off is too large";
  } else {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      // pread leaves the file offset alone; the writer's descriptor, inherited through exec, still
      // stands at the end, where a plain read would find nothing.
      const ssize_t n =
          ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (done != bytes.size()) {
      error = "the hand-off cannot be read";
    } else {
      result = DecodeHandoff(bytes, error);
    }
  }
  ::close(fd);
  return result;
}

std::optional<int> ParseCarrierFd(std::string_view text) {
  // Nine digits at most keep the sum within an int: 999999999 is below 2147483647.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int fd = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    fd = fd * 10 + (c - '0');
  }
  if (fd <= 2) return std::nullopt;
  return fd;
}

}  // namespace spc
