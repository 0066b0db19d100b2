// CWnd: a C++ object bound to a window handle.
//
// Binding. Every window the framework creates (CreateEx, dialogs) is bound to
// its object before its first message, and every existing window it adopts
// (SubclassWindow, SubclassDlgItem, DDX_Control) is bound when adopted: the
// framework puts one static window procedure in the window's place
// (GWLP_WNDPROC) that calls the object's WindowProc, and finds the object in
// a table of its own (a window property would cost a round trip to the
// wineserver on every message under Wine). When the object lets go while
// another subclass lies above the framework's, the framework's procedure
// stays in the chain and passes every message on. WindowProc dispatches through the
// message maps (framework/message_map_win.h says how) and passes the rest to
// the window's previous procedure. No C++ exception leaves the window
// procedure: one that reaches it is written to the debug output and the
// message's result is 0.
//
// Lifetime. When the window is destroyed, the object is unbound after
// WM_NCDESTROY and PostNcDestroy() is called (an object that owns itself may
// delete itself there). When the object is destroyed first, it unbinds, and
// destroys the window only if the framework created it for this object.
//
// Temporary objects. FromHandle() of a window that no object is bound to gives
// a temporary CWnd that lives until the outermost message loop next goes idle;
// use it within one handler, do not keep it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dc_win.h"
#include "framework/geometry_win.h"
#include "framework/message_map_win.h"

namespace framework {

// Told of each message a bound window has handled, after the window's own
// object and on the window's thread: a way to follow a window that another
// object owns without subclassing it a second time.
class MessageObserver {
 public:
  virtual void OnObservedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~MessageObserver() = default;
};
}  // namespace framework

class CWnd {
 public:
  CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The object bound to a window, or null.
  static CWnd* FromHandlePermanent(HWND window);
  // The bound object, or a temporary one (see the header comment); null for null.
  static CWnd* FromHandle(HWND window);
  // Frees the temporary objects; the message loops call it when idle.
  static void DeleteTempMap();

  // Creation of a window bound to this object. A null class name uses the
  // framework's own window class (no background brush, arrow cursor).
  virtual BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName,
                        DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* param = nullptr);
  virtual BOOL Create(const wchar_t* className, const wchar_t* windowName, DWORD style,
                      const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL DestroyWindow();

  // Wrapping an existing window. Attach only remembers the handle: no
  // messages reach the object. SubclassWindow binds it so that they do.
  BOOL Attach(HWND window);
  HWND Detach();
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Observers of this window's messages, each told until it is removed, the
  // object lets go of the window or the window is destroyed (WM_NCDESTROY is
  // the last message it is told of). Adding one twice adds it once.
  void AddMessageObserver(framework::MessageObserver* observer);
  void RemoveMessageObserver(framework::MessageObserver* observer);

  // What a screen reader reads of this control: from its next WM_GETOBJECT
  // on, the framework's own accessible object (framework/accessible_object_win.h),
  // named `name`, or by its text when `name` is null or empty, with the role
  // and state its class and style give.
  void SetAccessibleName(const wchar_t* name);

  // The message path.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Looks the message up in the maps; true when an entry handled it.
  virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The window's previous procedure.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Default processing of the message being handled.
  LRESULT Default();
  // A message the parent hands back to this control (owner draw, colours);
  // true when this object handled it.
  virtual bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Called by the message loops for each message to this window or one of
  // its children before it is dispatched; TRUE swallows it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Called after the window is gone and the object unbound.
  virtual void PostNcDestroy();

  // Window calls.
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  HWND GetDlgItemHandle(int id) const { return ::GetDlgItem(m_hWnd, id); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  void SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text); }
  void SetWindowTextA(const char* text) { ::SetWindowTextA(m_hWnd, text); }
  int GetWindowText(wchar_t* buffer, int size) const { return ::GetWindowTextW(m_hWnd, buffer, size); }
  std::wstring GetWindowText() const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
  void SetDlgItemText(int id, const wchar_t* text) { ::SetDlgItemTextW(m_hWnd, id, text); }
  std::wstring GetDlgItemText(int id) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE) {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
  }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height,
                          flags);
  }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
  }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
  // Remove, then add; with flags, SetWindowPos(SWP_NOSIZE|SWP_NOMOVE|SWP_NOZORDER|SWP_NOACTIVATE|flags).
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  // Centres over the alternate window, else over the owner when it is
  // visible and not minimised, else on the work area of the window's monitor.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // Where CenterWindow would put the window's top-left corner were it of
  // this size (in the parent's client coordinates for a child).
  CPoint CenteredOrigin(SIZE size, CWnd* alternateOwner = nullptr) const;
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC timerProc = nullptr) {
    return ::SetTimer(m_hWnd, id, elapse, timerProc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, rect, region, flags);
  }
  void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
  void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
  void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
  void ScreenToClient(RECT* rect) const;
  void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
  void ClientToScreen(RECT* rect) const;
  void SetFont(HFONT font, BOOL redraw = TRUE) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  }
  HFONT GetFont() const {
    return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  }
  HICON SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  CWnd* SetFocus();
  BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags) {
    return ::SetLayeredWindowAttributes(m_hWnd, key, alpha, flags);
  }


 protected:
  static const framework::MessageMap* GetThisMessageMap();
  virtual const framework::MessageMap* GetMessageMap() const;

  // Subclasses a window that was created for this object (as SubclassWindow),
  // which then goes with the object as a window CreateEx made does.
  BOOL BindCreatedWindow(HWND window);
  // Called when the object has let go of its window (destroyed, detached or
  // unsubclassed).
  virtual void OnUnbound() {}

  // Base handlers: each passes its message to Default(), except those that
  // offer reflected messages to the child first (OnCtlColor, OnDrawItem,
  // OnMeasureItem).
  int OnCreate(LPCREATESTRUCT createStruct);
  void OnDestroy();
  void OnClose();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnTimer(UINT_PTR id);
  void OnMove(int x, int y);
  void OnSize(UINT type, int width, int height);
  void OnShowWindow(BOOL show, UINT status);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseHover(UINT flags, CPoint point);
  void OnMouseLeave();
  void OnSetFocus(CWnd* oldWindow);
  void OnKillFocus(CWnd* newWindow);
  HCURSOR OnQueryDragIcon();
  void OnSysCommand(UINT id, LPARAM lParam);
  LRESULT OnNcHitTest(CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT character, UINT repeat, UINT flags);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem);
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measureItem);

 private:
  friend struct WindowBinding;
  void BindWindow(HWND window, bool owned);
  void UnbindWindow();
  bool ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  CurrentMessage m_current{0, 0, 0};
  bool IsObserver(const framework::MessageObserver* observer) const;
  void TellObservers(UINT message, WPARAM wParam, LPARAM lParam);

  bool m_bound = false;   // subclassed: messages reach WindowProc
  WNDPROC m_previousProc = nullptr;  // the window's procedure before the framework's
  std::vector<framework::MessageObserver*> m_observers;
  bool m_owned = false;   // the framework created the window for this object
  bool m_ownAccessible = false;  // SetAccessibleName was called
  std::wstring m_accessibleName;
};
