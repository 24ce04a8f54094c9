// The session's renderer of print jobs: one `spc-print --spool` process, started at the first
// job of a package session and fed the jobs in order over a socket, so that a job costs neither
// a process start nor loading cairo and the fonts. Programs never wait for it: the socket holds
// the jobs not yet rendered. Its descriptor goes on to each program started next (the hand-off
// carrier names it), and the renderer ends when the last program of the session has closed it,
// once every job sent is rendered, or when no job came for kRendererIdleSeconds (the next job
// starts another).
//
// The renderer answers each job it has finished with one byte. A job sent and not yet answered
// stays with the programs (handed on from one to the next), so that when the renderer has gone
// (killed) the jobs it had not finished go to a new one, in their order, each once.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spc {

// How long an idle renderer waits for a job before it ends: it holds some 11 MB meanwhile, and a
// start costs some 40 ms.
inline constexpr double kRendererIdleSeconds = 120;

class PrintSpooler {
 public:
  // renderer: the spc-print program; idle_seconds: how long the renderers it starts wait.
  explicit PrintSpooler(std::string renderer, double idle_seconds = kRendererIdleSeconds)
      : renderer_(std::move(renderer)), idle_seconds_(idle_seconds) {}
  // Closes the link; the renderer goes on with the jobs it was sent. Jobs a renderer that has
  // gone did not finish go to a new one first.
  ~PrintSpooler();
  PrintSpooler(const PrintSpooler&) = delete;
  PrintSpooler& operator=(const PrintSpooler&) = delete;

  // Takes over the link the program before handed on (HandOver). False, and no link, when the
  // text does not name a stream socket of this process and the jobs not yet finished.
  bool Adopt(std::string_view handed);
  // Sends one job: the renderer's arguments, as spc-print takes them. Starts the renderer when
  // there is none, or when the one there was has gone. False when no renderer could be started
  // (the job is not kept).
  bool Submit(const std::vector<std::string>& args);
  // What the program started next needs to take the link over: the descriptor, which stays
  // open across the exec, and the jobs not yet finished. None without a link.
  std::optional<std::string> HandOver();
  // Closes the link and waits until the renderer has rendered every job and ended.
  void Finish();
  bool linked() const { return fd_ >= 0; }
  // Jobs sent and not yet answered.
  size_t unfinished() const { return unfinished_.size(); }

 private:
  bool Start();
  // Takes the renderer's answers that have come; notes a renderer that has gone.
  void TakeAnswers(bool wait);
  // Sends the unfinished jobs to the renderer, starting one where there is none.
  bool SendUnfinished(size_t from);
  std::string renderer_;
  double idle_seconds_;
  int fd_ = -1;
  std::deque<std::string> unfinished_;  // encoded jobs, oldest first
};

// One job on the link: each argument ended by a NUL, then an empty argument.
std::string EncodeSpoolJob(const std::vector<std::string>& args);
// Takes the whole jobs off the front of `buffer`, leaving a job not yet whole.
std::vector<std::vector<std::string>> TakeSpoolJobs(std::string& buffer);

// The renderer's answer to a job it has finished.
inline constexpr char kSpoolJobDone = 'D';

}  // namespace spc
