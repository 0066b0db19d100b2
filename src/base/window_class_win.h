// Registering a window class, written once: an arrow cursor, the given
// procedure, and "already registered in this module" counting as success, so
// that a second registration (a second window, a second test) is no failure.
// Launcher-neutral and header only: the framework, the launcher, the tools
// and the benchmarks use it.
#pragma once

#include <windows.h>

struct WindowClassOptions {
  UINT style = 0;
  HBRUSH background = nullptr;  // e.g. reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)
  HICON icon = nullptr;
};

inline bool RegisterWindowClass(HINSTANCE module, const wchar_t* name, WNDPROC procedure,
                                const WindowClassOptions& options = {}) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(module, name, &existing)) return true;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = options.style;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = module;
  window_class.hIcon = options.icon;
  window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = options.background;
  window_class.lpszClassName = name;
  return ::RegisterClassExW(&window_class) != 0;
}
