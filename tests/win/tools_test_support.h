// Shared by the tests of the programs in tools/: a throw-away game folder, the
// built tools' location, and running one of them as a child process.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/owners_win.h"
#include "platform/process_paths.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace tools_test {

// Generous bound on every wait, so that a broken program fails the test
// instead of hanging it. Nothing is asserted about how long things take.
constexpr DWORD kPatienceMs = 60000;

inline std::filesystem::path BuiltTools() {
  return (platform::ExecutablePath().parent_path() / TOOLS_RELATIVE_DIR).lexically_normal();
}

// A fresh folder under the temporary folder, removed with its contents.
using ScratchFolder = test_support::TempFolder;

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  test_support::WriteFileBytes(file, text);
}

inline std::string ReadText(const std::filesystem::path& file) { return test_support::FileBytes(file); }

// A child process, ended by force if the test leaves before it ends.
class ChildProcess {
 public:
  // `command_line` is passed exactly as given (it may be empty).
  bool Start(const std::filesystem::path& application, std::wstring command_line, const std::filesystem::path& folder) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    ProcessInformation info;
    command_line.push_back(L'\0');
    if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                        nullptr, folder.c_str(), &startup, info.Receive()))
      return false;
    process_ = info.TakeProcess();
    return true;
  }
  ~ChildProcess() {
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.Get(), 99);
      WaitForSingleObject(process_.Get(), kPatienceMs);
    }
  }
  // True with the exit code once the process ended.
  bool Wait(DWORD& exit_code) {
    if (!process_ || WaitForSingleObject(process_.Get(), kPatienceMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.Get(), &exit_code) != 0;
  }
  bool Running() const { return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

 private:
  UniqueHandle process_;
};

// Polls `condition` until it holds, within the patience bound.
inline bool Eventually(const std::function<bool()>& condition) {
  ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  while (!condition()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(20);
  }
  return true;
}

}  // namespace tools_test
