// Runs an export of a library inside another process: the library is loaded
// there by a thread that starts at LoadLibraryW, the export runs on a second
// thread (its DWORD result comes back as the thread's exit code), and a third
// thread unloads the library again, so nothing of ours stays in the process.
#pragma once

#include <windows.h>

#include <string>

struct RemoteCallResult {
  bool ok = false;
  DWORD value = 0;
  std::wstring failure;  // what went wrong when not ok
};

// `export_name` must be a thread start routine (DWORD WINAPI f(void*)).
RemoteCallResult CallInProcess(DWORD process_id, const std::wstring& library, const char* export_name);
