// Opening files by their DOS names on a volume of many files, named in upper case (as the
// system makes them) against the same volume copied with lower-case names, in one run.
//   spc_bench_names [FILES]   (default 8000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "tools/tool_options.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The DOS names of a volume: product files IRX-p and their study files IRX-p.s.
std::vector<std::string> VolumeNames(int files) {
  std::vector<std::string> names;
  for (int product = 1; static_cast<int>(names.size()) < files; ++product) {
    names.push_back("IRX-" + std::to_string(product));
    for (int study = 1; study <= 39 && static_cast<int>(names.size()) < files; ++study) {
      names.push_back("IRX-" + std::to_string(product) + "." + std::to_string(study));
    }
  }
  return names;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void MakeVolume(const std::string& root, const std::vector<std::string>& names, bool lower) {
  const std::string dir = root + (lower ? "/spc/irxdata/a" : "/SPC/IRXDATA/A");
  fs::create_directories(dir);
  for (const std::string& n : names) std::ofstream(dir + "/" + (lower ? Lower(n) : n)) << "x";
}

// Seconds to open and close every file of the volume by its DOS name, best of three passes.
double OpenAll(const std::string& root, const std::vector<std::string>& names) {
  spc::PosixFs posix;
  spc::DriveMap map;
  map.default_root = root;
  spc::DosFiles files(posix, map);
  double best = 1e9;
  for (int pass = 0; pass < 3; ++pass) {
    const auto start = Clock::now();
    for (const std::string& n : names) files.TestOpen("C:\\SPC\\IRXDATA\\A\\" + n);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  static const char kUsage[] =
      "usage: spc_bench_names [FILES]\n       spc_bench_names --help | --version\n\n"
      "Times opening FILES files by DOS name, upper against lower case (8000 by default).\n";
  if (auto status = spc::ToolOptions(argc, argv, "spc_bench_names", kUsage)) return *status;
  const int count = argc > 1 ? std::atoi(argv[1]) : 8000;
  const std::vector<std::string> names = VolumeNames(count);
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/spc-bench-names-XXXXXX";
  if (!mkdtemp(root.data())) return 1;
  MakeVolume(root + "/upper", names, false);
  MakeVolume(root + "/lower", names, true);
  const double upper = OpenAll(root + "/upper", names);
  const double lower = OpenAll(root + "/lower", names);
  std::printf(
      "%zu files: upper-case names %.2f ms, lower-case names %.2f ms, ratio %.2fx "
      "(target <= 1.5x)\n",
      names.size(), upper * 1e3, lower * 1e3, lower / upper);
  fs::remove_all(root);
  return 0;
}
