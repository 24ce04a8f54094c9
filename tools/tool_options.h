// The standard options of the package's tools: --help prints the usage on standard output,
// --version the package's version, each exiting 0; any other option (an argument that starts
// with "-" and is not "--" or a number) prints the usage on standard error and exits 2. A
// tool calls it first and exits with the status it returns, if any.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/version.h"

namespace spc {

inline std::optional<int> ToolOptions(int argc, char** argv, const char* name, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;  // what follows is another program's
    if (a == "--help") {
      std::printf("%s", usage);
      return 0;
    }
    if (a == "--version") {
      std::printf("%s (SPC package) %s\n", name, PackageVersion());
      return 0;
    }
    const bool number = a.size() > 1 && a[0] == '-' && a[1] >= '0' && a[1] <= '9';
    if (a.size() > 1 && a[0] == '-' && !number) {
      std::fprintf(stderr, "%s: unknown option %s\n%s", name, a.c_str(), usage);
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace spc
