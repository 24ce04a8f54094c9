/*
 * Links a program to its screen, keys, files and successor. Whatever may wait or hand over control
 * shows the display first, so the user sees the latest screen.
 */
#include "platform/pc.h"

#include <cstdio>
#include <ctime>

namespace spc {

Pc::Pc(FrontEnd& front_end, DosFiles& files, ProgramHost& host, DateSource date,
       std::optional<std::string> handoff, std::vector<std::string> args)
    : front_end_(front_end),
      files_(files),
      host_(host),
      date_(std::move(date)),
      handoff_(std::move(handoff)),
      args_(std::move(args)) {}

std::optional<Key> Pc::Inkey() {
  front_end_.Present(display_);
  return front_end_.PollKey();
}

std::optional<Key> Pc::PeekKey() {
  front_end_.Present(display_);
  return front_end_.PeekKey();
}

Key Pc::WaitKey() {
  front_end_.Present(display_);
  return front_end_.WaitKey();
}

void Pc::StartProgram(const std::string& name, std::optional<std::string> block) {
  // Checked before anything is closed: if the program is missing, the caller catches the error
  // with its files still open.
  if (!host_.ProgramExists(name)) throw DosError(dos::kFileNotFound, name);
  files_.CloseAll();
  front_end_.Present(display_);
  // Leaves by exception, so the caller's frames unwind before the next program starts.
  throw ProgramStart{name, std::move(block)};
}

void Pc::Shell() {
  front_end_.Present(display_);
  front_end_.RunShell();
}

std::string HostDate() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[40];
  // tm_mon counts from 0 and tm_year from 1900: 0, 5 and 124 give 01-05-2024.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string HostTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

}  // namespace spc
