// The purge benchmark (scripts/bench-purge.sh): a study of SAMPLES samples of 10
// characteristics with a corrective action record for each, on the host's disk, purged of two
// samples by the store's purge (the rebuild of both files, each written through to the disk,
// and their renames) beside a floor that reads, writes, flushes and renames the same bytes
// with plain system calls. Prints the median of each over ROUNDS rounds, taken in turns.
// Usage: spc_bench_purge DIRECTORY [SAMPLES [ROUNDS]]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "manager/state/current_records.h"
#include "store/data_store.h"
#include "store/file_names.h"
#include "store/purge_files.h"
#include "tools/store_machine.h"
#include "tools/tool_options.h"

namespace spc {
namespace {

constexpr int kCharacteristics = 10;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The floor: one file read whole, written anew beside it, flushed and renamed over it.
void CopyFlushRename(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY);
  std::string bytes(static_cast<size_t>(lseek(in, 0, SEEK_END)), '\0');
  if (pread(in, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(in);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  fsync(out);
  close(out);
  std::rename(to.c_str(), from.c_str());
}

int Run(const std::string& dir, int samples, int rounds) {
  std::filesystem::create_directories(dir);
  StoreMachine m("spc_bench_purge", dir);
  ManagerState& s = m.s;
  const Volume volume = VolumeOf(s.shared);
  const std::string sample_file = SampleFileName(volume, 1, 1);
  const std::string corrective_file = CorrectiveActionFileName(volume, 1, 1);
  for (const std::string& d : {FamilyDirName(volume), VolumeDirName(volume)})
    if (!m.files.Exists(d)) m.files.MakeDir(d);

  // The study, written once; each round starts from these bytes.
  const size_t length = static_cast<size_t>(SampleRecordLength(kCharacteristics));
  std::string study(length * static_cast<size_t>(samples + 1), '\0');
  for (int k = 1; k <= samples; ++k)
    study.replace(length * static_cast<size_t>(k), 10, "06-15-1994");
  const std::string codes(static_cast<size_t>(kCorrectiveRecordLength) * samples, ' ');
  const std::string host_samples = m.files.HostPath(sample_file);
  const std::string host_codes = m.files.HostPath(corrective_file);

  std::vector<double> purge, floor;
  for (int round = 0; round < rounds; ++round) {
    m.files.WriteFile(sample_file, study);
    m.files.WriteFile(corrective_file, codes);
    sync();
    auto t0 = Clock::now();
    DataStore store(m.pc, *s.trap, volume);
    const PurgeStudy target{1, 1, kCharacteristics};
    const PurgeRange range{100, 101, samples};
    if (!BuildPurgedFiles(store, target, range) || !PutPurgedFilesInPlace(store, target)) return 1;
    purge.push_back(Ms(Clock::now() - t0));

    m.files.WriteFile(sample_file, study);
    m.files.WriteFile(corrective_file, codes);
    sync();
    t0 = Clock::now();
    CopyFlushRename(host_samples, host_samples + ".new");
    CopyFlushRename(host_codes, host_codes + ".new");
    floor.push_back(Ms(Clock::now() - t0));
  }
  const double p = Median(purge), f = Median(floor);
  std::printf("purge of 2 of %d samples (%zu + %zu bytes): %.1f ms\n", samples, study.size(),
              codes.size(), p);
  std::printf("floor (read, write, flush, rename the same bytes): %.1f ms\n", f);
  std::printf("ratio: %.2fx\n", p / f);
  return 0;
}

}  // namespace
}  // namespace spc

int main(int argc, char** argv) {
  static const char kUsage[] =
      "usage: spc_bench_purge DIRECTORY [SAMPLES [ROUNDS]]\n"
      "       spc_bench_purge --help | --version\n";
  if (auto status = spc::ToolOptions(argc, argv, "spc_bench_purge", kUsage)) return *status;
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const int samples = argc > 2 ? std::atoi(argv[2]) : 32767;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 11;
  return spc::Run(argv[1], samples, rounds);
}
