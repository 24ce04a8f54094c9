/*
 * Gathers printed bytes and screens in one current job until EndJob moves it to the finished ones;
 * each printing call first passes CheckFault, so a failed call leaves the job unchanged.
 */
#include "platform/printer.h"

#include "platform/dos_error.h"

namespace spc {

void MemoryPrinter::Fail(int code, int times, int after) {
  fail_code_ = code;
  fail_times_ = times;
  fail_after_ = after;
}

// After Fail(24, 2, 1) one call passes, the next two throw, and later ones print again. A negative
// fail_times_ is never counted down.
void MemoryPrinter::CheckFault() {
  if (fail_times_ == 0) return;
  if (fail_after_ > 0) {
    --fail_after_;
    return;
  }
  if (fail_times_ > 0) --fail_times_;
  ++failures_;
  throw DosError(fail_code_, "printer");
}

void MemoryPrinter::Write(std::string_view bytes) {
  CheckFault();
  current_.bytes.append(bytes);
  open_ = true;
}

void MemoryPrinter::PrintScreen(const Bitmap& screen) {
  CheckFault();
  current_.screens.push_back(screen);
  current_.headed.push_back(false);
  open_ = true;
}

void MemoryPrinter::PrintReportPicture(const Bitmap& picture) {
  PrintScreen(picture);
  current_.headed.back() = true;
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
