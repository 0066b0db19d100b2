/*
 * Starts the log file afresh on each run and stamps every line with the milliseconds since
 * construction; without an open file, Write does nothing.
 */
#include "updater/updater_log_win.h"

#include <windows.h>

namespace updater {

UpdaterLog::UpdaterLog(const std::filesystem::path& file)
    : file_(_wfopen(file.c_str(), L"wb")), started_ms_(GetTickCount64()) {}

void UpdaterLog::Write(std::string_view line) {
  if (!file_) return;
  std::fprintf(file_.get(), "%8llu ", GetTickCount64() - started_ms_);
  std::fwrite(line.data(), 1, line.size(), file_.get());
  std::fputc('\n', file_.get());
  std::fflush(file_.get());
}

}  // namespace updater
