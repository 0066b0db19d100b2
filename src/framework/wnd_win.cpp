#include "framework/wnd_win.h"

#include <algorithm>
#include <vector>

#include "base/window_class_win.h"
#include "framework/accessible_object_win.h"
#include "framework/creation_hook_win.h"
#include "framework/exception_boundary_win.h"

namespace {

constexpr wchar_t kWindowClassName[] = L"FrameworkWindow";

// The class procedure is plain DefWindowProcW, so for these windows it becomes the previous
// procedure that unhandled messages reach once the object is bound.
bool RegisterFrameworkClass(HINSTANCE instance) {
  WindowClassOptions options;
  // Without this style Windows sends no double-click messages, and OnLButtonDblClk would not be
  // reached.
  options.style = CS_DBLCLKS;
  return RegisterWindowClass(instance, kWindowClassName, ::DefWindowProcW, options);
}

}  // namespace

namespace framework {

// WM_COMMAND carries the notification code in the high word of wParam and the id in the low word.
// For example, 0x000103E9 gives code 1 and id 1001, so an entry with code 1 and ids 1000 to 1005
// matches, while one with code 0 does not. WM_NOTIFY is tested the same way from its header.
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
  // For other messages the number range decides alone; the entry's code and ids are not looked at.
  return true;
}

}  // namespace framework

CWnd::CWnd() = default;

// Unbinds before destroying, so the window's last messages go to its earlier procedure and not to
// an object whose derived parts are already gone. A window that was only attached or subclassed is
// left alive.
CWnd::~CWnd() {
  if (m_hWnd == nullptr) return;
  HWND window = m_hWnd;
  const bool owned = m_owned;
  UnbindWindow();
  m_hWnd = nullptr;
  if (owned && ::IsWindow(window)) ::DestroyWindow(window);
}


// Stores the bare pointer without owning it, so an observer must remove itself before it is
// destroyed unless the window has been let go by then.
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
    // The loop runs over a copy, so one removed during this round may already be destroyed and
    // must be skipped. One added during the round is first told of the next message.
    if (!IsObserver(observer)) continue;
    framework::CallStoppingExceptions(
        L"a message observer", [&] { observer->OnObservedMessage(m_hWnd, message, wParam, lParam); },
        static_cast<long>(message));
  }
}

// An object holds one window at a time, so a second call fails while a handle is set. The object
// must be bound during CreateWindowExW and not after it, because messages such as WM_NCCREATE and
// WM_CREATE are sent before that call returns.
BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param) {
  if (m_hWnd != nullptr) return FALSE;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (className == nullptr) {
    if (!RegisterFrameworkClass(instance)) return FALSE;
    className = kWindowClassName;
  }
  // CreateWindowExW uses one parameter for both a menu and a child id. For a window without
  // WS_CHILD the id is ignored and no menu is set.
  HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  HWND created = nullptr;
  {
    // The inner scope removes the hook as soon as creation returns, so no later window on this
    // thread can take this object.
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

// WS_CHILD is always added, so the id takes effect as the control id.
BOOL CWnd::Create(const wchar_t* className, const wchar_t* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

// The handle is not cleared here: for a bound window that happens when WM_NCDESTROY reaches the
// window procedure during this call.
BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

// Neither bound nor owned: the destructor will not destroy the window, and DefWindowProc uses the
// system default procedure.
BOOL CWnd::Attach(HWND window) {
  if (m_hWnd != nullptr || window == nullptr) return FALSE;
  m_hWnd = window;
  m_owned = false;
  m_bound = false;
  return TRUE;
}

// Gives up ownership too, so a window created by CreateEx outlives the object after this and the
// caller must destroy it.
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
  // BindWindow reports failure only through m_bound. The handle is cleared so the object can be
  // used for another window.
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
  if (!OnWndMsg(message, wParam, lParam, &result) &&
      !(message == WM_GETOBJECT && m_ownAccessible &&
        framework::AnswerAccessibleObjectRequest(m_hWnd, wParam, lParam, m_accessibleName, &result))) {
    result = DefWindowProc(message, wParam, lParam);
  }
  m_current = previous;
  return result;
}

void CWnd::SetAccessibleName(const wchar_t* name) {
  m_ownAccessible = true;
  m_accessibleName = name != nullptr ? name : L"";
}

// Walks the maps from the most derived class to the base, so a derived entry comes before a base
// one. A matching entry whose thunk returns false does not end the search, and *result is written
// only when an entry handles the message. A null thunk ends each table.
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

// An unbound object has no saved procedure, so it uses the system default. Without a window the
// answer is 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_hWnd == nullptr) return 0;
  if (m_bound) return ::CallWindowProcW(m_previousProc, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

// The number is shifted by a fixed base, so a control's handlers for messages reflected by its
// parent stay distinct from its handlers for the same messages sent to itself.
bool CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return OnWndMsg(framework::kReflectedMessageBase + message, wParam, lParam, result);
}

bool CWnd::ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Guards against a window reflecting a message to itself.
  if (child == nullptr || child == m_hWnd) return false;
  CWnd* object = FromHandlePermanent(child);
  if (object == nullptr) return false;
  return object->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::PostNcDestroy() {}

BOOL CWnd::BindCreatedWindow(HWND window) {
  if (!SubclassWindow(window)) return FALSE;
  m_owned = true;
  return TRUE;
}

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

std::wstring CWnd::GetWindowText() const {
  const int length = ::GetWindowTextLengthW(m_hWnd);
  // One extra character leaves room for the terminator: a text of 5 needs a buffer of 6, and 5 are
  // reported as copied. The reported length can exceed the real one, so the string is cut to the
  // copied count; an empty text or a failure gives an empty string.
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
// Removal comes first, so a bit in both masks ends up set: 0x6 with remove 0x2 and add 0xA gives
// 0xE. FALSE means that nothing changed, in which case SetWindowPos is skipped even when flags are
// given.
BOOL ModifyWindowLong(HWND window, int index, DWORD remove, DWORD add, UINT flags) {
  const DWORD before = static_cast<DWORD>(::GetWindowLongPtrW(window, index));
  const DWORD after = (before & ~remove) | add;
  if (before == after) return FALSE;
  ::SetWindowLongPtrW(window, index, static_cast<LONG_PTR>(after));
  // Windows caches some style data, so a frame change shows only after SetWindowPos with a flag
  // such as SWP_FRAMECHANGED.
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

// A RECT is laid out as two POINTs, so both corners are converted in one call.
void CWnd::ScreenToClient(RECT* rect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ClientToScreen(RECT* rect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

// Returns the window that had the focus before, possibly as a temporary object, or null if there
// was none.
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
  // The null base ends the search that OnWndMsg makes through the maps.
  static const framework::MessageMap map = {nullptr, entries};
  return &map;
}

// These handlers ignore their arguments and pass on the message as it arrived. A derived handler
// that calls its base with changed values therefore does not change what the default processing
// sees.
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

// The child gets the first say on its colours, and its brush is returned as it is. The current
// message is forwarded because the colour messages are a family with one number for each kind of
// control.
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
  // For a menu item hwndItem holds a menu handle, not a window, so there is no child to ask.
  if (drawItem != nullptr && drawItem->CtlType != ODT_MENU &&
      ReflectToChild(drawItem->hwndItem, WM_DRAWITEM, m_current.wParam, m_current.lParam,
                     &reflected)) {
    return;
  }
  Default();
}

void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem) {
  LRESULT reflected = 0;
  // WM_MEASUREITEM names the control only by id, so the child window is looked up from it. A
  // control not yet bound to an object falls through to default processing.
  if (measureItem != nullptr && measureItem->CtlType != ODT_MENU &&
      ReflectToChild(::GetDlgItem(m_hWnd, id), WM_MEASUREITEM, m_current.wParam, m_current.lParam,
                     &reflected)) {
    return;
  }
  Default();
}
