// Writing "info.txt", the system information report: each section is read
// from the system and written before the next is read, so a report cut short
// by a failure while reading keeps the sections before it. The report is
// written only while a failure is being reported.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/system_info_report.h"
#include "platform/plain_files.h"

// The report file: emptied when opened, 8-bit text with every line feed stored
// as carriage return plus line feed. Closed when destroyed. Its name is fixed
// and its folder, the temporary folder, open to every program of the user:
// anything planted under the name that would carry the writes to another
// file (a link, a junction, a second name of a file) is refused, and then
// nothing is written.
class SystemInfoFile {
 public:
  bool Open(const std::wstring& path);
  void Write(std::string_view text);

 private:
  platform::PlainFileWriter file_;
};

// Where the facts of each section come from, read when the writer asks.
struct SystemFactReaders {
  OsFacts (*os)();
  CpuFacts (*cpu)();
  std::optional<DisplayFacts> (*display)();  // absent when Direct3D 9 is missing
  HostFacts (*host)();
};

// The platform half (system_info_win.cpp; natively system_info_posix.cpp).
SystemFactReaders PlatformSystemFacts();

// Opens the report file at `path` (nothing is read or written when it can't
// be opened), writes the four sections in their order, the display section
// only when there is one, and closes it.
void WriteSystemInfoReport(const std::wstring& path, const SystemFactReaders& read);
