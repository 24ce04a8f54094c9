#include "platform/run_cost.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace spc {

void NoteRunCost(const char* name) {
  const char* log = std::getenv("SPC_COST_LOG");
  if (log == nullptr || *log == '\0') return;
  timespec cpu{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  long peak_kb = 0;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::strncmp(line, "VmHWM:", 6) == 0) peak_kb = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(status);
  }
  char out[256];
  const int n =
      std::snprintf(out, sizeof out, "%d %s %lld %ld\n", static_cast<int>(::getpid()), name,
                    static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec, peak_kb);
  // One write of a line to a file opened for appending: lines of programs running at once do
  // not mix.
  const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  if (::write(fd, out, static_cast<size_t>(n)) < 0) {
  }
  ::close(fd);
}

}  // namespace spc
