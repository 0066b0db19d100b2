#include "diagnostics/crash_setup.h"

#include <cwchar>
#include <filesystem>
#include <system_error>

#include "crash_reporter/report_folder.h"
#include "crash_reporter/report_settings.h"
#include "diagnostics/launcher_log.h"
#include "platform/file_replace.h"
#include "settings.h"

namespace {

// Written during set-up on the dialog's thread; read by the failing thread.
std::wstring& MutableLauncherLogPath() {
  static std::wstring* path = new std::wstring;
  return *path;
}

std::wstring& MutableSystemInfoPath() {
  static std::wstring* path = new std::wstring;
  return *path;
}

// Moves a log that reached kLauncherLogRotationBytes aside. The log is closed
// at this point, so the move can take it.
void RotateLauncherLog(const std::filesystem::path& log, const std::filesystem::path& old_log) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(log, error);
  if (error || size < kLauncherLogRotationBytes) return;
  platform::ReplaceFileAtomically(log, old_log);
}

}  // namespace

const std::wstring& LauncherLogPath() { return MutableLauncherLogPath(); }
const std::wstring& SystemInfoPath() { return MutableSystemInfoPath(); }

void BT_CALLBACK OnCrashPostError(std::intptr_t) {}

void RunCrashReporterSetup(const CrashReporterSetup& setup) {
  setup.install_failure_filter();
  BT_SetAppName(kCrashReporterAppName);

  wchar_t version[32];
  std::swprintf(version, sizeof version / sizeof version[0], L"<%d>", LauncherBuildNumber);
  BT_SetAppVersion(version);

  BT_SetSupportEMail(settings::kSupportEmail);
  BT_SetSupportServer(settings::kSupportHost, kSupportServerPort);
  BT_SetSupportURL(settings::kSupportUrl);
  BT_SetNotificationEMail(settings::kSupportEmail);

  std::wstring directory;
  std::wstring old_log;
  if (setup.read_current_directory(directory)) {
    const std::wstring separator = setup.separator;
    std::wstring patch_log = directory + separator + L".." + separator + L"MarrowkickNAPatchTest Patch Log.txt";
    std::wstring update_log = directory + separator + L".." + separator + L"MarrowkickNAPatchTest Update Log.txt";
    MutableLauncherLogPath() = directory + separator + L"LauncherLog.txt";
    old_log = directory + separator + kOldLauncherLogName;
    BT_AddLogFile(LauncherLogPath().c_str());
    BT_AddLogFile(patch_log.c_str());
    BT_AddLogFile(update_log.c_str());
  }

  std::wstring temporary;
  if (setup.read_temporary_folder(temporary)) {
    MutableSystemInfoPath() = temporary + L"info.txt";
    BT_AddLogFile(SystemInfoPath().c_str());
    // Each report folder holds a dump of a few megabytes; without this they
    // would pile up under the temporary folder for ever.
    crash_reporter::PruneReportFolders(temporary, kCrashReporterAppName, crash_reporter::CurrentReportSettings().files,
                                       setup.local_time());
  }

  BT_SetFlags(BTF_DETAILEDMODE | BTF_EDITMAIL | BTF_ATTACHREPORT);
  std::set_terminate(setup.terminate_handler);
  BT_SetPreErrHandler(setup.pre_error, 0);
  BT_SetPostErrHandler(setup.post_error, 0);

  // A repeated set-up closes the log it opened before and opens it again.
  CloseLauncherLog();
  if (!old_log.empty()) RotateLauncherLog(LauncherLogPath(), old_log);
  // An empty path (no current directory) fails and stores 0: entries then
  // reach only the debug output.
  SetLauncherLogHandle(BT_OpenLogFile(LauncherLogPath().c_str(), BTLF_TEXT));
  BT_SetLogLevel(LauncherLogHandle(), BTLL_INFO);
  BT_SetLogFlags(LauncherLogHandle(), BTLF_SHOWLOGLEVEL | BTLF_SHOWTIMESTAMP);
  // The log only: no copy to the debug output.
  BT_AppLogEntry(LauncherLogHandle(), BTLL_INFO, L"BugTrap Initialized..");
}

void ResetCrashSetupForTesting() {
  CloseLauncherLog();
  MutableLauncherLogPath().clear();
  MutableSystemInfoPath().clear();
}
