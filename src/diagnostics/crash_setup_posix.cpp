// Crash reporter set-up on the native build: the same steps, with the
// folders as the C++ library reports them.
#include <ctime>
#include <filesystem>
#include <new>
#include <system_error>

#include "diagnostics/crash_setup.h"
#include "diagnostics/launcher_log.h"
#include "diagnostics/system_info_writer.h"

namespace {

constexpr size_t kFolderBufferLength = 260;

bool ReadCurrentDirectory(std::wstring& folder) {
  std::error_code error;
  std::wstring path = std::filesystem::current_path(error).wstring();
  if (error || path.empty() || path.size() >= kFolderBufferLength) return false;
  folder = path;
  return true;
}

bool ReadTemporaryFolder(std::wstring& folder) {
  std::error_code error;
  std::wstring path = std::filesystem::temp_directory_path(error).wstring();
  if (error || path.empty()) return false;
  if (path.back() != L'/') path += L'/';
  if (path.size() >= kFolderBufferLength) return false;
  folder = path;
  return true;
}

std::tm LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

void InitCrashReporter() {
  RunCrashReporterSetup({BT_InstallSehFilter, ReadCurrentDirectory, ReadTemporaryFolder, L"/", BT_CallCppFilter,
                         OnCrashPreError, OnCrashPostError, LocalTime});
}

void InstallRuntimeFailureHooks() { std::set_new_handler(std::terminate); }

void BT_CALLBACK OnCrashPreError(std::intptr_t) {
  WriteSystemInfoReport(SystemInfoPath(), PlatformSystemFacts());
  CloseLauncherLog();
}
