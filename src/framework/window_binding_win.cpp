#include "framework/window_binding_win.h"

#include <memory>
#include <unordered_map>

#include "framework/exception_boundary_win.h"
#include "framework/fatal_exception_win.h"
#include "framework/wnd_win.h"

namespace {

thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_temporaries;

// A window the framework subclassed: the object bound to it (none once the
// object let go while another subclass lay above the framework's) and the
// procedure the window had before.
struct Binding {
  CWnd* object = nullptr;
  WNDPROC previous = nullptr;
};

// Every subclassed window of the process, looked up on each of its messages.
// A table of our own rather than a window property: under Wine each
// property read is a round trip to the wineserver, which on every message of
// every control made the dialog's first paint take twice as long.
class BindingTable {
 public:
  bool Find(HWND window, Binding* binding) {
    ::AcquireSRWLockShared(&lock_);
    const auto found = table_.find(window);
    const bool present = found != table_.end();
    if (present) *binding = found->second;
    ::ReleaseSRWLockShared(&lock_);
    return present;
  }

  void Set(HWND window, const Binding& binding) {
    ::AcquireSRWLockExclusive(&lock_);
    table_[window] = binding;
    ::ReleaseSRWLockExclusive(&lock_);
  }

  void Erase(HWND window) {
    ::AcquireSRWLockExclusive(&lock_);
    table_.erase(window);
    ::ReleaseSRWLockExclusive(&lock_);
  }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
  std::unordered_map<HWND, Binding> table_;
};

// Never destroyed: a window may still get messages while the process ends.
BindingTable& Bindings() {
  static BindingTable* table = new BindingTable;
  return *table;
}

}  // namespace

// The one window procedure of every bound window, put in the window's place
// (GWLP_WNDPROC); what the object does not handle goes to the procedure the
// window had before.
void WindowBinding::BindCreated(CWnd* object, HWND window) { object->BindWindow(window, true); }

LRESULT CALLBACK WindowBinding::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Binding binding;
  if (!Bindings().Find(window, &binding)) return ::DefWindowProcW(window, message, wParam, lParam);
  CWnd* object = binding.object;
  if (object == nullptr || object->m_hWnd != window) {
    const LRESULT passed = ::CallWindowProcW(binding.previous, window, message, wParam, lParam);
    if (message == WM_NCDESTROY) Bindings().Erase(window);
    return passed;
  }
  LRESULT result = 0;
  // A C++ exception stops at the boundary; a structured one (an access
  // violation) goes to the crash reporter from inside this frame, since
  // the system's frame around a kernel callback may swallow it.
  framework::CallHandingFatalExceptions([&] {
    if (!framework::CallStoppingExceptions(
            L"the window procedure", [&] { result = object->WindowProc(message, wParam, lParam); },
            static_cast<long>(message))) {
      result = 0;
    }
  });
  if (object->m_hWnd == window && !object->m_observers.empty()) object->TellObservers(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    if (object->m_hWnd == window) {
      object->UnbindWindow();
      object->m_hWnd = nullptr;
      object->m_owned = false;
      framework::CallStoppingExceptions(L"PostNcDestroy", [&] { object->PostNcDestroy(); },
                                        static_cast<long>(message));
    }
    // The window is gone, whoever lies above the framework's procedure.
    Bindings().Erase(window);
  }
  return result;
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  if (window == nullptr) return nullptr;
  Binding binding;
  if (!Bindings().Find(window, &binding)) return nullptr;
  return binding.object;
}

CWnd* CWnd::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  if (CWnd* object = FromHandlePermanent(window)) return object;
  std::unique_ptr<CWnd>& slot = t_temporaries[window];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
  }
  return slot.get();
}

void CWnd::DeleteTempMap() {
  for (auto& entry : t_temporaries) entry.second->m_hWnd = nullptr;
  t_temporaries.clear();
}

void CWnd::BindWindow(HWND window, bool owned) {
  m_hWnd = window;
  m_owned = owned;
  m_bound = false;
  m_previousProc = nullptr;
  Binding binding;
  if (Bindings().Find(window, &binding)) {
    // Still in the window's chain from an object that let go while another
    // subclass lay above: taken over as it is.
    if (binding.object != nullptr && binding.object != this) return;
    binding.object = this;
    Bindings().Set(window, binding);
    m_previousProc = binding.previous;
    m_bound = true;
    return;
  }
  // Only windows of this process can be subclassed.
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process != ::GetCurrentProcessId()) return;
  const auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
  if (previous == nullptr) return;
  // In the table first: the window may get a message as its procedure changes.
  Bindings().Set(window, Binding{this, previous});
  ::SetLastError(0);
  if (::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowBinding::Procedure)) == 0 &&
      ::GetLastError() != 0) {
    Bindings().Erase(window);
    return;
  }
  m_previousProc = previous;
  m_bound = true;
}

void CWnd::UnbindWindow() {
  if (m_bound && m_hWnd != nullptr) {
    const auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
    if (current == &WindowBinding::Procedure) {
      ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
      Bindings().Erase(m_hWnd);
    } else {
      // Another subclass lies above, holding the framework's procedure as
      // its previous one: that procedure stays and passes every message on.
      Bindings().Set(m_hWnd, Binding{nullptr, m_previousProc});
    }
  }
  m_bound = false;
  m_previousProc = nullptr;
  m_observers.clear();
  OnUnbound();
}
