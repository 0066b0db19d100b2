#include "diagnostics/launcher_log.h"

#include <cstdarg>
#include <string>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/wide_format.h"
#include "platform/debug_output.h"

namespace {
// Written on the dialog's thread; read without a lock by the crash handler,
// as the handle is a single word.
std::intptr_t g_launcher_log = 0;

// Closes the log when the process ends normally, so the file is complete.
struct LauncherLogCloser {
  ~LauncherLogCloser() { CloseLauncherLog(); }
} g_launcher_log_closer;
}  // namespace

std::intptr_t LauncherLogHandle() { return g_launcher_log; }
void SetLauncherLogHandle(std::intptr_t handle) { g_launcher_log = handle; }

void LogEntry(int level, const wchar_t* text) {
  BT_AppLogEntry(g_launcher_log, level, text);
  platform::WriteDebugOutput(text ? text : L"");
}

void LogEntryFormat(int level, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  BT_AppLogEntryV(g_launcher_log, level, format, args);
  va_end(args);

  va_start(args, format);
  std::wstring text = crash_reporter::FormatWide(format, args);
  va_end(args);
  // The debug copy is cut to the launcher's 4,096-character buffer.
  if (text.size() > 4095) text.resize(4095);
  if (!text.empty()) platform::WriteDebugOutput(text);
}

void CloseLauncherLog() {
  if (g_launcher_log != 0) {
    BT_CloseLogFile(g_launcher_log);
    g_launcher_log = 0;
  }
}
