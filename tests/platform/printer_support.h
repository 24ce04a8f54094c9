// Helpers for tests of printed output: the spc-print helper beside the test program, the
// text of a PDF by pdftotext, a host file's bytes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/printer_pages.h"

namespace spc::test {

inline std::string PrintRenderer() {
  if (const char* bin = std::getenv("SPC_BIN_DIR")) return std::string(bin) + "/spc-print";
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string self = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "./spc_tests";
  return self.substr(0, self.find_last_of('/')) + "/spc-print";
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The PDF's text, read at the printer's pitch so that each character stands in its column;
// the sheet's margin and the trailing blanks of each line are taken off.
inline std::string PdfText(const std::string& pdf) {
  const std::string out = pdf + ".txt";
  const std::string command = "pdftotext -fixed " + std::to_string(kPrinterPitch) +
                              " -enc UTF-8 '" + pdf + "' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::istringstream in(ReadHostFile(out));
  std::remove(out.c_str());
  std::string text, line;
  const std::string margin(kPrinterMarginColumns, ' ');
  while (std::getline(in, line)) {
    const size_t start = !line.empty() && line[0] == '\f' ? 1 : 0;  // a new sheet
    if (line.compare(start, margin.size(), margin) == 0) line.erase(start, margin.size());
    const size_t end = line.find_last_not_of(' ');
    text += (end == std::string::npos ? "" : line.substr(0, end + 1)) + "\n";
  }
  return text;
}

}  // namespace spc::test
