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

void CUpdaterStart::CreateUpdaterProcess(ProcessInformation& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  wchar_t command_line[1] = {L'\0'};
  CreateProcessW(L"..\\ZuUpdate.exe", command_line, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                 nullptr, &startup, process.Receive());
}
