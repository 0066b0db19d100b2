#include <windows.h>

#include <vector>

#include "base/owners_win.h"
#include "diagnostics/launcher_log.h"
#include "platform/debug_output.h"
#include "services/client_command_line.h"
#include "services/game_launch.h"

bool LaunchGameClient(const std::wstring& folder, const std::string& id, const std::string& language,
                      std::int64_t otp) {
  if (!BeginGameClientLaunch(id, otp)) return false;

  const std::wstring command_line = BuildClientCommandLine(id, static_cast<std::uint64_t>(otp), language);
  const std::wstring client_path = GameClientPathFrom(folder);

  if (command_line.size() + 1 > kMaxProcessCommandLine) {
    LogEntryFormat(kLogError, L"Client command line too long (%d characters)", static_cast<int>(command_line.size()));
    return false;
  }
  // CreateProcessW may write into its command line, so it gets a copy, sized
  // to the line rather than to a fixed buffer.
  std::vector<wchar_t> writable(command_line.begin(), command_line.end());
  writable.push_back(L'\0');

  platform::WriteDebugOutput(client_path);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The launcher does not use the handles; closing them does not touch the
  // client.
  ProcessInformation process;
  if (!CreateProcessW(client_path.c_str(), writable.data(), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, process.Receive())) {
    platform::WriteDebugOutputNarrow("CreateProcess Failed");
    return false;
  }
  return true;
}
