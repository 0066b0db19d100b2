// Prints the visible top-level windows of this Wine prefix and their child
// controls, one per line, so that the end-to-end tests can read what a player
// would see:
//   window <hwnd> "<title>" class=<class> pid=<pid> rect=<l>,<t>,<r>,<b> exstyle=<hex> owner=<hwnd>
//   control <hwnd> id=<id> class=<class> enabled=<0|1> visible=<0|1> rect=<l>,<t>,<r>,<b> [edit=<password char hex>,<limit>,<length>] [check=<state>] text="<text>"
// Texts are UTF-8; a quote or backslash in a text is escaped with a backslash.
// With arguments it acts on one window instead, as another program could:
//   window_inspector move <hwnd> <x> <y>    SetWindowPos to that screen point
//   window_inspector show <hwnd> <0|1>      ShowWindow SW_HIDE / SW_SHOW
//   window_inspector close <hwnd>           PostMessage WM_CLOSE
//   window_inspector endsession <hwnd>      the end of the session as Windows tells it:
//                                           WM_QUERYENDSESSION, then WM_ENDSESSION with TRUE
//   window_inspector focus <hwnd>           the keyboard focus of the window's thread:
//     focus <hwnd> id=<id> active=<hwnd> foreground=<0|1> [selection=<start>,<end>]
//   window_inspector activate <hwnd>        brings the window to the foreground as Alt+Tab
//                                           or its taskbar button does
//   window_inspector answers <hwnd> <seconds> <interval-ms> <limit-ms>
//                                           a WM_NULL to the window every interval for that
//                                           long, each given up on after the limit:
//     answers looks=<n> unanswered=<n> longest=<ms>
//   window_inspector other <seconds>        another program: a window "Another program" with
//                                           an edit box, in the foreground; prints the box's
//                                           text when it is closed or the time is up
//   window_inspector other <seconds> managed  the same as a captioned window that a window
//                                           manager handles, brought forward by nothing but
//                                           the player's click
//   window_inspector xid <hwnd>             the X window that Wine made for the window
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/text_encoding.h"

namespace {

std::string Quoted(const std::wstring& text) {
  std::string out;
  for (char c : platform::WideToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') { out += "\\n"; continue; }
    if (c == '\r') { out += "\\r"; continue; }
    out += c;
  }
  return "\"" + out + "\"";
}

// Threads that did not answer a message in time: their windows are read
// without messages from then on (a launcher inside its crash report does not
// answer, and thirty controls at a time-out each would take minutes).
std::set<DWORD> g_silent_threads;

std::wstring TextOf(HWND window) {
  wchar_t buffer[4096] = {};
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (g_silent_threads.count(thread) == 0) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 500,
                            &result)) {
      return buffer;
    }
    g_silent_threads.insert(thread);
  }
  InternalGetWindowText(window, buffer, 4096);
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

// One message to another thread's window, given up on after half a second;
// false when it went unanswered.
bool Ask(HWND window, UINT message, unsigned long* answer) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, 500, &result)) {
    g_silent_threads.insert(GetWindowThreadProcessId(window, nullptr));
    return false;
  }
  *answer = static_cast<unsigned long>(result);
  return true;
}

// Edit boxes: password character, character limit and text length; check
// boxes: their state. Left out when the control's thread does not answer, so
// that a busy program never reads as an unticked box or an empty edit box.
std::string Extras(HWND control, const std::wstring& class_name) {
  char text[96] = {};
  if (g_silent_threads.count(GetWindowThreadProcessId(control, nullptr)) != 0) return text;
  if (_wcsicmp(class_name.c_str(), L"Edit") == 0) {
    unsigned long password_char = 0, limit = 0, length = 0;
    if (Ask(control, EM_GETPASSWORDCHAR, &password_char) && Ask(control, EM_GETLIMITTEXT, &limit) &&
        Ask(control, WM_GETTEXTLENGTH, &length)) {
      std::snprintf(text, sizeof text, " edit=%04lx,%lu,%lu", password_char, limit, length);
    }
  } else if (_wcsicmp(class_name.c_str(), L"Button") == 0) {
    unsigned long state = 0;
    if (Ask(control, BM_GETCHECK, &state)) std::snprintf(text, sizeof text, " check=%lu", state);
  }
  return text;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  RECT r{};
  GetWindowRect(control, &r);
  std::wstring class_name = ClassOf(control);
  std::printf("control %p id=%d class=%s enabled=%d visible=%d rect=%ld,%ld,%ld,%ld%s text=%s\n",
              static_cast<void*>(control), GetDlgCtrlID(control), platform::WideToUtf8(class_name).c_str(),
              IsWindowEnabled(control) ? 1 : 0, IsWindowVisible(control) ? 1 : 0, r.left, r.top, r.right, r.bottom,
              Extras(control, class_name).c_str(), Quoted(TextOf(control)).c_str());
  return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM all) {
  if (!all && !IsWindowVisible(window)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  RECT r{};
  GetWindowRect(window, &r);
  std::printf("window %p %s class=%s pid=%lu rect=%ld,%ld,%ld,%ld exstyle=%lx owner=%p visible=%d\n",
              static_cast<void*>(window),
              Quoted(TextOf(window)).c_str(), platform::WideToUtf8(ClassOf(window)).c_str(), pid, r.left, r.top, r.right, r.bottom,
              static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)),
              static_cast<void*>(GetWindow(window, GW_OWNER)), IsWindowVisible(window) ? 1 : 0);
  EnumChildWindows(window, PrintControl, 0);
  return TRUE;
}

// The thread's focus, active window and, for an edit box, its selection.
int PrintFocus(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return 1;
  HWND foreground = GetForegroundWindow();
  const bool thread_foreground =
      foreground != nullptr && GetWindowThreadProcessId(foreground, nullptr) == GetWindowThreadProcessId(window, nullptr);
  char selection[64] = {};
  if (info.hwndFocus != nullptr && _wcsicmp(ClassOf(info.hwndFocus).c_str(), L"Edit") == 0) {
    DWORD start = 0, end = 0;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(info.hwndFocus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end),
                        SMTO_ABORTIFHUNG, 500, &result);
    std::snprintf(selection, sizeof selection, " selection=%lu,%lu", start, end);
  }
  std::printf("focus %p id=%d active=%p foreground=%d%s\n", static_cast<void*>(info.hwndFocus),
              info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0, static_cast<void*>(info.hwndActive),
              thread_foreground ? 1 : 0, selection);
  std::fflush(stdout);
  return 0;
}

LRESULT CALLBACK OtherProgramProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_SETFOCUS) {
    SetFocus(GetDlgItem(window, 1));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateOwnWindow(const wchar_t* title, int x, int y, int width, int height, bool managed = false) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = OtherProgramProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = L"InspectorWindow";
  RegisterClassW(&window_class);
  // No caption unless a window manager runs: without one Wine waits for it
  // when a captioned window goes.
  const DWORD style = managed ? WS_OVERLAPPEDWINDOW | WS_VISIBLE : WS_POPUP | WS_BORDER | WS_VISIBLE;
  return CreateWindowExW(0, L"InspectorWindow", title, style, x, y, width, height, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

void PumpFor(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  for (;;) {
    const DWORD now = GetTickCount();
    if (static_cast<int>(end - now) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// Without a window manager Wine activates a window of another process only
// for a program that is in the foreground itself: this one's own window
// first, then the target.
int Activate(HWND target) {
  HWND own = CreateOwnWindow(L"Switching", 0, 0, 1, 1);
  SetForegroundWindow(own);
  PumpFor(100);
  const BOOL done = SetForegroundWindow(target);
  PumpFor(100);
  DestroyWindow(own);
  return done ? 0 : 1;
}

// Whether the window's thread keeps taking its messages: the longest round
// trip of a WM_NULL, and how many found no answer within the limit.
int PrintAnswers(HWND window, int seconds, int interval_ms, int limit_ms) {
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const double end = static_cast<double>(seconds) * 1000.0;
  int looks = 0;
  int unanswered = 0;
  double longest = 0;
  for (;;) {
    QueryPerformanceCounter(&now);
    const double at = static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    if (at >= end || !IsWindow(window)) break;
    DWORD_PTR result = 0;
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(limit_ms), &result) != 0;
    QueryPerformanceCounter(&after);
    const double took = static_cast<double>(after.QuadPart - before.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
    ++looks;
    if (!answered && IsWindow(window)) ++unanswered;
    if (took > longest) longest = took;
    Sleep(static_cast<DWORD>(interval_ms));
  }
  std::printf("answers looks=%d unanswered=%d longest=%.0f\n", looks, unanswered, longest);
  std::fflush(stdout);
  return 0;
}

int OtherProgram(int seconds, bool managed) {
  HWND window = CreateOwnWindow(L"Another program", 900, 700, 300, managed ? 110 : 80, managed);
  CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 270, 24, window,
                  reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
  if (!managed) SetForegroundWindow(window);
  SetFocus(GetDlgItem(window, 1));
  const DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  MSG msg;
  while (static_cast<int>(end - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    bool quit = false;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (quit) break;
  }
  wchar_t text[256] = {};
  GetWindowTextW(GetDlgItem(window, 1), text, 256);
  std::printf("typed=%s\n", platform::WideToUtf8(text).c_str());
  std::fflush(stdout);
  DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "other") {
    return OtherProgram(std::atoi(argv[2]), argc == 4 && std::string(argv[3]) == "managed");
  }
  if (argc >= 3) {
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[2], nullptr, 16)));
    if (!IsWindow(window)) return 2;
    std::string command = argv[1];
    if (command == "move" && argc == 5) {
      return SetWindowPos(window, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 1;
    }
    if (command == "show" && argc == 4) {
      ShowWindow(window, std::atoi(argv[3]) ? SW_SHOW : SW_HIDE);
      return 0;
    }
    if (command == "close") return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "endsession") {
      DWORD_PTR agreed = 0;
      if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000, &agreed)) return 1;
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(window, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000, &ignored);
      return agreed ? 0 : 1;
    }
    if (command == "focus") return PrintFocus(window);
    if (command == "activate") return Activate(window);
    if (command == "answers" && argc == 6) {
      return PrintAnswers(window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    }
    if (command == "xid") {
      // The X11 driver keeps the X window of each top-level window in this property.
      const auto xid = reinterpret_cast<uintptr_t>(GetPropW(window, L"__wine_x11_whole_window"));
      if (xid == 0) return 1;
      std::printf("0x%lx\n", static_cast<unsigned long>(xid));
      std::fflush(stdout);
      return 0;
    }
    return 2;
  }
  // "all" also lists hidden top-level windows.
  LPARAM all = argc == 2 && std::string(argv[1]) == "all";
  EnumWindows(PrintWindow, all);
  std::fflush(stdout);
  return 0;
}
