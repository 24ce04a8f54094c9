// Texts read from files and typed by users: list items of SP.DAT, the gage studies' CSV
// files of readings and their study files, number texts, print masks and key scripts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "basic/leading_number.h"
#include "basic/list_input.h"
#include "basic/number_text.h"
#include "basic/print_using.h"
#include "gage/csv_import.h"
#include "gage/study_file.h"
#include "platform/keys.h"
#include "store/transfer_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 5) {
    case 0:
      spc::ReadListItems(text, 4);
      break;
    case 1:
      for (spc::Method m : {spc::Method::kRange, spc::Method::kAverageRange, spc::Method::kBias,
                            spc::Method::kLinearity}) {
        spc::CheckGageCsv(text, spc::RulesOf(m));
        std::string error;
        spc::DecodeStudyFile(text, m, error);
      }
      break;
    case 2: {
      double v = spc::LeadingNumber(text);
      float f = static_cast<float>(v);
      spc::NumText(f);
      spc::PrintNumber(f);
      if (text.size() >= 4) {
        float raw;
        std::memcpy(&raw, text.data(), 4);
        spc::NumText(raw);
        spc::NumberText(raw);
      }
      break;
    }
    case 3: {
      // The first half is a mask, the second a number and a text to put in it.
      size_t half = text.size() / 2;
      std::string mask = text.substr(0, half);
      float value = static_cast<float>(spc::LeadingNumber(text.substr(half)));
      // A mask whose fields do not match the values is a program fault, thrown as such.
      try {
        spc::PrintUsing(mask, {value});
        spc::PrintUsing(mask, {std::string_view(text).substr(half)});
      } catch (const std::invalid_argument&) {
      }
      break;
    }
    case 4: {
      std::vector<spc::Key> keys;
      try {
        keys = spc::ParseKeyScript(text);
      } catch (const std::invalid_argument&) {
        break;  // a script it cannot read is refused by name
      }
      if (spc::ParseKeyScript(spc::FormatKeyScript(keys)) != keys) __builtin_trap();
      break;
    }
  }
  return 0;
}
