// The launcher log, "LauncherLog.txt" in the launcher's folder. Every notable
// step writes one short entry: level 4 (information) or 1 (error). Each entry
// also goes to the debug output.
#pragma once

#include <cstdint>

enum LogLevel : int { kLogError = 1, kLogInformation = 4 };

// The open log's handle; 0 while no log is open (entries then reach only the
// debug output).
std::intptr_t LauncherLogHandle();
void SetLauncherLogHandle(std::intptr_t handle);

void LogEntry(int level, const wchar_t* text);
// `format` follows wvsprintfW's conventions (%s takes wide text).
void LogEntryFormat(int level, const wchar_t* format, ...);
// Closes the log if one is open.
void CloseLauncherLog();
