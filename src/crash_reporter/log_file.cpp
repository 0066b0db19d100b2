// The crash reporter's log files: UTF-8 text, one line an entry, flushed to
// the file before the call returns.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/wide_format.h"
#include "platform/local_time.h"
#include "platform/text_encoding.h"

namespace {

struct LogFile {
  std::ofstream stream;
  int level = BTLL_VERBOSE;
  unsigned flags = 0;
};

// The open logs. Failures may be logged from any thread (the report runs on
// the failing one), and a failure inside a log call re-enters on the same
// thread when the crash handler closes the log, hence the recursive lock.
// The table is never destroyed: objects whose destruction at exit closes a
// log may outlive this file's other statics.
struct LogTable {
  std::recursive_mutex mutex;
  std::map<BT_LogHandle, std::unique_ptr<LogFile>> logs;
  BT_LogHandle next_handle = 1;
};

LogTable& Table() {
  static LogTable* table = new LogTable;
  return *table;
}

const char* LevelName(int level) {
  switch (level) {
    case BTLL_ERROR: return "error";
    case BTLL_WARNING: return "warning";
    case BTLL_IMPORTANT: return "important";
    case BTLL_INFO: return "info";
    case BTLL_VERBOSE: return "verbose";
    default: return "none";
  }
}

std::string TimeStamp() {
  using namespace std::chrono;
  system_clock::time_point now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  long millis = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  const std::tm local = platform::LocalTimeOf(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  return text;
}

LogFile* Find(BT_LogHandle log) {
  auto found = Table().logs.find(log);
  return found == Table().logs.end() ? nullptr : found->second.get();
}

// Characters that a text viewer would start a new line at.
bool IsLineBreak(wchar_t c) {
  return c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

BT_LogHandle BT_OpenLogFile(const wchar_t* path, int /*format*/) {
  if (!path || !*path) return 0;
  auto file = std::make_unique<LogFile>();
  file->stream.open(std::filesystem::path(path), std::ios::binary | std::ios::app);
  if (!file->stream.is_open()) return 0;
  std::lock_guard<std::recursive_mutex> lock(Table().mutex);
  BT_LogHandle handle = Table().next_handle++;
  Table().logs.emplace(handle, std::move(file));
  return handle;
}

bool BT_CloseLogFile(BT_LogHandle log) {
  std::lock_guard<std::recursive_mutex> lock(Table().mutex);
  auto found = Table().logs.find(log);
  if (found == Table().logs.end()) return false;
  found->second->stream.close();
  Table().logs.erase(found);
  return true;
}

bool BT_SetLogLevel(BT_LogHandle log, int level) {
  std::lock_guard<std::recursive_mutex> lock(Table().mutex);
  LogFile* file = Find(log);
  if (!file) return false;
  file->level = level;
  return true;
}

bool BT_SetLogFlags(BT_LogHandle log, unsigned flags) {
  std::lock_guard<std::recursive_mutex> lock(Table().mutex);
  LogFile* file = Find(log);
  if (!file) return false;
  file->flags = flags;
  return true;
}

bool BT_AppLogEntry(BT_LogHandle log, int level, const wchar_t* text) {
  std::lock_guard<std::recursive_mutex> lock(Table().mutex);
  LogFile* file = Find(log);
  if (!file) return false;
  if (level > file->level) return true;
  std::string line;
  if (file->flags & BTLF_SHOWTIMESTAMP) line += TimeStamp() + " ";
  if (file->flags & BTLF_SHOWLOGLEVEL) line += std::string("[") + LevelName(level) + "] ";
  // One entry is one line: a line break inside the text would forge another.
  std::wstring body = text ? text : L"";
  for (wchar_t& c : body) {
    if (IsLineBreak(c)) c = L' ';
  }
  line += platform::WideToUtf8(body);
  line += "\r\n";
  file->stream.write(line.data(), static_cast<std::streamsize>(line.size()));
  file->stream.flush();
  return file->stream.good();
}

bool BT_AppLogEntryV(BT_LogHandle log, int level, const wchar_t* format, va_list args) {
  std::wstring text = crash_reporter::FormatWide(format, args);
  return BT_AppLogEntry(log, level, text.c_str());
}
