// Message maps: which member function of a window class handles which message.
//
// THE CONVENTION
//
// A class that handles messages writes DECLARE_MESSAGE_MAP() in its class
// body (it leaves the access at "protected:") and, in its .cpp file:
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//     ON_WM_TIMER()                              // void OnTimer(UINT_PTR)
//     ON_WM_CTLCOLOR()                           // HBRUSH OnCtlColor(CDC*, CWnd*, UINT)
//     ON_BN_CLICKED(1007, &CMyDlg::OnClickClose) // void OnClickClose()
//     ON_MESSAGE(WM_APP, &CMyDlg::OnAppMessage)  // LRESULT OnAppMessage(WPARAM, LPARAM)
//     ON_MESSAGE_EX(WM_KEYUP, &CMyDlg::OnKeyUp)  // bool OnKeyUp(WPARAM, LPARAM, LRESULT*)
//   END_MESSAGE_MAP()
//
// Dispatch. A message is looked up first in the class's own map, entry by
// entry in the order written, then in its base class's map, and so on up to
// CWnd. The first matching entry gets the message:
//   - A typed entry (ON_WM_..., ON_COMMAND, ON_BN_CLICKED, ON_MESSAGE, ...)
//     always handles it; the handler's return value (if any) is the message's
//     result. A handler that also wants the default processing calls Default()
//     or its base class's handler of the same name (CWnd::OnClose() and the
//     like call Default()).
//   - An ON_MESSAGE_EX handler says itself: it returns true when it handled
//     the message (with *result set) and false to let the search go on.
// A message that no entry handles gets the default processing: the window's
// previous window procedure (the dialog manager for dialogs, the control's
// own class for subclassed controls, DefWindowProc otherwise).
//
// Handler names and signatures are those of the ON_WM_... macros below; the
// handler is a member of the class (or inherited), of any access.
//
// Commands (WM_COMMAND) are matched on notification code and control id:
// ON_COMMAND(id, fn) and ON_BN_CLICKED(id, fn) both match code 0.
//
// Reflection. WM_DRAWITEM, WM_MEASUREITEM and the WM_CTLCOLOR... messages are
// first offered back to the child control's object (CWnd::OnChildNotify),
// whose map can catch them with ON_WM_CTLCOLOR_REFLECT() or the *_REFLECT
// entries below; CButton turns a reflected WM_DRAWITEM into DrawItem().
// This happens in CWnd's own handlers (OnDrawItem, OnCtlColor, ...), so a
// parent that handles those messages itself calls its base handler first to
// keep the reflection.
#pragma once

#include <windows.h>

class CWnd;

namespace framework {

// Unpacks a message, calls the member handler, stores its result and says
// whether the message was handled.
using MessageThunk = bool (*)(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result);

struct MessageMapEntry {
  UINT firstMessage;  // the message, or a range of messages
  UINT lastMessage;
  UINT code;     // notification code, for WM_COMMAND and WM_NOTIFY entries
  UINT firstId;  // control id range, for WM_COMMAND and WM_NOTIFY entries
  UINT lastId;
  MessageThunk thunk;  // null ends a table
};

struct MessageMap {
  const MessageMap* (*base)();  // the base class's map; null for CWnd's
  const MessageMapEntry* entries;
};

// A message handed back by a parent to the child that sent it is looked up
// under this offset plus its own id.
constexpr UINT kReflectedMessageBase = 0xBC00;

bool EntryMatches(const MessageMapEntry& entry, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace framework

#define DECLARE_MESSAGE_MAP()                                   \
 protected:                                                     \
  static const ::framework::MessageMap* GetThisMessageMap();    \
  const ::framework::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
  const ::framework::MessageMap* theClass::GetMessageMap() const {                          \
    return GetThisMessageMap();                                                             \
  }                                                                                         \
  const ::framework::MessageMap* theClass::GetThisMessageMap() {                            \
    using ThisClass = theClass;                                                             \
    using ThisBaseClass = baseClass;                                                        \
    static const ::framework::MessageMapEntry framework_entries[] = {

#define END_MESSAGE_MAP()                                                                   \
  {0, 0, 0, 0, 0, nullptr}                                                                  \
  }                                                                                         \
  ;                                                                                         \
  static const ::framework::MessageMap framework_map = {&ThisBaseClass::GetThisMessageMap,  \
                                                        framework_entries};                 \
  return &framework_map;                                                                    \
  }

// One entry whose handler body is the trailing argument. Inside the body:
// self (ThisClass*), message, wParam, lParam and result (LRESULT*, preset 0).
#define FRAMEWORK_MESSAGE_ENTRY(first, last, code, idFirst, idLast, ...)                    \
  {(first), (last), (code), (idFirst), (idLast),                                           \
   [](::CWnd* framework_target, UINT message, WPARAM wParam, LPARAM lParam,                 \
      LRESULT* result) -> bool {                                                            \
     ThisClass* self = static_cast<ThisClass*>(framework_target);                           \
     (void)self; (void)message; (void)wParam; (void)lParam; (void)result;                   \
     __VA_ARGS__                                                                            \
   }},

#define FRAMEWORK_ON(msg, ...) FRAMEWORK_MESSAGE_ENTRY(msg, msg, 0, 0, 0, __VA_ARGS__ return true;)

// Generic messages.
#define ON_MESSAGE(msg, memberFn) \
  FRAMEWORK_ON(msg, *result = (self->*(memberFn))(wParam, lParam);)
#define ON_MESSAGE_EX(msg, memberFn) \
  FRAMEWORK_MESSAGE_ENTRY(msg, msg, 0, 0, 0, return (self->*(memberFn))(wParam, lParam, result);)
#define ON_REGISTERED_MESSAGE ON_MESSAGE

// Commands and notifications.
#define ON_COMMAND_RANGE_CODE(notifyCode, firstId, lastId, ...) \
  FRAMEWORK_MESSAGE_ENTRY(WM_COMMAND, WM_COMMAND, notifyCode, firstId, lastId, __VA_ARGS__ return true;)
#define ON_CONTROL(notifyCode, id, memberFn) \
  ON_COMMAND_RANGE_CODE(notifyCode, id, id, (self->*(memberFn))();)
#define ON_COMMAND(id, memberFn) ON_CONTROL(0, id, memberFn)
#define ON_COMMAND_RANGE(firstId, lastId, memberFn) \
  ON_COMMAND_RANGE_CODE(0, firstId, lastId, (self->*(memberFn))(LOWORD(wParam));)
#define ON_BN_CLICKED(id, memberFn) ON_CONTROL(BN_CLICKED, id, memberFn)
#define ON_BN_DOUBLECLICKED(id, memberFn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFn)
#define ON_STN_CLICKED(id, memberFn) ON_CONTROL(STN_CLICKED, id, memberFn)
#define ON_EN_CHANGE(id, memberFn) ON_CONTROL(EN_CHANGE, id, memberFn)
#define ON_EN_SETFOCUS(id, memberFn) ON_CONTROL(EN_SETFOCUS, id, memberFn)
#define ON_EN_KILLFOCUS(id, memberFn) ON_CONTROL(EN_KILLFOCUS, id, memberFn)
#define ON_CBN_SELCHANGE(id, memberFn) ON_CONTROL(CBN_SELCHANGE, id, memberFn)
#define ON_CBN_DROPDOWN(id, memberFn) ON_CONTROL(CBN_DROPDOWN, id, memberFn)
// void memberFn(NMHDR*, LRESULT*)
#define ON_NOTIFY(notifyCode, id, memberFn)                                      \
  FRAMEWORK_MESSAGE_ENTRY(WM_NOTIFY, WM_NOTIFY, notifyCode, id, id,             \
                          (self->*(memberFn))(reinterpret_cast<NMHDR*>(lParam), result); return true;)

// Window messages, with the handler each one calls.
#define ON_WM_CREATE() \
  FRAMEWORK_ON(WM_CREATE, *result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));)
#define ON_WM_DESTROY() FRAMEWORK_ON(WM_DESTROY, self->OnDestroy();)
#define ON_WM_CLOSE() FRAMEWORK_ON(WM_CLOSE, self->OnClose();)
#define ON_WM_PAINT() FRAMEWORK_ON(WM_PAINT, self->OnPaint();)
#define ON_WM_ERASEBKGND()                                        \
  FRAMEWORK_ON(WM_ERASEBKGND, CDC framework_dc(reinterpret_cast<HDC>(wParam)); \
               *result = self->OnEraseBkgnd(&framework_dc);)
#define ON_WM_TIMER() FRAMEWORK_ON(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam));)
#define ON_WM_MOVE() \
  FRAMEWORK_ON(WM_MOVE, self->OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));)
#define ON_WM_SIZE()                                                              \
  FRAMEWORK_ON(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), \
                                     static_cast<short>(HIWORD(lParam)));)
#define ON_WM_SHOWWINDOW() \
  FRAMEWORK_ON(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));)
#define ON_WM_LBUTTONDOWN() \
  FRAMEWORK_ON(WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_LBUTTONUP() \
  FRAMEWORK_ON(WM_LBUTTONUP, self->OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_LBUTTONDBLCLK() \
  FRAMEWORK_ON(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_MOUSEMOVE() \
  FRAMEWORK_ON(WM_MOUSEMOVE, self->OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_MOUSEHOVER() \
  FRAMEWORK_ON(WM_MOUSEHOVER, self->OnMouseHover(static_cast<UINT>(wParam), CPoint(lParam));)
#define ON_WM_MOUSELEAVE() FRAMEWORK_ON(WM_MOUSELEAVE, self->OnMouseLeave();)
#define ON_WM_SETFOCUS() \
  FRAMEWORK_ON(WM_SETFOCUS, self->OnSetFocus(::CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));)
#define ON_WM_KILLFOCUS() \
  FRAMEWORK_ON(WM_KILLFOCUS, self->OnKillFocus(::CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));)
#define ON_WM_QUERYDRAGICON() \
  FRAMEWORK_ON(WM_QUERYDRAGICON, *result = reinterpret_cast<LRESULT>(self->OnQueryDragIcon());)
#define ON_WM_SYSCOMMAND() \
  FRAMEWORK_ON(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam);)
#define ON_WM_NCHITTEST() FRAMEWORK_ON(WM_NCHITTEST, *result = self->OnNcHitTest(CPoint(lParam));)
#define ON_WM_SETCURSOR()                                                                  \
  FRAMEWORK_ON(WM_SETCURSOR, *result = self->OnSetCursor(                                  \
                                 ::CWnd::FromHandle(reinterpret_cast<HWND>(wParam)),       \
                                 LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_KEYDOWN()                                                                    \
  FRAMEWORK_ON(WM_KEYDOWN, self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_CHAR()                                                                       \
  FRAMEWORK_ON(WM_CHAR, self->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));)
#define ON_WM_DRAWITEM()                                                                   \
  FRAMEWORK_ON(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(wParam),                    \
                                             reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));  \
               *result = TRUE;)
#define ON_WM_MEASUREITEM()                                                                \
  FRAMEWORK_ON(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(wParam),              \
                                                   reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); \
               *result = TRUE;)
// Every WM_CTLCOLOR... message; the last argument is CTLCOLOR_MSGBOX ... CTLCOLOR_STATIC.
#define ON_WM_CTLCOLOR()                                                                   \
  FRAMEWORK_MESSAGE_ENTRY(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0, 0,                   \
                          CDC framework_dc(reinterpret_cast<HDC>(wParam));                 \
                          *result = reinterpret_cast<LRESULT>(self->OnCtlColor(            \
                              &framework_dc, ::CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), \
                              message - WM_CTLCOLORMSGBOX));                               \
                          return true;)

// Reflected messages, in the child control's own map.
// HBRUSH CtlColor(CDC*, UINT nCtlColor); a null brush lets the parent decide.
#define ON_WM_CTLCOLOR_REFLECT()                                                           \
  FRAMEWORK_MESSAGE_ENTRY(::framework::kReflectedMessageBase + WM_CTLCOLORMSGBOX,          \
                          ::framework::kReflectedMessageBase + WM_CTLCOLORSTATIC, 0, 0, 0, \
                          CDC framework_dc(reinterpret_cast<HDC>(wParam));                 \
                          HBRUSH framework_brush = self->CtlColor(                         \
                              &framework_dc,                                               \
                              message - ::framework::kReflectedMessageBase - WM_CTLCOLORMSGBOX); \
                          *result = reinterpret_cast<LRESULT>(framework_brush);            \
                          return framework_brush != nullptr;)
// void DrawItem(LPDRAWITEMSTRUCT) in the control's map.
#define ON_WM_DRAWITEM_REFLECT()                                                           \
  FRAMEWORK_ON(::framework::kReflectedMessageBase + WM_DRAWITEM,                           \
               self->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); *result = TRUE;)
