// The launcher dialog's other commands: the seven links, the "remember me"
// box and the ways the launcher ends. Every way ends in CloseSkinWindow,
// whose WM_CLOSE ends the skin window's modal run and with it the launcher.
//
// The dialog's message map forwards:
//   commands 1045 to 1050 and 1054    OnLink(control)
//   a notice page's NewWindow3        OnNewWindow(address)
//   command 1025                      OnRememberClicked()
//   command 1007                      OnCloseButton()
//   WM_CLOSE                          OnClose()
//   WM_DESTROY                        OnDestroy()
#pragma once

#include <string>

#include "config/launcher_properties.h"
#include "dialog/launcher_view.h"

// The address a link control opens; empty for a control that is no link.
// The web site's pages are under https://<settings::kWebHost>/; the social
// pages are their settings as given.
std::wstring LinkAddress(LauncherControl control);

class WindowCommands {
 public:
  // `properties` is the application's record and may be null; it and `view`
  // must outlive the object.
  WindowCommands(LauncherView& view, LauncherProperties* properties);

  // Opens the link's address in the default browser; false, and nothing
  // opened, for a control that is no link.
  bool OnLink(LauncherControl control);

  // A notice page asked for a new window (target=_blank, window.open): the
  // launcher opens none itself. An https address goes to the default
  // browser, as a link does; anything else is refused and logged. True when
  // it was opened.
  bool OnNewWindow(const std::wstring& address);

  // The box already shows its new state: with a loaded properties record,
  // `remember` follows it and the properties are saved at once (the stored
  // ID is left alone); otherwise nothing is remembered.
  void OnRememberClicked();

  // Close button: CloseSkinWindow, then end the dialog with 0.
  void OnCloseButton();
  // WM_CLOSE: the label font, the poll timer, CloseSkinWindow, the default
  // processing, then "WebLauncherDlg::OnClose" to the debug output.
  void OnClose();
  // WM_DESTROY: the default processing, then CloseSkinWindow.
  void OnDestroy();

 private:
  LauncherView& view_;
  LauncherProperties* properties_;
};
