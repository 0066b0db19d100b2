#include "dialog/patch_progress.h"

#include <algorithm>
#include <utility>

#include "diagnostics/launcher_log.h"
#include "platform/text_encoding.h"
#include "resources/resource.h"
#include "settings.h"

namespace {

std::wstring NoticePage(const wchar_t* page) {
  return std::wstring(L"https://") + settings::kNoticeHost + L"/" + page;
}

std::wstring PercentText(int percent) { return std::to_wstring(percent) + L"%"; }

}  // namespace

NoticeUrls DefaultNoticeUrls() {
  return {NoticePage(L"banner.aspx"), NoticePage(L"news.aspx"), NoticePage(L"banner.aspx?from=266666")};
}

int TotalPercentFromStates(int current, int total) {
  if (total == 0) return 100;
  // Rounded to a 32-bit float through a store to memory, which an x87
  // build would otherwise skip, keeping the quotient at 80 bits.
  const volatile float quotient = static_cast<float>(current) / static_cast<float>(total);
  // Kept within 0..100 before the conversion, which a state far beyond
  // the total would otherwise overflow.
  const double percent = std::clamp(quotient * 100.0, 0.0, 100.0);
  return static_cast<int>(percent);
}

PatchProgress::PatchProgress(LauncherView& view, const PatchBridge& bridge, LauncherFiles files)
    : m_view(view), m_bridge(bridge), m_files(std::move(files)), m_noticeUrls(DefaultNoticeUrls()) {}

void PatchProgress::AttachCurrentBar(int fullWidth) {
  m_pCurrentBar = std::make_unique<PictureBar>(LauncherControl::kCurrentBar, fullWidth);
}

void PatchProgress::AttachTotalBar(int fullWidth) {
  m_pTotalBar = std::make_unique<PictureBar>(LauncherControl::kTotalBar, fullWidth);
}

void PatchProgress::OpenNoticePages() {
  m_view.NavigatePage(LauncherControl::kNewsPage, m_noticeUrls[kNewsNoticeUrl]);
  m_view.NavigatePage(LauncherControl::kBannerPage,
                      m_noticeUrls[m_bMarkerPresent ? kMarkerBannerNoticeUrl : kBannerNoticeUrl]);
}

void PatchProgress::OnTimer(int timerId) {
  if (timerId == kPollTimerId) {
    if (m_bridge.GetCurrentPatchPercentage) SetCurrentPercent(m_bridge.GetCurrentPatchPercentage());
    if (m_bridge.GetTotalPatchState && m_bridge.GetCurrentPatchState) {
      const int total = m_bridge.GetTotalPatchState();
      const int current = m_bridge.GetCurrentPatchState();
      SetTotalPercent(TotalPercentFromStates(current, total));
    }
    if (m_bridge.GetPatchStateMessage && m_bridge.SetPatchStateMessage) ShowStateMessage();
    if (m_bridge.GetValue && !m_bConfigReady) CheckConfigReady();
  }
  if (m_bridge.GetPatchIsDone) SetStartEnabled(m_bridge.GetPatchIsDone() != 0, false);
}

void PatchProgress::ShowStateMessage() {
  char buffer[kStateMessageBufferBytes] = {};
  m_bridge.GetPatchStateMessage(buffer, static_cast<int>(sizeof buffer));
  // The bridge may fill the whole buffer without a terminator.
  buffer[sizeof buffer - 1] = '\0';
  m_view.SetControlText(LauncherControl::kPatchStateLine, platform::AnsiToWide(buffer));
}

void PatchProgress::CheckConfigReady() {
  if (m_bridge.GetValue("0") != "1") return;
  m_bConfigReady = true;
  m_view.SetButtonImage(LauncherControl::kStartButton, IDR_GIF_START_READY, kColourKeyBlue);
  LogEntry(kLogInformation, L"Config Ready..");
  ReloadLauncherConfig();
}

void PatchProgress::SetCurrentPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (!m_pCurrentBar) return;
  ShowBarPercent(m_pCurrentBar.get(), percent);
  m_view.SetControlText(LauncherControl::kCurrentPercent, PercentText(percent));
}

void PatchProgress::SetTotalPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (m_pTotalBar) ShowBarPercent(m_pTotalBar.get(), percent);
  m_view.SetControlText(LauncherControl::kTotalPercent, PercentText(percent));
}

void PatchProgress::ShowBarPercent(PictureBar* bar, int percent) {
  SetPictureBarPercent(*bar, percent);
  m_view.ResizeProgressBar(bar->control, PictureBarWidth(*bar));
}

void PatchProgress::SetStartEnabled(bool enabled, bool force) {
  if (!force && enabled == m_bStartEnabled) return;
  m_view.EnableStartButton(enabled);
  if (enabled) {
    m_view.SetStartButtonDisabledLook(false);
    if (m_view.HasControl(LauncherControl::kGameVersion)) {
      std::wstring version;
      if (ReadGameVersion(version, m_files.gameVersion)) m_view.SetControlText(LauncherControl::kGameVersion, version);
    }
  } else {
    m_view.SetStartButtonDisabledLook(true);
  }
  m_bStartEnabled = enabled;
}

void PatchProgress::ReloadLauncherConfig() {
  LauncherConfig fresh;
  if (!LoadLauncherConfig(fresh, m_files.serverList)) return;
  fresh.loaded = true;
  m_config = fresh;
  if (m_bMarkerPresent) {
    FollowNoticeUrl(kMarkerBannerNoticeUrl, m_config.NoticeURL3, LauncherControl::kBannerPage);
  } else {
    FollowNoticeUrl(kBannerNoticeUrl, m_config.NoticeURL, LauncherControl::kBannerPage);
  }
  FollowNoticeUrl(kNewsNoticeUrl, m_config.NoticeURL2, LauncherControl::kNewsPage);
}

void PatchProgress::FollowNoticeUrl(std::size_t index, const std::wstring& address, LauncherControl page) {
  if (m_noticeUrls[index] == address) return;
  m_noticeUrls[index] = address;
  m_view.NavigatePage(page, address);
}
