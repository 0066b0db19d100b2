/*
 * Turns link controls into web addresses and passes the dialog's commands on to the view.
 * LinkAddress makes the choice and an empty result stands for "no link", so OnLink needs no list
 * of its own. The closing handlers can follow one another on one window, so CloseSkinWindow may be
 * called more than once.
 */
#include "dialog/window_commands.h"

#include "config/web_address.h"
#include "diagnostics/launcher_log.h"
#include "platform/debug_output.h"
#include "settings.h"

namespace {

std::wstring WebSitePage(const wchar_t* path) { return std::wstring(L"https://") + settings::kWebHost + L"/" + path; }

}  // namespace

std::wstring LinkAddress(LauncherControl control) {
  switch (control) {
    case LauncherControl::kHomeButton: return WebSitePage(L"");
    case LauncherControl::kForumButton: return WebSitePage(L"forum");
    case LauncherControl::kRegisterButton: return WebSitePage(L"register");
    case LauncherControl::kForgotPasswordLink: return WebSitePage(L"launcher/password");
    case LauncherControl::kFacebookButton: return settings::kFacebookUrl;
    case LauncherControl::kTwitterButton: return settings::kTwitterUrl;
    case LauncherControl::kYouTubeButton: return settings::kYouTubeUrl;
    default: return {};
  }
}

WindowCommands::WindowCommands(LauncherView& view, LauncherProperties* properties)
    : view_(view), properties_(properties) {}

bool WindowCommands::OnLink(LauncherControl control) {
  const std::wstring address = LinkAddress(control);
  if (address.empty()) return false;
  view_.OpenLink(address);
  return true;
}

bool WindowCommands::OnNewWindow(const std::wstring& address) {
  // This address comes from page content, not from settings, so its scheme is checked before it
  // reaches the browser.
  if (!IsHttpsAddress(address)) {
    LogEntryFormat(kLogError, L"New window refused: %s", address.c_str());
    return false;
  }
  view_.OpenLink(address);
  return true;
}

void WindowCommands::OnRememberClicked() {
  const bool ticked = view_.IsRememberTicked();
  // Without a loaded record nothing is changed or saved.
  if (!properties_ || !properties_->loaded) return;
  properties_->remember = ticked;
  SaveLauncherProperties(*properties_);
}

void WindowCommands::OnCloseButton() {
  view_.CloseSkinWindow();
  view_.EndDialog(0);
}

void WindowCommands::OnClose() {
  view_.ReleaseLabelFont();
  view_.StopPollTimer();
  view_.CloseSkinWindow();
  view_.DefaultClose();
  platform::WriteDebugOutput(L"WebLauncherDlg::OnClose");
}

void WindowCommands::OnDestroy() {
  view_.DefaultDestroy();
  view_.CloseSkinWindow();
}
