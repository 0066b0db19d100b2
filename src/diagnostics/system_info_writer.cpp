#include "diagnostics/system_info_writer.h"

#include <filesystem>

bool SystemInfoFile::Open(const std::wstring& path) {
  return !path.empty() && file_.Open(std::filesystem::path(path));
}

void SystemInfoFile::Write(std::string_view text) {
  std::string stored;
  stored.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  file_.Write(stored);
}

void WriteSystemInfoReport(const std::wstring& path, const SystemFactReaders& read) {
  SystemInfoFile file;
  if (!file.Open(path)) return;
  file.Write(OsSectionText(read.os()));
  file.Write(CpuSectionText(read.cpu()));
  if (std::optional<DisplayFacts> display = read.display()) file.Write(DisplaySectionText(*display));
  file.Write(HostSectionText(read.host()));
}
