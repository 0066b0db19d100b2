// Looks at another process of the same Wine prefix the way a Windows tool
// would, for the whole-process benchmarks:
//   process_probe window <title>        "pid <id>" and "hwnd <hex>" of the visible
//                                       top-level window with exactly that title
//   process_probe memory <pid>          private bytes (and the pagefile usage that
//                                       holds them) and working set, current and peak
//   process_probe objects <pid>         GDI objects, USER objects (windows), kernel handles
//   process_probe points <pid> <id>...  "<id> <x> <y>": the screen centre of each
//                                       visible control with that id
//   process_probe watch-box <title> <id> <seconds>
//                                       waits for the visible top-level window with
//                                       that title and the visible control with that
//                                       id in its process: prints "point <x> <y>" (its
//                                       screen centre) as soon as it shows, then
//                                       "typed <time>" once the control holds text
//                                       (what a player typed has arrived; the time
//                                       in microseconds since 1970); exit code 1 when
//                                       that does not happen in time
//   process_probe answers <pid> <seconds> [login <ms> <id> <password>] [close <ms>]
//                                       whether the process's UI thread keeps taking its
//                                       messages: from the moment its dialog (the window
//                                       with the ID box) shows, a WM_NULL to it every
//                                       10 ms, each answer as "rt <ms> <round trip ms>"
//                                       (the moment since the first look); at "login"
//                                       it fills the ID and password boxes and clicks the
//                                       start button ("login <ms>"), at "close" it posts
//                                       WM_CLOSE to the dialog ("close <ms>"); "ended <ms>"
//                                       once the process has ended
//   process_probe end <pid>             ends the process's child processes, then it
//   process_probe hold                  keeps a hidden window until it is ended, so
//                                       that Wine's desktop process stays up between
//                                       the measured programs, as a desktop does
// Answers are "name value" lines on standard output; exit code 1 when the
// process or window is not there, 2 on wrong use.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "remote_call_win.h"
#include "support/process_objects_win.h"

namespace {

// ---- Windows of a process ---------------------------------------------------

struct WindowSearch {
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  if (IsWindowVisible(window) && wcscmp(title, search->title) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

// Every window of the process: its top-level windows (visible or not) and
// all their descendants.
struct WindowList {
  DWORD process;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectDescendant(HWND window, LPARAM parameter) {
  reinterpret_cast<WindowList*>(parameter)->windows.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM parameter) {
  auto* list = reinterpret_cast<WindowList*>(parameter);
  if (ProcessOf(window) != list->process) return TRUE;
  list->windows.push_back(window);
  EnumChildWindows(window, CollectDescendant, parameter);
  return TRUE;
}

std::vector<HWND> WindowsOf(DWORD process) {
  WindowList list{process, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&list));
  return list.windows;
}

// ---- Commands ------------------------------------------------------------------

int FindWindowCommand(const wchar_t* title) {
  WindowSearch search{title, nullptr};
  EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return 1;
  std::printf("pid %lu\nhwnd %p\n", static_cast<unsigned long>(ProcessOf(search.found)),
              static_cast<void*>(search.found));
  return 0;
}

int MemoryCommand(DWORD process_id) {
  const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id));
  if (!process) return 1;
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process.Get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters)) {
    return 1;
  }
  // Wine leaves PrivateUsage 0 for other processes; PagefileUsage holds the
  // same figure (committed private memory) on Windows and Wine alike.
  std::printf("private_bytes %lu\npagefile_usage %lu\npeak_pagefile_usage %lu\nworking_set %lu\npeak_working_set %lu\n",
              static_cast<unsigned long>(counters.PrivateUsage),
              static_cast<unsigned long>(counters.PagefileUsage),
              static_cast<unsigned long>(counters.PeakPagefileUsage),
              static_cast<unsigned long>(counters.WorkingSetSize),
              static_cast<unsigned long>(counters.PeakWorkingSetSize));
  return 0;
}

std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.erase(folder.find_last_of(L"\\/") + 1);
  return folder + name;
}

int ObjectsCommand(DWORD process_id) {
  DWORD user = 0;
  {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, process_id));
    if (!process) return 1;
    user = GetGuiResources(process.Get(), GR_USEROBJECTS);
  }
  // GetGuiResources answers 0 under Wine: the process's windows are then
  // counted, its only USER objects that grow with use.
  if (user == 0) user = static_cast<DWORD>(WindowsOf(process_id).size());
  const RemoteCallResult gdi = CallInProcess(process_id, BesideThisProgram(L"gdi_counter.dll"), "CountGdiObjects");
  if (!gdi.ok) std::fprintf(stderr, "process_probe: GDI objects not counted: %ls\n", gdi.failure.c_str());
  std::printf("gdi %ld\nuser %lu\nkernel_handles %ld\n", gdi.ok ? static_cast<long>(gdi.value) : -1L,
              static_cast<unsigned long>(user), test_support::KernelHandlesOf(process_id));
  return 0;
}

int PointsCommand(DWORD process_id, int count, wchar_t** ids) {
  const std::vector<HWND> windows = WindowsOf(process_id);
  if (windows.empty()) return 1;
  for (int i = 0; i < count; ++i) {
    const int id = _wtoi(ids[i]);
    for (HWND window : windows) {
      if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0 || GetDlgCtrlID(window) != id ||
          !IsWindowVisible(window)) {
        continue;
      }
      RECT rect{};
      GetWindowRect(window, &rect);
      std::printf("%d %ld %ld\n", id, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
      break;
    }
  }
  return 0;
}

HWND VisibleControlOf(DWORD process_id, int id) {
  for (HWND window : WindowsOf(process_id)) {
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0 && GetDlgCtrlID(window) == id &&
        IsWindowVisible(window)) {
      return window;
    }
  }
  return nullptr;
}

// The wall clock in microseconds since 1970, the clock the bench's shell
// reads (Wine takes the system time from it), so that a moment seen here can
// be set against the bench's own.
unsigned long long UnixMicroseconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  constexpr ULONGLONG kTicksFrom1601To1970 = 116444736000000000ULL;
  return (ticks - kTicksFrom1601To1970) / 10;
}

// Polls every 2 ms: the answers must not lag behind what they time.
int WatchBoxCommand(const wchar_t* title, int id, double seconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0);
  HWND box = nullptr;
  while (box == nullptr) {
    if (GetTickCount64() > deadline) return 1;
    WindowSearch search{title, nullptr};
    EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) box = VisibleControlOf(ProcessOf(search.found), id);
    if (box == nullptr) Sleep(2);
  }
  RECT rect{};
  GetWindowRect(box, &rect);
  std::printf("point %ld %ld\n", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  std::fflush(stdout);
  for (;;) {
    if (GetTickCount64() > deadline || !IsWindow(box)) return 1;
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 50, &length) && length > 0) break;
    Sleep(2);
  }
  std::printf("typed %llu\n", UnixMicroseconds());
  std::fflush(stdout);
  return 0;
}

// The process's visible top-level window that holds the ID box.
HWND DialogOf(DWORD process_id) {
  for (HWND window : WindowsOf(process_id)) {
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0 && IsWindowVisible(window) &&
        GetDlgItem(window, 1016) != nullptr) {
      return window;
    }
  }
  return nullptr;
}

double MillisecondsSince(const LARGE_INTEGER& start, const LARGE_INTEGER& frequency) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

int AnswersCommand(DWORD process_id, double seconds, int argc, wchar_t** argv) {
  double login_ms = -1, close_ms = -1;
  std::wstring id, password;
  for (int i = 0; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (option == L"login" && i + 3 < argc) {
      login_ms = _wtof(argv[i + 1]);
      id = argv[i + 2];
      password = argv[i + 3];
      i += 3;
    } else if (option == L"close" && i + 1 < argc) {
      close_ms = _wtof(argv[++i]);
    }
  }
  const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
  if (!process) return 1;
  const ULONGLONG give_up = GetTickCount64() + 60000;
  HWND dialog = nullptr;
  while ((dialog = DialogOf(process_id)) == nullptr) {
    if (GetTickCount64() > give_up || WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) return 1;
    Sleep(2);
  }
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  for (;;) {
    const double at = MillisecondsSince(start, frequency);
    if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) {
      std::printf("ended %.1f\n", at);
      break;
    }
    if (at >= seconds * 1000.0) break;
    if (login_ms >= 0 && at >= login_ms) {
      login_ms = -1;
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(GetDlgItem(dialog, 1016), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(id.c_str()), SMTO_NORMAL,
                          5000, &ignored);
      SendMessageTimeoutW(GetDlgItem(dialog, 1017), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password.c_str()),
                          SMTO_NORMAL, 5000, &ignored);
      PostMessageW(GetDlgItem(dialog, 1), BM_CLICK, 0, 0);
      std::printf("login %.1f\n", MillisecondsSince(start, frequency));
    }
    if (close_ms >= 0 && at >= close_ms) {
      close_ms = -1;
      PostMessageW(dialog, WM_CLOSE, 0, 0);
      std::printf("close %.1f\n", MillisecondsSince(start, frequency));
    }
    DWORD_PTR result = 0;
    const double before = MillisecondsSince(start, frequency);
    // Given up on only when the process has gone: a round trip is timed
    // however long it takes.
    while (!SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) {
      if (!IsWindow(dialog) || WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) break;
    }
    const double after = MillisecondsSince(start, frequency);
    if (IsWindow(dialog)) std::printf("rt %.1f %.2f\n", before, after - before);
    Sleep(10);
  }
  std::fflush(stdout);
  return 0;
}

bool EndProcess(DWORD process_id) {
  const UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_id));
  return static_cast<bool>(process) && TerminateProcess(process.Get(), 0) &&
         WaitForSingleObject(process.Get(), 10000) == WAIT_OBJECT_0;
}

int EndCommand(DWORD process_id) {
  std::vector<DWORD> children;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot) {
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
      if (entry.th32ParentProcessID == process_id && entry.th32ProcessID != process_id) {
        children.push_back(entry.th32ProcessID);
      }
    }
  }
  for (DWORD child : children) {
    if (EndProcess(child)) std::printf("ended %lu\n", static_cast<unsigned long>(child));
  }
  if (!EndProcess(process_id)) return 1;
  std::printf("ended %lu\n", static_cast<unsigned long>(process_id));
  return 0;
}

int HoldCommand() {
  HWND window = CreateWindowExW(0, L"STATIC", L"bench desktop holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 1;
  std::printf("holding\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

DWORD ProcessArgument(const wchar_t* text) { return static_cast<DWORD>(wcstoul(text, nullptr, 10)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 2 && std::wstring(argv[1]) == L"hold") return HoldCommand();
  if (argc >= 3) {
    const std::wstring command = argv[1];
    if (command == L"window") return FindWindowCommand(argv[2]);
    if (command == L"memory") return MemoryCommand(ProcessArgument(argv[2]));
    if (command == L"objects") return ObjectsCommand(ProcessArgument(argv[2]));
    if (command == L"points") return PointsCommand(ProcessArgument(argv[2]), argc - 3, argv + 3);
    if (command == L"end") return EndCommand(ProcessArgument(argv[2]));
    if (command == L"watch-box" && argc == 5) return WatchBoxCommand(argv[2], _wtoi(argv[3]), _wtof(argv[4]));
    if (command == L"answers" && argc >= 4) {
      return AnswersCommand(ProcessArgument(argv[2]), _wtof(argv[3]), argc - 4, argv + 4);
    }
  }
  std::fprintf(stderr, "usage: process_probe window <title> | memory|objects|end <pid> | points <pid> <id>... | "
                       "watch-box <title> <id> <seconds> | answers <pid> <seconds> [login <ms> <id> <pw>] [close <ms>] | "
                       "hold\n");
  return 2;
}
