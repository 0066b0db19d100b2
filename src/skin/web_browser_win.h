// CWeb: a window that is the system's WebBrowser ActiveX control, hosted by
// the framework's control container. The launcher dialog's template declares
// its two notice pages as such controls and binds them to CWeb members with
// DDX_Control; every page is loaded through NavigateTo, and each completed
// navigation hides the page's scroll bars (HideScrollBars).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "framework/com_ptr_win.h"
#include "framework/wnd_win.h"

// {8856F961-340A-11D0-A96B-00C04FD705A2}
extern const CLSID kWebBrowserClassId;

class CWeb : public CWnd {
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
  // from its NavigateComplete2 handler of this control.
  void HideScrollBars();
};

// Loads `address` into the control and records the request in the launcher
// log ("Web Navigate: %s"). Nothing is logged when the control refused it.
bool NavigateTo(CWeb& web, const wchar_t* address);

// The scroll-bar handling on a document: when it is an HTML document whose
// body is a body element, that body's scroll attribute becomes "no". False
// when any step is unavailable; the document is left as it was then.
bool HideBodyScrollBars(IDispatch* document);
