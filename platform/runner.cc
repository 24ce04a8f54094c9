#include "platform/runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/graphics_view.h"
#include "platform/handoff_file.h"
#include "platform/headless.h"
#include "platform/printer_host.h"
#include "platform/terminal.h"
#include "platform/trap.h"

namespace spc {
namespace {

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
  std::optional<std::string> handoff_path;
  std::optional<std::string> keys;
  bool dump = false;
  std::optional<std::string> dump_png;  // a PNG of the final screen goes here
  std::vector<std::string> args;
};

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--handoff" && i + 1 < argc) {
      cl.handoff_path = argv[++i];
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
  CommandLine cl = ParseCommandLine(argc, argv);

  std::optional<std::string> handoff;
  if (cl.handoff_path) {
    std::string error;
    handoff = ReadHandoffFile(*cl.handoff_path, error);
    if (!handoff) {
      std::cerr << name << ": " << error << "\n";
      return 2;
    }
  }

  bool headless = cl.keys.has_value() || !::isatty(0) || !::isatty(1);
  std::unique_ptr<FrontEnd> front_end;
  HeadlessFrontEnd* script = nullptr;
  if (headless) {
    auto h = std::make_unique<HeadlessFrontEnd>();
    try {
      if (cl.keys) h->Feed(*cl.keys);
    } catch (const std::exception& e) {
      std::cerr << name << ": " << e.what() << "\n";
      return 2;
    }
    script = h.get();
    front_end = std::move(h);
  } else {
    try {
      front_end = MakeTerminalFrontEnd();
    } catch (const std::exception& e) {
      std::cerr << name << ": " << e.what() << "\n";
      return 1;
    }
  }

  PosixFs posix;
  DosFiles files(posix, DriveMap::FromEnvironment());
  BesideSelf host(SelfDir());
  Pc pc(*front_end, files, host, HostDate, std::move(handoff), cl.args);
  pc.SetPrinter(MakeHostPrinter(SelfDir()));

  auto finish = [&](int status) {
    front_end->Release();
    if (cl.dump) std::cout << pc.display().Dump() << std::flush;
    if (std::string error; cl.dump_png && !WriteScreenPng(pc.display(), *cl.dump_png, error)) {
      std::cerr << name << ": " << error << "\n";
    }
    return status;
  };

  try {
    main(pc);
    return finish(0);
  } catch (const ProgramEnd& e) {
    return finish(e.status);
  } catch (const ProgramStart& s) {
    files.CloseAll();
    pc.printer().EndJob();  // the exec below runs no destructor
    std::string path;
    try {
      if (s.block) path = WriteHandoffFile(*s.block);
    } catch (const std::exception& e) {
      finish(1);
      std::cerr << name << ": " << e.what() << "\n";
      return 1;
    }
    std::vector<std::string> next = {host.PathOf(s.name)};
    if (!path.empty()) {
      next.push_back("--handoff");
      next.push_back(path);
    }
    if (script) {
      std::vector<Key> rest = script->TakeRemaining();
      if (cl.keys) {
        next.push_back("--keys");
        next.push_back(FormatKeyScript(rest));
      }
    }
    if (cl.dump) next.push_back("--dump");
    if (cl.dump_png) {
      next.push_back("--dump-png");
      next.push_back(*cl.dump_png);
    }
    front_end->Release();
    std::vector<char*> cargv;
    for (std::string& a : next) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    ::execv(cargv[0], cargv.data());
    std::cerr << name << ": cannot start " << s.name << ": " << std::strerror(errno) << "\n";
    if (!path.empty()) {
      std::string error;
      ReadHandoffFile(path, error);  // removes it
    }
    return 1;
  } catch (const KeysExhausted& e) {
    front_end->Release();
    std::cout << e.screen() << std::flush;
    if (std::string error; cl.dump_png && !WriteScreenPng(pc.display(), *cl.dump_png, error)) {
      std::cerr << name << ": " << error << "\n";
    }
    std::cerr << name << ": " << e.what() << "\n";
    return 3;
  } catch (const AbandonOperation&) {
    finish(1);
    std::cerr << name << ": an operation was abandoned outside any menu\n";
    return 1;
  } catch (const std::exception& e) {
    finish(1);
    std::cerr << name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace spc
