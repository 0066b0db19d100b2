#include "framework/creation_hook_win.h"

#include "framework/window_binding_win.h"

namespace framework {

// The window being created binds its object at HCBT_CREATEWND, before its
// first message (WM_GETMINMAXINFO, WM_NCCREATE), as a dialog's WM_CREATE
// handler needs. The hook is held only while an object waits for its window:
// a dialog's whole set-up runs inside its creation call, and under Wine every
// CBT event of a thread with a hook (each control made, each activation and
// focus change) costs round trips to the wineserver.
namespace {
thread_local CWnd* t_pendingObject = nullptr;
thread_local HHOOK t_hook = nullptr;

LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam);

bool HookWhilePending() {
  if (t_pendingObject != nullptr && t_hook == nullptr) {
    t_hook = ::SetWindowsHookExW(WH_CBT, CreationHookProc, nullptr, ::GetCurrentThreadId());
  } else if (t_pendingObject == nullptr && t_hook != nullptr) {
    ::UnhookWindowsHookEx(t_hook);
    t_hook = nullptr;
  }
  return t_pendingObject == nullptr || t_hook != nullptr;
}

LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam) {
  bool bound = false;
  if (code == HCBT_CREATEWND && t_pendingObject != nullptr) {
    CWnd* object = t_pendingObject;
    t_pendingObject = nullptr;
    WindowBinding::BindCreated(object, reinterpret_cast<HWND>(wParam));
    bound = true;
  }
  const LRESULT next = ::CallNextHookEx(nullptr, code, wParam, lParam);
  if (bound) HookWhilePending();
  return next;
}
}  // namespace

CreationHook::CreationHook(CWnd* object) : m_previousPending(t_pendingObject) {
  t_pendingObject = object;
  m_installed = HookWhilePending();
}

CreationHook::~CreationHook() {
  // A creation that failed before its window came leaves the object pending.
  t_pendingObject = m_previousPending;
  HookWhilePending();
}

bool CreationHook::Installed() const { return m_installed; }

}  // namespace framework
