/*
 * Builds the client's path and screens the login data before a launch.
 */
#include "services/game_launch.h"

#include <algorithm>

#include "diagnostics/launcher_log.h"

std::wstring GameClientPathFrom(std::wstring_view folder) {
  std::wstring path(folder);
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return path + L"zuclient.exe";
}

bool BeginGameClientLaunch(const std::string& id, std::int64_t otp) {
  if (id.empty()) {
    LogEntry(kLogError, L"User ID is empty");
    return false;
  }
  if (otp == 0) {
    LogEntry(kLogError, L"Invalid OTP (0)");
    return false;
  }
  LogEntry(kLogInformation, L"ExcuteApplication Start.");
  return true;
}
