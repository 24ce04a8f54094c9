// A program of the package as built, run as a process of its own: for what only a real
// process shows (signals, resource limits, a kill at any moment).
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace spc::test {

// The built program's path: in SPC_BIN_DIR, or beside the test program.
std::string BuiltProgram(const std::string& name);

class ProgramProcess {
 public:
  // Starts BuiltProgram(args[0]) with the further args in directory dir, stdout and stderr
  // into a pipe, as a session of its own (no session lock inherited). in_child runs in the
  // new process just before the exec; keep_fd stays open across it (-1: none).
  ProgramProcess(const std::string& dir, const std::vector<std::string>& args,
                 const std::function<void()>& in_child = {}, int keep_fd = -1);
  // A process still running is killed.
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  pid_t pid() const { return pid_; }
  void Kill(int sig);
  // Waits for the process (and the programs it started in its place) to end: its wait
  // status. output() then holds all it wrote.
  int Wait();
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool waited_ = false;
  int status_ = 0;
  std::string output_;
};

}  // namespace spc::test
