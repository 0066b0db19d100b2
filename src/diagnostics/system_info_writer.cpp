/*
 * Writes the report one section at a time through a stream that is flushed after each piece,
 * expanding line endings by hand.
 */
#include "diagnostics/system_info_writer.h"

#include <filesystem>

bool SystemInfoFile::Open(const std::wstring& path) {
  if (path.empty()) return false;
  // Binary mode keeps the stream from translating line endings itself; in text mode on Windows,
  // the CR LF from Write would be stored as CR CR LF.
  stream_.open(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  return stream_.is_open();
}

void SystemInfoFile::Write(std::string_view text) {
  std::string stored;
  stored.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') stored += '\r';
    stored += c;
  }
  stream_.write(stored.data(), static_cast<std::streamsize>(stored.size()));
  stream_.flush();
}

void WriteSystemInfoReport(const std::wstring& path, const SystemFactReaders& read) {
  SystemInfoFile file;
  if (!file.Open(path)) return;
  file.Write(OsSectionText(read.os()));
  file.Write(CpuSectionText(read.cpu()));
  if (std::optional<DisplayFacts> display = read.display()) file.Write(DisplaySectionText(*display));
  file.Write(HostSectionText(read.host()));
}
