#include "dialog/updater_start_win.h"

CUpdaterStart::~CUpdaterStart() {
  if (m_thread && WaitForSingleObject(m_thread.Get(), kWaitAtEndMs) != WAIT_OBJECT_0) {
    // A creation that never returns still writes the handles: they are left
    // to it, and the process ends with the launcher anyway.
    static_cast<void>(m_process.release());
  }
}

void CUpdaterStart::Start() {
  if (m_process) return;
  m_process = std::make_unique<ProcessInformation>();
  m_thread.Reset(CreateThread(nullptr, 0, &CUpdaterStart::Run, m_process.get(), 0, nullptr));
  if (!m_thread) CreateUpdaterProcess(*m_process);
}

DWORD WINAPI CUpdaterStart::Run(void* process) {
  CreateUpdaterProcess(*static_cast<ProcessInformation*>(process));
  return 0;
}

std::wstring CUpdaterStart::UpdaterPath() {
  const DWORD length = GetFullPathNameW(kUpdaterName, 0, nullptr, nullptr);
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring path(length, L'\0');
  const DWORD written = GetFullPathNameW(kUpdaterName, length, path.data(), nullptr);
  if (written == 0 || written >= length) return {};
  path.resize(written);
  return path;
}

void CUpdaterStart::CreateUpdaterProcess(ProcessInformation& process) {
  // By its full path: Wine's CreateProcess corrupts the launcher's memory
  // when it resolves the relative name in a launcher folder of 259
  // characters or more. A program path must fit in MAX_PATH (Wine's
  // CreateProcess fails a longer one, even in its short form), so an updater
  // whose path does not is not started.
  const std::wstring updater = UpdaterPath();
  if (updater.empty()) return;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  wchar_t command_line[1] = {L'\0'};
  CreateProcessW(updater.c_str(), command_line, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                 &startup, process.Receive());
}
