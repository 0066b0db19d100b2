// The launcher's crash reporter: catches failures nobody handles, builds a
// report folder with a minidump and the registered files, and keeps the
// application's log files. The BT_ operations are its whole interface.
#pragma once

#include <cstdarg>
#include <cstdint>

using BT_LogHandle = std::intptr_t;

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
