// zuclient.exe, a stand-in for the game client: it records how it was started
// (run_record.h), then shows a small window titled "Marrowkick Client" until
// it is closed. With the environment variable ZUCLIENT_EXIT_AFTER_SECONDS=N,
// or the arguments -ExitAfter N, it closes by itself after N seconds; with
// N = 0 it ends right after writing the record, without a window.
// Exit code 0; 1 when the record could not be written.
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "base/window_class_win.h"
#include "game_client/run_record.h"

namespace {

constexpr wchar_t kWindowClass[] = L"MarrowkickClientWindow";
constexpr wchar_t kWindowTitle[] = L"Marrowkick Client";
constexpr UINT_PTR kExitTimer = 1;

// GetModuleFileNameW reports a cut path by returning the full buffer size, so a smaller length
// proves the path is whole. The buffer doubles from 260 characters to 33280; after that, as on
// failure, the result is empty.
std::wstring ModulePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring CurrentFolder() {
  // The first call counts the NUL, the second does not: for C:\Game they return 8 and 7, and the
  // resize drops the NUL. If the folder changed to a longer one in between, the result is empty
  // rather than cut.
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring folder(length, L'\0');
  DWORD written = GetCurrentDirectoryW(length, folder.data());
  folder.resize(written < length ? written : 0);
  return folder;
}

// An unset variable and one set to nothing both come back empty, so callers treat them alike.
std::wstring Environment(const wchar_t* name) {
  DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return {};
  std::wstring value(length, L'\0');
  DWORD written = GetEnvironmentVariableW(name, value.data(), length);
  value.resize(written < length ? written : 0);
  return value;
}

std::vector<std::wstring> SplitArguments(const wchar_t* command_line) {
  std::vector<std::wstring> arguments;
  int count = 0;
  // The split strings live inside the block this owner holds, so they are copied into the vector
  // before it goes.
  const UniqueLocalMemory<LPWSTR*> split(CommandLineToArgvW(command_line, &count));
  if (!split) return arguments;
  for (int i = 0; i < count; ++i) arguments.emplace_back(split.Get()[i]);
  return arguments;
}

// No value means "no time given", while 0 is a real answer that RunClient handles separately. A
// sign or a space makes the text invalid, so "-5" gives no value. wcstoul saturates on overflow,
// and the cap of one day then applies; it also keeps the later conversion to milliseconds within
// 32 bits.
std::optional<unsigned> ParseSeconds(const std::wstring& text) {
  if (text.empty()) return std::nullopt;
  for (wchar_t c : text) {
    if (!std::iswdigit(c)) return std::nullopt;
  }
  unsigned long seconds = std::wcstoul(text.c_str(), nullptr, 10);
  if (seconds > 86400) seconds = 86400;
  return static_cast<unsigned>(seconds);
}

// The first -ExitAfter that has a following argument decides, even when that argument is not a
// number: the environment is then not asked. As the last argument, without a value, it is passed
// over.
std::optional<unsigned> ExitAfterSeconds(const std::vector<std::wstring>& arguments) {
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (_wcsicmp(arguments[i].c_str(), L"-ExitAfter") == 0) return ParseSeconds(arguments[i + 1]);
  }
  return ParseSeconds(Environment(L"ZUCLIENT_EXIT_AFTER_SECONDS"));
}

std::wstring RecordPath(const std::wstring& module_path) {
  std::wstring chosen = Environment(L"ZUCLIENT_RECORD_FILE");
  if (!chosen.empty()) return chosen;
  size_t slash = module_path.find_last_of(L"\\/");
  // The separator is kept, so C:\Game\zuclient.exe gives C:\Game\zuclient-run.txt. Without a
  // module path the name stays relative to the current folder.
  std::wstring folder = slash == std::wstring::npos ? std::wstring() : module_path.substr(0, slash + 1);
  return folder + L"zuclient-run.txt";
}

bool WriteRecord(const std::wstring& path, const std::string& text) {
  std::wstring temporary = path + L".writing";
  UniqueHandle file(
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  bool ok = WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
            written == text.size();
  // The file was opened without sharing, so the move would fail while this handle is open.
  file.Reset();  // closed before the move
  ok = ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  // After a failed or short write, or a failed move, only the temporary file is removed; an
  // earlier record stays as it was.
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

LRESULT CALLBACK ClientWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      // Destroying the window leads to WM_DESTROY, whose quit message ends the loop in
      // ShowClientWindow. Closing by hand gets there through DefWindowProcW.
      if (wparam == kExitTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

// The window shows the command line it was given, for a person watching.
int ShowClientWindow(HINSTANCE instance, const std::wstring& command_line, std::optional<unsigned> exit_after) {
  WindowClassOptions options;
  // A class background given as a system colour is its index plus one.
  options.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  if (!RegisterWindowClass(instance, kWindowClass, ClientWindowProc, options)) return 0;

  HWND window = CreateWindowExW(0, kWindowClass, kWindowTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                CW_USEDEFAULT, CW_USEDEFAULT, 520, 200, nullptr, nullptr, instance, nullptr);
  if (!window) return 0;
  std::wstring text = L"Marrowkick game client (stand-in)\r\n\r\nCommand line:\r\n" + command_line;
  HWND label = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 12, 12, 480, 140, window,
                               nullptr, instance, nullptr);
  if (label) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  if (exit_after) SetTimer(window, kExitTimer, *exit_after * 1000u, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  MSG message;
  // GetMessageW returns 0 for the quit message and -1 on an error; both must end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

int RunClient(HINSTANCE instance) {
  game_client::RunRecord record;
  record.application_name = ModulePath();
  record.command_line = GetCommandLineW();
  record.working_folder = CurrentFolder();
  record.process_id = GetCurrentProcessId();
  record.arguments = SplitArguments(GetCommandLineW());

  // The record is written before the window opens, so it can be read while the client is still
  // running.
  bool recorded = WriteRecord(RecordPath(record.application_name), game_client::FormatRunRecord(record));
  std::optional<unsigned> exit_after = ExitAfterSeconds(record.arguments);
  // No time shows the window until it is closed, 0 skips it, and 5 shows it for about five
  // seconds. A window that fails to open does not change the exit code.
  if (!exit_after || *exit_after > 0) ShowClientWindow(instance, record.command_line, exit_after);
  return recorded ? 0 : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  try {
    return RunClient(instance);
  } catch (...) {
    return 1;
  }
}
