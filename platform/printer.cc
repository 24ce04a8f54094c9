#include "platform/printer.h"

namespace spc {

void MemoryPrinter::Write(std::string_view bytes) {
  current_.bytes.append(bytes);
  open_ = true;
}

void MemoryPrinter::PrintScreen(const Bitmap& screen) {
  current_.screens.push_back(screen);
  open_ = true;
}

void MemoryPrinter::EndJob() {
  if (!open_) return;
  done_.push_back(std::move(current_));
  current_ = Job{};
  open_ = false;
}

std::vector<MemoryPrinter::Job> MemoryPrinter::jobs() const {
  std::vector<Job> all = done_;
  if (open_) all.push_back(current_);
  return all;
}

}  // namespace spc
