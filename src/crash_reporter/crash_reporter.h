// The launcher's crash reporter: catches failures nobody handles, builds a
// report folder with a minidump and the registered files, and keeps the
// application's log files. The BT_ operations are its whole interface.
#pragma once

#include <cstdarg>
#include <cstdint>

using BT_LogHandle = std::intptr_t;

// Callbacks run around the report of a failure, with the parameter given at
// registration. The standard Windows callback convention.
#if defined(_WIN32)
#define BT_CALLBACK __stdcall
#else
#define BT_CALLBACK
#endif
using BT_ErrHandler = void(BT_CALLBACK*)(std::intptr_t param);

// Report flags.
enum BT_ReportFlags : unsigned { BTF_DETAILEDMODE = 1, BTF_EDITMAIL = 2, BTF_ATTACHREPORT = 4 };

// Failures nobody handles, on any thread, reach the crash reporter.
void BT_InstallSehFilter();
// Reports the failure and ends the process; installed as the terminate handler.
[[noreturn]] void BT_CallCppFilter();
#if defined(_WIN32)
struct _EXCEPTION_POINTERS;
// Reports a structured exception that a frame of the program's own caught
// and ends the process, as the unhandled-exception filter would have: for
// callbacks whose exceptions the system's frames may swallow.
long __stdcall BT_SehFilter(_EXCEPTION_POINTERS* pointers);
#endif

// What a report names and where it goes. Texts are copied.
void BT_SetAppName(const wchar_t* name);
void BT_SetAppVersion(const wchar_t* version);
void BT_SetSupportEMail(const wchar_t* address);
void BT_SetSupportServer(const wchar_t* host, unsigned short port);
void BT_SetSupportURL(const wchar_t* url);
void BT_SetNotificationEMail(const wchar_t* address);
// Registers a file to attach to a report if it exists then. A path that is
// already registered is not added twice.
bool BT_AddLogFile(const wchar_t* path);
void BT_SetFlags(unsigned flags);
// Called once a failure has been caught, before the report is built.
void BT_SetPreErrHandler(BT_ErrHandler handler, std::intptr_t param);
// Called after the report, just before the process ends.
void BT_SetPostErrHandler(BT_ErrHandler handler, std::intptr_t param);

// Log levels: 0 none, 1 error, 2 warning, 3 important, 4 information, 5 verbose.
enum BT_LogLevel { BTLL_NONE = 0, BTLL_ERROR = 1, BTLL_WARNING = 2, BTLL_IMPORTANT = 3, BTLL_INFO = 4, BTLL_VERBOSE = 5 };
// Log flags: each entry carries its level / a time stamp.
enum BT_LogFlags : unsigned { BTLF_SHOWLOGLEVEL = 1, BTLF_SHOWTIMESTAMP = 2 };
// Log file formats; 2 is UTF-8 text, one line per entry.
enum BT_LogFormat { BTLF_TEXT = 2 };

// Opens (appending to) the log file at `path`; 0 when it cannot be opened.
BT_LogHandle BT_OpenLogFile(const wchar_t* path, int format);
// Flushes and closes the log; false for an unknown handle.
bool BT_CloseLogFile(BT_LogHandle log);
// Entries above `level` are dropped.
bool BT_SetLogLevel(BT_LogHandle log, int level);
bool BT_SetLogFlags(BT_LogHandle log, unsigned flags);
// Appends one entry. The entry has reached the file when the call returns, so
// a crash right afterwards loses nothing. The handle 0 is accepted and the
// entry dropped.
bool BT_AppLogEntry(BT_LogHandle log, int level, const wchar_t* text);
// As BT_AppLogEntry, the text formatted as wvsprintfW does (%s is wide text).
bool BT_AppLogEntryV(BT_LogHandle log, int level, const wchar_t* format, va_list args);
