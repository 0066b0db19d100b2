// Crash reporter set-up on the native build: the same steps, with the
// folders as the C++ library reports them.
#include <filesystem>
#include <new>
#include <system_error>

#include "diagnostics/crash_setup.h"
#include "diagnostics/launcher_log.h"
#include "diagnostics/system_info_writer.h"
#include "platform/local_time.h"

namespace {

constexpr size_t kFolderBufferLength = 260;

bool ReadCurrentDirectory(std::wstring& folder) {
  std::error_code error;
  std::wstring path = std::filesystem::current_path(error).wstring();
  // The limit leaves room for a terminator, so 259 characters is the longest path taken. The
  // caller's string is left alone on failure.
  if (error || path.empty() || path.size() >= kFolderBufferLength) return false;
  folder = path;
  return true;
}

bool ReadTemporaryFolder(std::wstring& folder) {
  std::error_code error;
  std::wstring path = std::filesystem::temp_directory_path(error).wstring();
  if (error || path.empty()) return false;
  // RunCrashReporterSetup appends "info.txt" directly, so the separator must be here. It counts
  // towards the limit: 259 characters without a slash are refused.
  if (path.back() != L'/') path += L'/';
  if (path.size() >= kFolderBufferLength) return false;
  folder = path;
  return true;
}

}  // namespace

void InitCrashReporter() {
  RunCrashReporterSetup({BT_InstallSehFilter, ReadCurrentDirectory, ReadTemporaryFolder, L"/", BT_CallCppFilter,
                         OnCrashPreError, OnCrashPostError, platform::LocalTime});
}

// A failed operator new then ends in the terminate handler instead of throwing bad_alloc.
void InstallRuntimeFailureHooks() { std::set_new_handler(std::terminate); }

// The path is the one set-up stored; it is empty if the temporary folder couldn't be read.
void BT_CALLBACK OnCrashPreError(std::intptr_t) {
  WriteSystemInfoReport(SystemInfoPath(), PlatformSystemFacts());
  CloseLauncherLog();
}
