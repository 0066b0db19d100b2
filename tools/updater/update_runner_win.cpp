/*
 * Plays parsed script commands one after another on the calling thread. Run logs each command and
 * hands it to Execute, which writes or deletes game files, sleeps, ends the process or passes
 * values to kv.dll. The commands share settings_, current_state_ and the bridge, which is loaded
 * once at first need, so a launcher_folder set after that no longer changes which kv.dll is used.
 * Numbers and setting names are used unchecked here and must come from ParseUpdateScript.
 */
#include "updater/update_runner_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "base/owners_win.h"
#include "platform/text_encoding.h"
#include "updater/server_files.h"

namespace updater {
namespace {

constexpr int kRampStepMs = 100;
constexpr int kAwaitPollMs = 50;
constexpr int kDefaultAwaitTimeoutMs = 60000;

// The bridge carries narrow text in the ANSI code page; the script is UTF-8.
std::string Utf8ToAnsi(const std::string& utf8) { return platform::WideToAnsi(platform::Utf8ToWide(utf8)); }

std::string PathText(const std::filesystem::path& path) { return platform::WideToUtf8(path.native()); }

// Written beside the target, then moved over it, so that the launcher never
// reads half a file. Answers the Win32 error, 0 on success.
DWORD WriteFileWhole(const std::filesystem::path& target, const std::string& content) {
  std::error_code ignored;
  std::filesystem::create_directories(target.parent_path(), ignored);
  std::filesystem::path temporary = target;
  // Appends to the file name, so GameVersion.xml is first written as GameVersion.xml.writing in
  // the same folder.
  temporary += L".writing";
  UniqueHandle file(
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return GetLastError();
  DWORD written = 0;
  BOOL wrote = WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  DWORD error = wrote && written == content.size() ? 0 : GetLastError();
  // The handle shares nothing, so the move would fail while it is open.
  file.Reset();  // closed before the move
  if (error == 0 && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) error = GetLastError();
  // After a failure the old target stays as it was and only the temporary file goes.
  if (error != 0) DeleteFileW(temporary.c_str());
  return error;
}

LONG WINAPI EndWithTheFault(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

// A real unhandled fault: the process ends with the access violation's code,
// but without the system's fault dialog or debugger, which would wait for
// someone to close them.
[[noreturn]] void CrashNow() {
  SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(EndWithTheFault);
  RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  for (;;) Sleep(INFINITE);
}

}  // namespace

UpdateRunner::UpdateRunner(std::filesystem::path game_folder, UpdaterLog& log)
    : game_folder_(std::move(game_folder)), log_(log) {}

int UpdateRunner::Run(const std::vector<Command>& commands) {
  for (const Command& command : commands) {
    log_.Write("line " + std::to_string(command.line) + ": " + command.source);
    Execute(command);
  }
  // Loads the bridge even when no command needed it, so a script of file commands alone still logs
  // whether kv.dll was loaded.
  if (const BridgeLibrary* bridge = Bridge()) {
    char note[64];
    std::snprintf(note, sizeof(note), "launcher window: %p", bridge->LauncherWindow());
    log_.Write(note);
  }
  log_.Write("end of script");
  return 0;
}

const BridgeLibrary* UpdateRunner::Bridge() {
  if (!bridge_tried_) {
    // Set before the load, so a failure is logged once and not tried again.
    bridge_tried_ = true;
    std::filesystem::path library = game_folder_ / platform::Utf8ToWide(settings_.launcher_folder) / L"kv.dll";
    if (bridge_.Load(library)) {
      log_.Write("bridge loaded: " + PathText(library));
    } else {
      log_.Write("bridge missing: " + PathText(library) + " (error " + std::to_string(GetLastError()) + ")");
    }
  }
  return bridge_.IsLoaded() ? &bridge_ : nullptr;
}

void UpdateRunner::Execute(const Command& command) {
  // Positions follow the command's argument letters in kGrammar: ramp's nnd fills n[0] to n[2],
  // while exit and await may leave the list empty.
  const std::vector<int>& n = command.numbers;
  const BridgeLibrary* bridge = nullptr;
  switch (command.op) {
    // The result needs no null check, since the parser has already refused unknown setting names.
    case Op::kSet:
      *FindSetting(settings_, command.word) = command.text;
      return;
    case Op::kWait:
      Sleep(static_cast<DWORD>(n[0]));
      return;
    case Op::kWriteServerList:
      WriteGameFile("System\\VersionList.xml", VersionListXml(settings_));
      return;
    case Op::kWriteGameVersion:
      WriteGameFile("GameVersion.xml", GameVersionXml(settings_));
      return;
    case Op::kWriteFile:
      WriteGameFile(command.word, command.text);
      return;
    case Op::kDeleteFile:
      DeleteGameFile(command.word);
      return;
    case Op::kLog:
      log_.Write(command.text);
      return;
    case Op::kExit:
      log_.Write("exit");
      ExitProcess(static_cast<UINT>(n.empty() ? 0 : n[0]));
    case Op::kCrash:
      log_.Write("crash");
      CrashNow();
    case Op::kHang:
      log_.Write("hang");
      for (;;) Sleep(INFINITE);
    // Ramp and Await fetch the bridge themselves: without it a ramp still takes its full time,
    // while an await returns at once.
    case Op::kRamp:
      Ramp(n[0], n[1], n[2]);
      return;
    case Op::kAwait:
      Await(command.word, command.word2, n.empty() ? kDefaultAwaitTimeoutMs : n[0]);
      return;
    default:
      break;
  }

  // The rest only talk to the bridge.
  bridge = Bridge();
  // Without the bridge an item neither waits nor raises current_state_.
  if (!bridge) return;
  switch (command.op) {
    case Op::kTotal: bridge->SetTotalPatchState(n[0]); break;
    case Op::kState:
      // Remembered as the base for items: after state 3, two items report 4 and 5.
      current_state_ = n[0];
      bridge->SetCurrentPatchState(current_state_);
      break;
    case Op::kPercent: bridge->SetCurrentPatchPercentage(n[0]); break;
    case Op::kMessage: bridge->SetPatchStateMessage(Utf8ToAnsi(command.text)); break;
    case Op::kError: bridge->SetPatchErrorMessage(Utf8ToAnsi(command.text)); break;
    case Op::kItem:
      bridge->SetPatchStateMessage(Utf8ToAnsi(command.text));
      Ramp(0, 100, n[0]);
      // The state moves on only after the percentage has reached 100.
      bridge->SetCurrentPatchState(++current_state_);
      break;
    case Op::kValue: bridge->SetValue(command.word, command.text); break;
    case Op::kReady: bridge->SetValue("0", "1"); break;
    case Op::kDone: bridge->SetPatchIsDone(n[0]); break;
    default: break;
  }
}

void UpdateRunner::Ramp(int from, int to, int duration_ms) {
  const BridgeLibrary* bridge = Bridge();
  // Both ends are reported: 0 to 100 over 250 ms makes 2 steps of 125 ms and reports 0, 50 and
  // 100. A duration under 200 ms makes a single step, and the minimum of 1 keeps the divisions
  // below from dividing by zero.
  int steps = std::max(1, duration_ms / kRampStepMs);
  for (int step = 0; step <= steps; ++step) {
    // Widened because the difference of two ints can exceed an int, and multiplied before dividing
    // so that the last step lands exactly on the target.
    long long percentage = from + (static_cast<long long>(to) - from) * step / steps;
    if (bridge) bridge->SetCurrentPatchPercentage(static_cast<int>(percentage));
    if (step < steps) Sleep(static_cast<DWORD>(duration_ms / steps));
  }
}

void UpdateRunner::Await(const std::string& key, const std::string& value, int timeout_ms) {
  const BridgeLibrary* bridge = Bridge();
  if (!bridge) return;
  ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeout_ms);
  // The value is read before the deadline is checked, so a time-out of 0 still reads it once.
  while (bridge->GetValue(key) != value) {
    if (GetTickCount64() >= deadline) {
      log_.Write("await: time-out, going on");
      return;
    }
    Sleep(kAwaitPollMs);
  }
}

void UpdateRunner::WriteGameFile(const std::string& relative_path, const std::string& content) {
  std::filesystem::path target = game_folder_ / platform::Utf8ToWide(relative_path);
  DWORD error = WriteFileWhole(target, content);
  if (error != 0) log_.Write("cannot write " + PathText(target) + " (error " + std::to_string(error) + ")");
}

void UpdateRunner::DeleteGameFile(const std::string& relative_path) {
  std::filesystem::path target = game_folder_ / platform::Utf8ToWide(relative_path);
  // A file that is already gone counts as deleted.
  if (!DeleteFileW(target.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
    log_.Write("cannot delete " + PathText(target) + " (error " + std::to_string(GetLastError()) + ")");
}

}  // namespace updater
