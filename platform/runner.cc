#include "platform/runner.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics_view.h"
#include "platform/handoff_file.h"
#include "platform/headless.h"
#include "platform/printer_host.h"
#include "platform/run_cost.h"
#include "platform/terminal.h"
#include "platform/trap.h"

namespace spc {
namespace {

// A message on stderr: "NAME: TEXT". Plain stdio: the program needs no C++ streams, whose
// set-up would cost every program start.
void Complain(const std::string& name, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", name.c_str(), text.c_str());
}

// Text on stdout, at once.
void Show(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::string SelfDir() {
  char buf[4096];
  // readlink writes no terminating zero, so the path is built from the returned length. The link
  // names the running executable whatever the current directory is.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Programs are the executables beside the running one.
class BesideSelf : public ProgramHost {
 public:
  explicit BesideSelf(std::string dir) : dir_(std::move(dir)) {
    struct stat self {};
    if (::stat("/proc/self/exe", &self) == 0) self_ = {self.st_dev, self.st_ino};
  }
  bool ProgramExists(const std::string& name) override {
    return ::access(PathOf(name).c_str(), X_OK) == 0;
  }
  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
  // Whether the program's file is this very executable (a link to it): what runs is then
  // the code here. Any other file (another build, a stand-in) runs as a process of its own.
  bool IsSelf(const std::string& name) const {
    struct stat other {};
    return self_ && ::stat(PathOf(name).c_str(), &other) == 0 &&
           std::pair{other.st_dev, other.st_ino} == *self_;
  }

 private:
  std::string dir_;
  std::optional<std::pair<dev_t, ino_t>> self_;
};

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::string> handoff_fd;
  std::optional<std::string> keys;
  bool dump = false;
  std::optional<std::string> dump_png;  // a PNG of the final screen goes here
  std::vector<std::string> args;
};

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--handoff-fd" && i + 1 < argc) {
      cl.handoff_fd = argv[++i];
    } else if (a == "--keys" && i + 1 < argc) {
      cl.keys = argv[++i];
    } else if (a == "--dump") {
      cl.dump = true;
    } else if (a == "--dump-png" && i + 1 < argc) {
      cl.dump_png = argv[++i];
    } else {
      cl.args.push_back(a);
    }
  }
  return cl;
}

// What the program before handed over on --handoff-fd, or nothing when it handed nothing;
// nullopt, after saying why, when the carrier cannot be read.
std::optional<Handoff> ReadHandedOver(const std::string& name, const CommandLine& cl) {
  if (!cl.handoff_fd) return Handoff{};
  std::string error;
  std::optional<int> fd = ParseCarrierFd(*cl.handoff_fd);
  std::optional<Handoff> got;
  if (!fd) {
    error = "--handoff-fd takes a descriptor number from 3 on";
  } else {
    got = ReadHandoffCarrier(*fd, error);
  }
  if (!got) Complain(name, error);
  return got;
}

struct FrontEndSetUp {
  std::unique_ptr<FrontEnd> front_end;  // null when it could not be set up
  HeadlessFrontEnd* script = nullptr;   // the same front end when it is the headless one
  int failure = 0;                      // the exit status when there is no front end
};

// The headless front end fed with the key scripts handed over and given, when the run is
// scripted or has no terminal; else the terminal, taken as the program before left it.
FrontEndSetUp SetUpFrontEnd(const std::string& name, const CommandLine& cl, const Handoff& handed,
                            bool scripted) {
  FrontEndSetUp set_up;
  if (scripted || !::isatty(0) || !::isatty(1)) {
    auto h = std::make_unique<HeadlessFrontEnd>();
    try {
      if (handed.keys) h->Feed(*handed.keys);
      if (cl.keys) h->Feed(*cl.keys);
    } catch (const std::exception& e) {
      Complain(name, e.what());
      set_up.failure = 2;
      return set_up;
    }
    set_up.script = h.get();
    set_up.front_end = std::move(h);
  } else {
    try {
      set_up.front_end = MakeTerminalFrontEnd(handed.terminal);
    } catch (const std::exception& e) {
      Complain(name, e.what());
      set_up.failure = 1;
    }
  }
  return set_up;
}

// The running program and what its ways out need.
struct ProgramRun {
  const std::string& name;
  const CommandLine& cl;
  FrontEnd& front_end;
  HeadlessFrontEnd* script;  // the front end of a headless run, else null
  bool scripted;             // a key script drives the run and goes on to the next program
  DosFiles& files;
  BesideSelf& host;
  Pc& pc;
  ProgramFinder in_process;  // the programs run in this process; null for none
};

// How a program's run came out: the process's exit status, or the program to run next in
// this process.
struct RunOutcome {
  int status = 0;
  ProgramMain next = nullptr;
  ProgramStart start;  // the next program's name and block, when next is set
};

void DumpPng(const ProgramRun& run) {
  if (std::string error;
      run.cl.dump_png && !WritePng(ShownScreenImage(run.pc.display()), *run.cl.dump_png, error)) {
    Complain(run.name, error);
  }
}

// The program's end: the terminal given back and the dumps asked for; returns status.
int Finish(const ProgramRun& run, int status) {
  // What the program drew last is what it leaves on the screen.
  run.front_end.Present(run.pc.display());
  run.front_end.Release();
  if (run.cl.dump) Show(run.pc.display().Dump());
  DumpPng(run);
  return status;
}

// What a program leaves when the next one starts, in this process or another: its files
// closed and its print job ended.
void LeaveProgram(const ProgramRun& run) {
  run.files.CloseAll();
  run.pc.printer().EndJob();
}

// Replaces this process with the program that `s` starts, handing over its block, the rest of
// the key script and the terminal. Returns the exit status only when that fails.
int StartNext(const ProgramRun& run, ProgramStart& s) {
  LeaveProgram(run);  // the exec below runs no destructor
  Handoff next_handoff;
  next_handoff.block = std::move(s.block);
  if (run.script && run.scripted) {
    next_handoff.keys = FormatKeyScript(run.script->TakeRemaining());
  }
  next_handoff.terminal = run.front_end.HandOver();
  next_handoff.printer = run.pc.printer().HandOver();
  next_handoff.files = run.files.HandOver();
  int carrier = -1;
  if (!next_handoff.empty()) {
    try {
      carrier = WriteHandoffCarrier(next_handoff);
    } catch (const std::exception& e) {
      Finish(run, 1);
      Complain(run.name, e.what());
      return 1;
    }
  }
  std::vector<std::string> next = {run.host.PathOf(s.name)};
  if (carrier >= 0) {
    next.push_back("--handoff-fd");
    next.push_back(std::to_string(carrier));
  }
  if (run.cl.dump) next.push_back("--dump");
  if (run.cl.dump_png) {
    next.push_back("--dump-png");
    next.push_back(*run.cl.dump_png);
  }
  std::vector<char*> cargv;
  for (std::string& a : next) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  NoteRunCost(run.name.c_str());
  ::execv(cargv[0], cargv.data());
  const int err = errno;
  if (carrier >= 0) ::close(carrier);
  run.front_end.Release();
  Complain(run.name, "cannot start " + s.name + ": " + std::strerror(err));
  return 1;
}

// Whether every program is to start as a process of its own (for the tests of the hand-off).
bool SeparateProcesses() {
  const char* v = std::getenv("SPC_SEPARATE_PROCESSES");
  return v != nullptr && std::string_view(v) == "1";
}

// The entry of the program s starts when it runs in this process (the program before left),
// else null.
ProgramMain InProcess(const ProgramRun& run, const ProgramStart& s) {
  static const bool separate = SeparateProcesses();
  ProgramMain next =
      run.in_process && !separate && run.host.IsSelf(s.name) ? run.in_process(s.name) : nullptr;
  if (next) LeaveProgram(run);
  return next;
}

// Runs the program to its way out: its end, the start of the next program, a key script run
// out, or a failure.
RunOutcome RunToTheEnd(const ProgramRun& run, ProgramMain main) {
  try {
    main(run.pc);
    return {Finish(run, 0)};
  } catch (const ProgramEnd& e) {
    const int status = Finish(run, e.status);
    if (!e.message.empty()) Complain(run.name, e.message);
    return {status};
  } catch (ProgramStart& s) {
    if (ProgramMain next = InProcess(run, s)) return {0, next, std::move(s)};
    return {StartNext(run, s)};
  } catch (const KeysExhausted& e) {
    run.front_end.Release();
    Show(e.screen());
    DumpPng(run);
    Complain(run.name, e.what());
    return {3};
  } catch (const AbandonOperation&) {
    Finish(run, 1);
    Complain(run.name, "an operation was abandoned outside any menu");
    return {1};
  } catch (const std::exception& e) {
    Finish(run, 1);
    Complain(run.name, e.what());
    return {1};
  }
}

// Under a file-size limit (ulimit -f) a write past it would kill the program with SIGXFSZ,
// with a record half written. Ignored, the write fails with EFBIG instead: the file layer
// undoes what the write put there and reports a full disk.
void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool IsValueWord(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!((c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
  return true;
}

}  // namespace

std::string ProgramUsage(const ProgramInfo& info) {
  std::string usage = "usage: " + info.name;
  if (!info.options.empty()) usage += " " + info.options;
  usage +=
      " [--keys SCRIPT] [--dump] [--dump-png FILE]\n       " + info.name + " --help | --version\n";
  if (!info.summary.empty()) usage += "\n" + info.name + ": " + info.summary + "\n";
  usage +=
      "\n  --keys SCRIPT    run without a terminal on a key script (docs/key-scripts.md)\n"
      "  --dump           print the final screen as text\n"
      "  --dump-png FILE  write the final screen as a PNG picture\n"
      "  --help           print this and exit\n"
      "  --version        print the package's version and exit\n";
  return usage;
}

std::string CheckProgramArguments(const ProgramInfo& info, const std::vector<std::string>& args) {
  // The program's own options, and whether each takes a value, from its usage words.
  std::vector<std::pair<std::string, bool>> known;
  bool positional = false;
  std::vector<std::string> words;
  std::string word;
  for (char c : info.options + " ") {
    if (c == ' ' || c == '[' || c == ']' || c == '|') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (c == '[') words.push_back("[");
    } else {
      word += c;
    }
  }
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].rfind("--", 0) == 0) {
      known.emplace_back(words[i], i + 1 < words.size() && IsValueWord(words[i + 1]));
    } else if (words[i] == "[" && i + 1 < words.size() && IsValueWord(words[i + 1])) {
      positional = true;
    }
  }
  size_t plain = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() > 1 && a[0] == '-') {
      auto it =
          std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == a; });
      if (it == known.end()) return "unknown option " + a;
      if (it->second && ++i >= args.size()) return a + " needs a value";
    } else if (!positional || ++plain > 1) {
      return "unexpected argument " + a;
    }
  }
  return "";
}

int RunProgramProcess(const ProgramInfo& info, ProgramMain main, int argc, char** argv,
                      ProgramFinder in_process) {
  IgnoreFileSizeSignal();
  // The program running now: the first, then each started in this process.
  std::string name = info.name;
  struct NoteCostAtEnd {
    const std::string& name;
    ~NoteCostAtEnd() { NoteRunCost(name.c_str()); }
  } note_cost{name};
  const CommandLine cl = ParseCommandLine(argc, argv);
  if (cl.help) {
    Show(ProgramUsage(info));
    return 0;
  }
  if (cl.version) {
    Show(name + " (SPC package) " + PackageVersion() + "\n");
    return 0;
  }
  // A hand-off carries no options: a program started by another is not checked again.
  if (!cl.handoff_fd) {
    if (const std::string wrong = CheckProgramArguments(info, cl.args); !wrong.empty()) {
      std::fprintf(stderr, "%s: %s\n%s", name.c_str(), wrong.c_str(), ProgramUsage(info).c_str());
      return 2;
    }
  }
  std::optional<Handoff> handed = ReadHandedOver(name, cl);
  if (!handed) return 2;
  // A headless run goes on headless: the program before hands on the rest of its script.
  const bool scripted = cl.keys.has_value() || handed->keys.has_value();
  FrontEndSetUp set_up = SetUpFrontEnd(name, cl, *handed, scripted);
  if (!set_up.front_end) return set_up.failure;

  PosixFs posix;
  DosFiles files(posix, DriveMap::FromEnvironment());
  // Names listed by the programs before; a hand-over that does not fit is only not used.
  if (handed->files) files.TakeOver(*handed->files);
  const std::string self_dir = SelfDir();
  BesideSelf host(self_dir);
  std::unique_ptr<Printer> printer =
      MakeHostPrinter(self_dir, handed->printer, set_up.script != nullptr);
  std::optional<std::string> block = std::move(handed->block);
  std::vector<std::string> args = cl.args;
  for (;;) {
    // Each program has a PC of its own, fresh but for the block handed to it, as after a start
    // of a process of its own; the terminal, the open files' layer and the printer go on.
    Pc pc(*set_up.front_end, files, host, HostDate, std::move(block), std::move(args));
    pc.SetPrinter(std::move(printer));
    RunOutcome outcome = RunToTheEnd(
        {name, cl, *set_up.front_end, set_up.script, scripted, files, host, pc, in_process}, main);
    if (!outcome.next) return outcome.status;
    NoteRunCost(name.c_str());
    printer = pc.TakePrinter();
    name = outcome.start.name;
    block = std::move(outcome.start.block);
    args.clear();
    main = outcome.next;
    ::prctl(PR_SET_NAME, name.c_str());
  }
}

}  // namespace spc
