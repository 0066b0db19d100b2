// Setting up the crash reporter and the launcher log, once, as the first step
// of the launcher dialog's initialisation; and the handlers the crash
// reporter calls around a failure.
#pragma once

#include <cstdint>
#include <ctime>
#include <exception>
#include <string>

#include "crash_reporter/crash_reporter.h"
#include "launcher_version.h"

// Handed to the crash reporter as the application version, as "<build>".
constexpr int LauncherBuildNumber = LAUNCHER_BUILD_NUMBER;
constexpr unsigned short kSupportServerPort = 9999;
// The application name the crash reporter is given; its report folders are
// named after it.
inline constexpr wchar_t kCrashReporterAppName[] = L"VeRadOvazezev";

// Empty until set-up, then the current directory followed by
// "\LauncherLog.txt".
const std::wstring& LauncherLogPath();
// Empty until set-up, then the temporary folder (ending in its separator)
// followed by "info.txt"; the system information report goes there.
const std::wstring& SystemInfoPath();

// Installs the failure filter, describes the report and its four attached
// files, removes old report folders, and (re)opens the launcher log, moving
// a log that grew too large aside first. Calling it again closes the log and
// opens the same file once more.
void InitCrashReporter();

// Points a failed operator new, a pure virtual call and an invalid parameter
// passed to the C runtime at the terminate routine, which reports them; on
// Windows also hands the structured exceptions of window procedures and
// timer callbacks to the crash reporter.
// Called by the dialog's initialisation right after InitCrashReporter.
void InstallRuntimeFailureHooks();

// Before the report is built: writes the system information report afresh
// and closes the launcher log, so the files on disk are complete.
void BT_CALLBACK OnCrashPreError(std::intptr_t param);
// After the report: nothing to do.
void BT_CALLBACK OnCrashPostError(std::intptr_t param);

// What set-up needs from the system, so its steps are the same on every
// platform. InitCrashReporter passes the real ones.
struct CrashReporterSetup {
  void (*install_failure_filter)();
  // Each fills `folder` and answers true, or answers false when the folder
  // can't be read into a buffer of 260 characters. The temporary folder ends
  // in its separator.
  bool (*read_current_directory)(std::wstring& folder);
  bool (*read_temporary_folder)(std::wstring& folder);
  const wchar_t* separator;  // between folder and file names
  std::terminate_handler terminate_handler;
  BT_ErrHandler pre_error;
  BT_ErrHandler post_error;
  // The local time, as the crash reporter names its report folders by it.
  std::tm (*local_time)();
};

// At set-up a launcher log of this size or more moves to kOldLauncherLogName
// beside it, replacing an older one, and a new log starts: the log grows no
// further, and every report attaches at most this much of it.
inline constexpr std::uintmax_t kLauncherLogRotationBytes = 1024 * 1024;
inline constexpr wchar_t kOldLauncherLogName[] = L"LauncherLog.old.txt";

// The set-up's steps in their order.
void RunCrashReporterSetup(const CrashReporterSetup& setup);

// Test support: back to the state before any set-up (paths empty, log closed).
void ResetCrashSetupForTesting();
