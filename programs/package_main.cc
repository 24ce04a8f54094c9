// spc-programs: the package's programs that load no shared library, in one executable, each
// started under its own name (a link to it). A program started by one of them runs in the
// same process when its name beside leads to this same executable (platform/runner.h).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "programs/package_programs.h"

namespace {

std::string_view LastComponent(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const spc::PackageProgram* ProgramNamed(std::string_view name) {
  for (const spc::PackageProgram& p : spc::PackagePrograms()) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

spc::ProgramMain InProcess(std::string_view name) {
  const spc::PackageProgram* p = ProgramNamed(name);
  return p ? p->main : nullptr;
}

// The name the executable was started under: the command's (a symbolic link's name), else the
// file's (a hard link's).
const spc::PackageProgram* Started(const char* argv0) {
  if (const spc::PackageProgram* p = ProgramNamed(LastComponent(argv0 ? argv0 : ""))) return p;
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  return n > 0 ? ProgramNamed(LastComponent(std::string_view(exe, static_cast<size_t>(n))))
               : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const spc::PackageProgram* program = Started(argc > 0 ? argv[0] : nullptr);
  // Under a name of its own (a copy, a profiler's run), the program is the first argument:
  // spc-programs NAME [ARGUMENTS].
  if (!program && argc >= 2 && (program = ProgramNamed(argv[1])) != nullptr) {
    --argc;
    ++argv;
  }
  if (!program) {
    std::string names;
    for (const spc::PackageProgram& p : spc::PackagePrograms())
      names += (names.empty() ? "" : ", ") + std::string(p.name);
    std::fprintf(stderr,
                 "spc-programs holds the package's programs %s; start it under one of those "
                 "names (a link to it), or as spc-programs NAME [ARGUMENTS]\n",
                 names.c_str());
    return 2;
  }
  return spc::RunProgramProcess(
      spc::ProgramInfo{std::string(program->name), program->summary, program->options},
      program->main, argc, argv, InProcess);
}
