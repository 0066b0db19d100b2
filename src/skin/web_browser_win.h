// CWeb: a window that is the system's WebBrowser ActiveX control, hosted by
// the framework's control container. The launcher dialog's template declares
// its two notice pages as such controls and binds them to CWeb members with
// DDX_Control and makes each the host a notice page expects
// (PrepareNoticeHost); every page is loaded through NavigateTo, each
// completed document hides the page's scroll bars (HideScrollBars), and the
// dialog hands the controls' BeforeNavigate2, NewWindow2 and NewWindow3 to
// the functions below.
#pragma once

#include <windows.h>
#include <mshtmhst.h>
#include <oaidl.h>

#include <string>

#include "framework/com_ptr_win.h"
#include "framework/control_wnd_win.h"

// {8856F961-340A-11D0-A96B-00C04FD705A2}
extern const CLSID kWebBrowserClassId;

// The events of the WebBrowser control (DWebBrowserEvents2) that the launcher
// handles.
inline constexpr DISPID kDispidBeforeNavigate2 = 250;
inline constexpr DISPID kDispidNewWindow2 = 251;
inline constexpr DISPID kDispidDocumentComplete = 259;
inline constexpr DISPID kDispidNewWindow3 = 273;

// A notice page's host: no 3-D border, no scroll bars, a dialog's look
// rather than a browser's (no focus rectangle, the dialog's font).
inline constexpr DWORD kNoticeHostFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_DIALOG;

class CWeb : public CControlWnd {
 public:
  CWeb() = default;
  ~CWeb() override;

  // Creates the WebBrowser control in place of a plain window, with no
  // persisted state. The class name is not used. The launcher's own controls
  // come from its dialog template instead.
  BOOL Create(const wchar_t* className, const wchar_t* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id) override;

  // The control's current top document (its Document property); null when
  // there is none or the control cannot be reached.
  framework::ComPtr<IDispatch> GetDocumentDispatch();
  // Asks the control to load `address`, with no flags, target frame, post data
  // or headers. The page loads afterwards; the result says whether the
  // control took the request.
  HRESULT Navigate(const wchar_t* address);
  // Sets the scroll attribute of the current page's body to "no"; nothing
  // happens when the page has no HTML body yet. The launcher dialog calls it
  // from its DocumentComplete handler of this control, when the body exists.
  void HideScrollBars();

  // Makes the control the host a notice page expects, before its first
  // navigation: kNoticeHostFlags and no context menu (the site's
  // IDocHostUIHandler), and Silent, so that a script error or any other
  // dialog of the control's own never shows over the launcher. False when
  // the control is missing or refused Silent.
  bool PrepareNoticeHost();
};

// BeforeNavigate2, given its arguments as the control sends them: a
// navigation of the page or any of its frames to an address a notice page
// may not go to (MayPageNavigateTo: file:, javascript:, UNC paths, http off
// this computer, ...) gets its Cancel set, and is logged as refused. An
// address that cannot be read is refused too. True when it was cancelled.
bool CancelRefusedNavigation(DISPPARAMS* beforeNavigate2);

// NewWindow2 and NewWindow3, given their arguments: the launcher opens no
// browser window of its own, so Cancel is set. Returns NewWindow3's address
// (its last argument), which the caller may hand to the default browser;
// empty for NewWindow2, which names none.
std::wstring CancelNewWindow(DISPPARAMS* newWindow);

// Loads `address` into the control and records the request in the launcher
// log ("Web Navigate: %s"). Nothing is logged when the control refused it.
bool NavigateTo(CWeb& web, const wchar_t* address);

// The scroll-bar handling on a document: when it is an HTML document whose
// body is a body element, that body's scroll attribute becomes "no". False
// when any step is unavailable; the document is left as it was then.
bool HideBodyScrollBars(IDispatch* document);
