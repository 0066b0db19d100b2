// The framework's side of binding a window to its object: the one window
// procedure every bound window gets (framework/wnd_win.h says how binding
// works) and the binding of a window that is being created. For the
// framework's own files; nothing outside the framework needs it.
#pragma once

#include <windows.h>

class CWnd;

// CWnd's friend: reaches the binding state of the object.
struct WindowBinding {
  // Binds `window` to `object` as a window created for it.
  static void BindCreated(CWnd* object, HWND window);
  // The window procedure of every bound window.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
