// Writing "info.txt" at SystemInfoPath: the sections of the system
// information report, each from the facts the system gives at that moment.
// The report is written only while a failure is being reported.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

// The report file: emptied when opened, 8-bit text with every line feed stored
// as carriage return plus line feed. Closed when destroyed.
class SystemInfoFile {
 public:
  bool Open(const std::wstring& path);
  void Write(std::string_view text);

 private:
  std::ofstream stream_;
};

// The platform half (system_info_win.cpp; natively system_info_posix.cpp).
// Opens the report file (nothing is written when it can't be opened), writes
// the four sections in their order and closes it.
void WriteSystemInfoReport();
// Each reads its facts and writes its section.
void WriteOsSection(SystemInfoFile& file);
void WriteCpuSection(SystemInfoFile& file);
// Left out entirely when Direct3D 9 is missing.
void WriteDisplaySection(SystemInfoFile& file);
std::string BuildHostSection();
