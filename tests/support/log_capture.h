// The launcher log written to a file of the test's own while the object
// lives, each entry with its level ("[error] ...", "[info] ...").
#pragma once

#include <filesystem>
#include <string>

#include "crash_reporter/crash_reporter.h"
#include "diagnostics/launcher_log.h"
#include "support/file_bytes.h"

class LogCapture {
 public:
  explicit LogCapture(const std::filesystem::path& file) : file_(file) {
    BT_LogHandle log = BT_OpenLogFile(file.wstring().c_str(), BTLF_TEXT);
    BT_SetLogFlags(log, BTLF_SHOWLOGLEVEL);
    SetLauncherLogHandle(log);
  }
  ~LogCapture() { CloseLauncherLog(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Everything logged so far: entries reach the file before LogEntry returns.
  std::string Text() const { return test_support::FileBytes(file_); }

 private:
  std::filesystem::path file_;
};
