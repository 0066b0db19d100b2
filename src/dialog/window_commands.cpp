#include "dialog/window_commands.h"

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
    : m_view(view), m_pProperties(properties) {}

bool WindowCommands::OnLink(LauncherControl control) {
  const std::wstring address = LinkAddress(control);
  if (address.empty()) return false;
  m_view.OpenLink(address);
  return true;
}

void WindowCommands::OnRememberClicked() {
  const bool ticked = m_view.IsRememberTicked();
  if (!m_pProperties || !m_pProperties->loaded) return;
  m_pProperties->remember = ticked;
  SaveLauncherProperties(*m_pProperties);
}

void WindowCommands::OnCloseButton() {
  m_view.CloseSkinWindow();
  m_view.EndDialog(0);
}

void WindowCommands::OnClose() {
  m_view.ReleaseLabelFont();
  m_view.StopPollTimer();
  m_view.CloseSkinWindow();
  m_view.DefaultClose();
  platform::WriteDebugOutput(L"WebLauncherDlg::OnClose");
}

void WindowCommands::OnDestroy() {
  m_view.DefaultDestroy();
  m_view.CloseSkinWindow();
}
