// Starts the game's updater "..\ZuUpdate.exe", by its full path, on a thread
// of its own.
// Creating a process under Wine holds the calling thread 50-120 ms (it waits
// for the new process to come up); on the UI thread, right after the dialog's
// first paint, that is when the player's first keys arrive.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "base/owners_win.h"

class CUpdaterStart {
 public:
  CUpdaterStart() = default;
  CUpdaterStart(const CUpdaterStart&) = delete;
  CUpdaterStart& operator=(const CUpdaterStart&) = delete;
  // Waits for the starting thread, at most kWaitAtEndMs; the updater's
  // handles are closed with it (they stay open until the launcher ends).
  ~CUpdaterStart();

  // Once: the updater with an empty command line, no handle inheritance,
  // CREATE_DEFAULT_ERROR_MODE, the launcher's environment and folder. Its
  // result is not looked at. When no thread can be made it is started here.
  void Start();

 private:
  static constexpr DWORD kWaitAtEndMs = 5000;

  static constexpr wchar_t kUpdaterName[] = L"..\\ZuUpdate.exe";

  static DWORD WINAPI Run(void* process);
  // The updater's full path, from the current directory (the launcher's
  // folder); empty when it can't be made or is MAX_PATH characters or more.
  static std::wstring UpdaterPath();
  static void CreateUpdaterProcess(ProcessInformation& process);

  // Written by the thread, read by nothing but the destructor once the
  // thread has ended.
  std::unique_ptr<ProcessInformation> m_process;
  UniqueHandle m_thread;
};
