// Makes what the data manager hands the report program, for running IRX-REPA by hand or
// from an end-to-end test: the study's sample and corrective action files in DIRECTORY and
// the shared block of one characteristic of eight samples (one skipped, one deleted), which
// it hands to PROGRAM (started in its place) as a program of the package would.
// Usage: spc_report_block DIRECTORY [DISPLAY-TYPE [DISPLAY-FLAGS [SAMPLES [VALUES]]]] -- PROGRAM
// [ARGS]. SAMPLES hands over only the first so many of the eight. VALUES names a text file of
// lines "FLAG READING" (T, F or S and a number) that take the place of the eight samples, with
// the data manager's mean and moving ranges; a line "L LCL.X UCL.X UCL.R" stores limits.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "manager/reporting/report_data.h"
#include "platform/handoff_file.h"
#include "store/coding.h"
#include "store/records.h"
#include "store/shared_block.h"
#include "tools/reference_block.h"
#include "tools/tool_options.h"

namespace {

struct Sample {
  const char* date;
  const char* time;
  const char* comment;
  char flag;
  float value;
  float range;
  const char* codes;  // the code area of the corrective action record
};

constexpr Sample kSamples[] = {
    {"06-01-1994", "08:15", "FIRST SHIFT", 'T', 10.20f, 0, ""},
    {"06-02-1994", "09:30", "NEW GAUGE", 'T', 10.50f, 0.30f, "A1R2"},
    {"06-03-1994", "10:45", "MACHINE DOWN", 'S', 0, 0, ""},
    {"06-04-1994", "11:00", "", 'T', 10.10f, 0.40f, ""},
    {"06-05-1994", "12:10", "DROPPED PART", 'F', 11.90f, 1.80f, "D5D5"},
    {"06-06-1994", "13:20", "", 'T', 10.40f, 0.30f, "S6S6"},
    {"06-07-1994", "14:25", "TOOL CHANGE", 'T', 10.00f, 0.40f, ""},
    {"06-08-1994", "15:40", "", 'T', 10.30f, 0.30f, "  R8"},
};

}  // namespace

int main(int all_argc, char** argv) {
  static const char kUsage[] =
      "usage: spc_report_block DIRECTORY [DISPLAY-TYPE [DISPLAY-FLAGS [SAMPLES]]] -- PROGRAM "
      "[ARGS]\n       spc_report_block --help | --version\n\n"
      "Makes a shared block and study files in DIRECTORY and starts PROGRAM with the block.\n";
  if (auto status = spc::ToolOptions(all_argc, argv, "spc_report_block", kUsage)) return *status;
  // What follows "--" is the program to start with the block.
  int argc = all_argc;
  for (int i = 1; i < all_argc; ++i) {
    if (std::string(argv[i]) == "--") {
      argc = i;
      break;
    }
  }
  if (argc + 1 >= all_argc) {
    std::cerr << "usage: spc_report_block DIRECTORY [DISPLAY-TYPE [DISPLAY-FLAGS [SAMPLES]]] -- "
                 "PROGRAM [ARGS]\n";
    return 2;
  }
  if (argc < 2) {
    std::cerr << "usage: spc_report_block DIRECTORY [DISPLAY-TYPE [DISPLAY-FLAGS [SAMPLES]]]\n";
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "IRXDATA" / "A";
  std::filesystem::create_directories(dir);
  spc::SharedBlock b = spc::ReferenceReportHeader();
  b.display_type = argc > 2 ? argv[2] : "C";
  b.colour_set = b.display_type == "C" ? "C" : "M";
  b.display_flags = argc > 3 ? argv[3] : "T ";
  const bool hide_deleted = !b.display_flags.empty() && b.display_flags[0] == 'F';

  std::string samples(100, ' ');
  std::string codes;
  int row = 0, valid = 0;
  const int count = argc > 4 ? std::atoi(argv[4]) : 8;
  for (const Sample& s : kSamples) {
    std::string record(100, '\0');
    record.replace(0, 10, s.date);
    record[50] = s.flag;
    samples += record;
    codes += "E" + spc::FitText(s.codes, 40) + "    ";
    if ((hide_deleted && s.flag == 'F') || row >= count) continue;
    ++row;
    b.sample_texts[row] = {s.date, s.time, spc::FitText(s.comment, 20)};
    b.sample_flags[row] = std::string(1, s.flag);
    b.readings[row][1] = s.value;
    b.individual_values[row] = s.value;
    b.moving_ranges[row] = s.range;
    if (s.flag == 'T') ++valid;
  }
  b.retrieved_count = static_cast<int16_t>(row);
  b.non_deleted_count = static_cast<int16_t>(valid);
  b.mean = 10.25f;
  b.average_moving_range = 0.34f;
  if (argc > 5) {
    // Samples of the caller's own, numbered from 1, without dates or codes.
    std::ifstream in(argv[5]);
    std::string flag;
    float value = 0;
    row = 0;
    valid = 0;
    samples.assign(100, ' ');
    codes.clear();
    while (in >> flag >> value && row < 100) {
      if (flag == "L") {
        // Stored control limits: "L LCL.X UCL.X UCL.R".
        b.lcl_x = value;
        in >> b.ucl_x >> b.ucl_r;
        continue;
      }
      std::string record(100, '\0');
      record[50] = flag[0];
      samples += record;
      codes += "E" + spc::FitText("", 40) + "    ";
      if (hide_deleted && flag[0] == 'F') continue;
      ++row;
      b.sample_texts[row] = {"", "", spc::FitText("", 20)};
      b.sample_flags[row] = flag.substr(0, 1);
      b.readings[row][1] = value;
      if (flag[0] == 'T') ++valid;
    }
    b.retrieved_count = static_cast<int16_t>(row);
    b.non_deleted_count = static_cast<int16_t>(valid);
    b.range_to = static_cast<int16_t>(samples.size() / 100 - 1);
    spc::ComputeMeanAndMovingRanges(b);
  }
  std::ofstream(dir / "IRX-3.12", std::ios::binary) << samples;
  std::ofstream(dir / "IRXX-3.12", std::ios::binary) << codes;
  spc::Handoff handoff;
  handoff.block = spc::EncodeSharedBlock(b);
  const int carrier = spc::WriteHandoffCarrier(handoff);
  std::vector<std::string> next = {argv[argc + 1], "--handoff-fd", std::to_string(carrier)};
  for (int i = argc + 2; i < all_argc; ++i) next.push_back(argv[i]);
  std::vector<char*> cargv;
  for (std::string& a : next) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  ::execv(cargv[0], cargv.data());
  std::cerr << "spc_report_block: cannot start " << next[0] << "\n";
  return 1;
}
