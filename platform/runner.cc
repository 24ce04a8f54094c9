#include "platform/runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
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
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Programs are the executables beside the running one.
class BesideSelf : public ProgramHost {
 public:
  explicit BesideSelf(std::string dir) : dir_(std::move(dir)) {}
  bool ProgramExists(const std::string& name) override {
    return ::access(PathOf(name).c_str(), X_OK) == 0;
  }
  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

struct CommandLine {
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
    if (a == "--handoff-fd" && i + 1 < argc) {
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

}  // namespace

int RunProgramProcess(const std::string& name, ProgramMain main, int argc, char** argv) {
  struct NoteCostAtEnd {
    const std::string& name;
    ~NoteCostAtEnd() { NoteRunCost(name.c_str()); }
  } note_cost{name};
  CommandLine cl = ParseCommandLine(argc, argv);

  Handoff handed;
  if (cl.handoff_fd) {
    std::string error;
    std::optional<int> fd = ParseCarrierFd(*cl.handoff_fd);
    std::optional<Handoff> got;
    if (!fd) {
      error = "--handoff-fd takes a descriptor number from 3 on";
    } else {
      got = ReadHandoffCarrier(*fd, error);
    }
    if (!got) {
      Complain(name, error);
      return 2;
    }
    handed = std::move(*got);
  }
  // A headless run goes on headless: the program before hands on the rest of its script.
  const bool scripted = cl.keys.has_value() || handed.keys.has_value();

  bool headless = scripted || !::isatty(0) || !::isatty(1);
  std::unique_ptr<FrontEnd> front_end;
  HeadlessFrontEnd* script = nullptr;
  if (headless) {
    auto h = std::make_unique<HeadlessFrontEnd>();
    try {
      if (handed.keys) h->Feed(*handed.keys);
      if (cl.keys) h->Feed(*cl.keys);
    } catch (const std::exception& e) {
      Complain(name, e.what());
      return 2;
    }
    script = h.get();
    front_end = std::move(h);
  } else {
    try {
      front_end = MakeTerminalFrontEnd(handed.terminal);
    } catch (const std::exception& e) {
      Complain(name, e.what());
      return 1;
    }
  }

  PosixFs posix;
  DosFiles files(posix, DriveMap::FromEnvironment());
  const std::string self_dir = SelfDir();
  BesideSelf host(self_dir);
  Pc pc(*front_end, files, host, HostDate, std::move(handed.block), cl.args);
  pc.SetPrinter(MakeHostPrinter(self_dir, handed.printer, headless));

  auto dump_png = [&] {
    if (std::string error; cl.dump_png && !WriteScreenPng(pc.display(), *cl.dump_png, error)) {
      Complain(name, error);
    }
  };
  auto finish = [&](int status) {
    // What the program drew last is what it leaves on the screen.
    front_end->Present(pc.display());
    front_end->Release();
    if (cl.dump) Show(pc.display().Dump());
    dump_png();
    return status;
  };

  try {
    main(pc);
    return finish(0);
  } catch (const ProgramEnd& e) {
    return finish(e.status);
  } catch (ProgramStart& s) {
    files.CloseAll();
    pc.printer().EndJob();  // the exec below runs no destructor
    Handoff next_handoff;
    next_handoff.block = std::move(s.block);
    if (script && scripted) next_handoff.keys = FormatKeyScript(script->TakeRemaining());
    next_handoff.terminal = front_end->HandOver();
    next_handoff.printer = pc.printer().HandOver();
    int carrier = -1;
    if (!next_handoff.empty()) {
      try {
        carrier = WriteHandoffCarrier(next_handoff);
      } catch (const std::exception& e) {
        finish(1);
        Complain(name, e.what());
        return 1;
      }
    }
    std::vector<std::string> next = {host.PathOf(s.name)};
    if (carrier >= 0) {
      next.push_back("--handoff-fd");
      next.push_back(std::to_string(carrier));
    }
    if (cl.dump) next.push_back("--dump");
    if (cl.dump_png) {
      next.push_back("--dump-png");
      next.push_back(*cl.dump_png);
    }
    std::vector<char*> cargv;
    for (std::string& a : next) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    NoteRunCost(name.c_str());
    ::execv(cargv[0], cargv.data());
    const int err = errno;
    if (carrier >= 0) ::close(carrier);
    front_end->Release();
    Complain(name, "cannot start " + s.name + ": " + std::strerror(err));
    return 1;
  } catch (const KeysExhausted& e) {
    front_end->Release();
    Show(e.screen());
    dump_png();
    Complain(name, e.what());
    return 3;
  } catch (const AbandonOperation&) {
    finish(1);
    Complain(name, "an operation was abandoned outside any menu");
    return 1;
  } catch (const std::exception& e) {
    finish(1);
    Complain(name, e.what());
    return 1;
  }
}

}  // namespace spc
