#include "framework/wnd_win.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/window_class_win.h"
#include "framework/control_container_win.h"
#include "framework/creation_hook_win.h"
#include "framework/exception_boundary_win.h"
#include "framework/fatal_exception_win.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"FrameworkWindow";

thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_temporaries;


bool RegisterFrameworkClass(HINSTANCE instance) {
  WindowClassOptions options;
  options.style = CS_DBLCLKS;
  return RegisterWindowClass(instance, kWindowClassName, ::DefWindowProcW, options);
}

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
struct WindowBinding {
  static void BindCreated(CWnd* object, HWND window) { object->BindWindow(window, true); }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
};

namespace framework {

bool EntryMatches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message < entry.firstMessage || message > entry.lastMessage) return false;
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    return HIWORD(wParam) == entry.code && id >= entry.firstId && id <= entry.lastId;
  }
  if (message == WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) return false;
    return header->code == entry.code && header->idFrom >= entry.firstId &&
           header->idFrom <= entry.lastId;
  }
  return true;
}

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

bool WalkPreTranslateTree(MSG* msg) {
  for (HWND window = msg->hwnd; window != nullptr; window = ::GetParent(window)) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object != nullptr) {
      BOOL swallowed = FALSE;
      framework::CallStoppingExceptions(
          L"PreTranslateMessage", [&] { swallowed = object->PreTranslateMessage(msg); },
          static_cast<long>(msg->message));
      if (swallowed) return true;
    }
  }
  return false;
}

bool PumpMessage(int* quitCode) {
  MSG msg;
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) CWnd::DeleteTempMap();
  const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
  if (got == -1) return false;
  if (got == 0) {
    if (quitCode != nullptr) *quitCode = static_cast<int>(msg.wParam);
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  if (!WalkPreTranslateTree(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

}  // namespace framework

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (m_hWnd == nullptr) return;
  HWND window = m_hWnd;
  const bool owned = m_owned;
  UnbindWindow();
  m_hWnd = nullptr;
  if (owned && ::IsWindow(window)) ::DestroyWindow(window);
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
  m_pCtrlSite = nullptr;  // the site lives only as long as its host window
}

void CWnd::AddMessageObserver(framework::MessageObserver* observer) {
  if (observer == nullptr || IsObserver(observer)) return;
  m_observers.push_back(observer);
}

void CWnd::RemoveMessageObserver(framework::MessageObserver* observer) {
  const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
  if (found != m_observers.end()) m_observers.erase(found);
}

bool CWnd::IsObserver(const framework::MessageObserver* observer) const {
  return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void CWnd::TellObservers(UINT message, WPARAM wParam, LPARAM lParam) {
  // An observer may remove itself, or another, while it is told.
  const std::vector<framework::MessageObserver*> observers = m_observers;
  for (framework::MessageObserver* observer : observers) {
    if (!IsObserver(observer)) continue;
    framework::CallStoppingExceptions(
        L"a message observer", [&] { observer->OnObservedMessage(m_hWnd, message, wParam, lParam); },
        static_cast<long>(message));
  }
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
  if (m_hWnd != nullptr) return FALSE;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (className == nullptr) {
    if (!RegisterFrameworkClass(instance)) return FALSE;
    className = kWindowClassName;
  }
  HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  HWND created = nullptr;
  {
    framework::CreationHook hook(this);
    if (!hook.Installed()) return FALSE;
    created = ::CreateWindowExW(exStyle, className, windowName, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top,
                                parent ? parent->m_hWnd : nullptr, menuOrId, instance, param);
  }
  if (created == nullptr) {
    // The hook may have bound a window whose creation then failed.
    if (m_hWnd != nullptr && !::IsWindow(m_hWnd)) {
      m_hWnd = nullptr;
      m_bound = false;
      m_owned = false;
    }
    return FALSE;
  }
  if (m_hWnd != created) {
    // Another window was created first (should not happen); adopt this one.
    UnbindWindow();
    BindWindow(created, true);
  }
  return TRUE;
}

BOOL CWnd::Create(const wchar_t* className, const wchar_t* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::Attach(HWND window) {
  if (m_hWnd != nullptr || window == nullptr) return FALSE;
  m_hWnd = window;
  m_owned = false;
  m_bound = false;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND window = m_hWnd;
  UnbindWindow();
  m_hWnd = nullptr;
  m_owned = false;
  return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
  if (m_hWnd != nullptr || window == nullptr || !::IsWindow(window)) return FALSE;
  if (FromHandlePermanent(window) != nullptr) return FALSE;  // bound to another object
  BindWindow(window, false);
  if (!m_bound) {
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CurrentMessage previous = m_current;
  m_current = CurrentMessage{message, wParam, lParam};
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  m_current = previous;
  return result;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  for (const framework::MessageMap* map = GetMessageMap(); map != nullptr;
       map = map->base ? map->base() : nullptr) {
    for (const framework::MessageMapEntry* entry = map->entries; entry->thunk != nullptr; ++entry) {
      if (!framework::EntryMatches(*entry, message, wParam, lParam)) continue;
      LRESULT entryResult = 0;
      if (entry->thunk(this, message, wParam, lParam, &entryResult)) {
        *result = entryResult;
        return true;
      }
    }
  }
  return false;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return 0;
  if (m_bound) return ::CallWindowProcW(m_previousProc, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

bool CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return OnWndMsg(framework::kReflectedMessageBase + message, wParam, lParam, result);
}

bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (child == nullptr || child == m_hWnd) return false;
  CWnd* object = FromHandlePermanent(child);
  if (object == nullptr) return false;
  return object->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::PostNcDestroy() {}

framework::ControlContainer* CWnd::GetChildControlContainer() { return nullptr; }

BOOL CWnd::CreateControl(REFCLSID classId, const wchar_t* windowName, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id) {
  if (m_hWnd != nullptr || parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  framework::ControlContainer* container = parent->GetChildControlContainer();
  if (container == nullptr) {
    m_ownContainer = std::make_unique<framework::ControlContainer>(parent);
    container = m_ownContainer.get();
  }
  framework::ControlCreation creation;
  creation.classId = classId;
  creation.id = id;
  creation.style = style | WS_CHILD;
  creation.rect = rect;
  creation.windowName = windowName;
  framework::ControlSite* site = container->AddControl(parent->m_hWnd, creation);
  if (site == nullptr) return FALSE;
  if (!SubclassWindow(site->GetHostWindow())) {
    ::DestroyWindow(site->GetHostWindow());
    return FALSE;
  }
  m_owned = true;
  m_pCtrlSite = site;
  return site->HasControl() ? TRUE : FALSE;
}

bool CWnd::OnEvent(UINT controlId, DISPID dispid, DISPPARAMS* params) {
  for (const framework::EventSinkMap* map = GetEventSinkMap(); map != nullptr;
       map = map->base ? map->base() : nullptr) {
    for (const framework::EventSinkEntry* entry = map->entries; entry->thunk != nullptr; ++entry) {
      if (entry->controlId == controlId && entry->dispid == dispid) {
        entry->thunk(this, params);
        return true;
      }
    }
  }
  return false;
}

const framework::EventSinkMap* CWnd::GetEventSinkMap() const { return GetThisEventSinkMap(); }

const framework::EventSinkMap* CWnd::GetThisEventSinkMap() {
  static const framework::EventSinkEntry entries[] = {{0, 0, nullptr}};
  static const framework::EventSinkMap map = {nullptr, entries};
  return &map;
}

namespace framework {

VARIANT* EventArgument(DISPPARAMS* params, UINT position) {
  if (params == nullptr || position >= params->cArgs || params->rgvarg == nullptr) return nullptr;
  VARIANT* argument = &params->rgvarg[params->cArgs - 1 - position];
  if (V_VT(argument) == (VT_VARIANT | VT_BYREF)) return V_VARIANTREF(argument);
  return argument;
}

}  // namespace framework

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

std::wstring CWnd::GetWindowText() const {
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  const int copied = ::GetWindowTextW(m_hWnd, &text[0], static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

std::wstring CWnd::GetDlgItemText(int id) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (item == nullptr) return std::wstring();
  const int length = ::GetWindowTextLengthW(item);
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  const int copied = ::GetWindowTextW(item, &text[0], static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

namespace {
BOOL ModifyWindowLong(HWND window, int index, DWORD remove, DWORD add, UINT flags) {
  const DWORD before = static_cast<DWORD>(::GetWindowLongPtrW(window, index));
  const DWORD after = (before & ~remove) | add;
  if (before == after) return FALSE;
  ::SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(after));
  if (flags != 0) {
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  }
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  return ModifyWindowLong(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ModifyWindowLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (m_hWnd == nullptr) return;
  CRect window;
  ::GetWindowRect(m_hWnd, &window);
  const CPoint origin = CenteredOrigin(SIZE{window.Width(), window.Height()}, alternateOwner);
  ::SetWindowPos(m_hWnd, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CPoint CWnd::CenteredOrigin(SIZE size, CWnd* alternateOwner) const {
  if (m_hWnd == nullptr) return CPoint(0, 0);
  HWND reference = alternateOwner ? alternateOwner->m_hWnd : nullptr;
  const bool child = (GetStyle() & WS_CHILD) != 0;
  if (reference == nullptr && !child) reference = ::GetWindow(m_hWnd, GW_OWNER);
  if (child) reference = ::GetParent(m_hWnd);

  CRect area;
  if (child && reference != nullptr) {
    ::GetClientRect(reference, &area);
    ::MapWindowPoints(reference, nullptr, reinterpret_cast<POINT*>(&area), 2);
  } else {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    const bool useReference = reference != nullptr && ::IsWindowVisible(reference) &&
                              !::IsIconic(reference);
    HMONITOR onMonitor = ::MonitorFromWindow(useReference ? reference : m_hWnd,
                                             MONITOR_DEFAULTTONEAREST);
    ::GetMonitorInfoW(onMonitor, &monitor);
    area = monitor.rcWork;
    if (useReference) ::GetWindowRect(reference, &area);
  }
  POINT origin{area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2};
  if (child) ::ScreenToClient(reference, &origin);
  return CPoint(origin.x, origin.y);
}

void CWnd::ScreenToClient(RECT* rect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ClientToScreen(RECT* rect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

// CWnd's own map: only the reflecting handlers. Every other message falls to
// default processing when no derived map handles it.
const framework::MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

const framework::MessageMap* CWnd::GetThisMessageMap() {
  using ThisClass = CWnd;
  static const framework::MessageMapEntry entries[] = {
      ON_WM_CTLCOLOR()
      ON_WM_DRAWITEM()
      ON_WM_MEASUREITEM()
      {0, 0, 0, 0, 0, nullptr}};
  static const framework::MessageMap map = {nullptr, entries};
  return &map;
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* window, UINT) {
  LRESULT reflected = 0;
  if (window != nullptr &&
      ReflectToChild(window->m_hWnd, m_current.message, m_current.wParam, m_current.lParam,
                     &reflected)) {
    return reinterpret_cast<HBRUSH>(reflected);
  }
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT drawItem) {
  LRESULT reflected = 0;
  if (drawItem != nullptr && drawItem->CtlType != ODT_MENU &&
      ReflectToChild(drawItem->hwndItem, WM_DRAWITEM, m_current.wParam, m_current.lParam,
                     &reflected)) {
    return;
  }
  Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem) {
  LRESULT reflected = 0;
  if (measureItem != nullptr && measureItem->CtlType != ODT_MENU &&
      ReflectToChild(::GetDlgItem(m_hWnd, id), WM_MEASUREITEM, m_current.wParam, m_current.lParam,
                     &reflected)) {
    return;
  }
  Default();
}
