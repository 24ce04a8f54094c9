// Makes the volume of the batch benchmark through the package's own store code: SP.DAT and
// PRODUCTS products of CHARACTERISTICS characteristics, each with one study of SAMPLES samples
// (rollover point SAMPLES, so the batch charts every sample). Also writes bench-data.csv
// (product, characteristic, sample, reading) for the R comparison.
// Usage: spc_bench_volume DIRECTORY [PRODUCTS [CHARACTERISTICS [SAMPLES]]]
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "manager/state/current_records.h"
#include "manager/state/manager_state.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/trap.h"
#include "store/file_names.h"
#include "store/sample_file.h"
#include "tools/store_machine.h"
#include "tools/tool_options.h"

namespace spc {
namespace {

// A reproducible reading around 10 with a drift, a wobble and noise of a fixed generator.
float Reading(unsigned& seed, int sample, int characteristic) {
  seed = seed * 1103515245u + 12345u;
  const double noise = static_cast<double>((seed >> 8) % 1000) / 1000.0 - 0.5;
  return static_cast<float>(10 + 0.3 * std::sin(sample * 0.21 + characteristic) + 0.002 * sample +
                            0.4 * noise);
}

int Make(const std::string& dir, int products, int characteristics, int samples) {
  std::filesystem::create_directories(dir);
  StoreMachine m("spc_bench_volume", dir);
  DosFiles& files = m.files;
  Pc& pc = m.pc;
  ManagerState& s = m.s;
  std::ofstream csv(dir + "/bench-data.csv");
  csv << "product,characteristic,sample,reading\n";
  unsigned seed = 20261224u;
  try {
    files.WriteFile("SP.DAT", "\r\nC\r\nC\r\nBATCH BENCHMARK\r\n");
    for (const std::string& d :
         {FamilyDirName(VolumeOf(s.shared)), VolumeDirName(VolumeOf(s.shared))})
      if (!files.Exists(d)) files.MakeDir(d);
    for (int p = 1; p <= products; ++p) {
      s.product_status.clear();
      s.shared.product_name = "PART " + std::to_string(p);
      s.shared.product_id = "B-" + std::to_string(p);
      s.shared.characteristic_count = static_cast<int16_t>(characteristics);
      for (int k = 1; k <= characteristics; ++k) {
        Characteristic c;
        c.name = "DIM " + std::to_string(k);
        c.units = "MM";
        c.specified_value = 10;
        c.tolerance_plus = 1;
        c.tolerance_minus = -1;
        c.digits_left = 2;
        c.digits_right = 3;
        c.multiplier = 1;
        s.characteristics[static_cast<size_t>(k)] = c;
      }
      CreateProduct(pc, s);
      s.shared.rollover_point = static_cast<int16_t>(samples);
      OpenLibrary(pc, s);
      WriteProduct(pc, s);
      OpenSampleFile(pc, s);
      for (int n = 1; n <= samples; ++n) {
        SampleRecord r;
        r.date = "06-15-1994";
        r.time = "08:00";
        for (int k = 1; k <= characteristics; ++k) {
          const float v = Reading(seed, n, k);
          r.slots.push_back(EncodeSlot(SampleSlot{SampleFlag::kValid, {v, 0, 0, 0, 0, 0}}));
          csv << p << ',' << k << ',' << n << ',' << v << '\n';
        }
        WriteSampleRecord(pc, s, n, r);
      }
      pc.files().CloseAll();
    }
  } catch (const ProgramEnd&) {
    return 1;
  } catch (const DosError& e) {
    std::cerr << "spc_bench_volume: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace spc

int main(int argc, char** argv) {
  static const char kUsage[] =
      "usage: spc_bench_volume DIRECTORY [PRODUCTS [CHARACTERISTICS [SAMPLES]]]\n"
      "       spc_bench_volume --help | --version\n";
  if (auto status = spc::ToolOptions(argc, argv, "spc_bench_volume", kUsage)) return *status;
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const int products = argc > 2 ? std::atoi(argv[2]) : 200;
  const int characteristics = argc > 3 ? std::atoi(argv[3]) : 10;
  const int samples = argc > 4 ? std::atoi(argv[4]) : 100;
  return spc::Make(argv[1], products, characteristics, samples);
}
