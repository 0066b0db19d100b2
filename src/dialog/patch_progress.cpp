#include "dialog/patch_progress.h"

#include <algorithm>
#include <utility>

#include "config/web_address.h"
#include "diagnostics/launcher_log.h"
#include "dialog/picture_bar.h"
#include "dialog/start_button_focus.h"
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
  // The order must match NoticeUrlIndex, because the entries are picked by those indices.
  return {NoticePage(L"banner.aspx"), NoticePage(L"news.aspx"), NoticePage(L"banner.aspx?from=266666")};
}

int TotalPercentFromStates(int current, int total) {
  // A zero total counts as complete, which also keeps the division below defined.
  if (total == 0) return 100;
  // Rounded to a 32-bit float through a store to memory, which an x87
  // build would otherwise skip, keeping the quotient at 80 bits.
  const volatile float quotient = static_cast<float>(current) / static_cast<float>(total);
  // Kept within 0..100 before the conversion, which a state far beyond
  // the total would otherwise overflow.
  const double percent = std::clamp(quotient * 100.0, 0.0, 100.0);
  // The cast drops the fraction: 1 of 3 gives about 33.33 and so 33, while 15 of 10 was already
  // cut from 150 to 100.
  return static_cast<int>(percent);
}

PatchProgress::PatchProgress(LauncherView& view, const PatchBridge& bridge, LauncherConfig& config,
                             LauncherFiles files)
    : view_(view), bridge_(bridge), files_(std::move(files)), config_(config), notice_urls_(DefaultNoticeUrls()) {}

void PatchProgress::AttachBar(std::size_t bar) { bars_attached_[bar] = true; }

void PatchProgress::OpenNoticePages() {
  view_.NavigatePage(LauncherControl::kNewsPage, notice_urls_[kNewsNoticeUrl]);
  view_.NavigatePage(LauncherControl::kBannerPage,
                      notice_urls_[marker_present_ ? kMarkerBannerNoticeUrl : kBannerNoticeUrl]);
}

void PatchProgress::OnTimer(int timer_id) {
  if (timer_id == kPollTimerId) {
    for (std::size_t bar = 0; bar < kProgressBarCount; ++bar) {
      if (const std::optional<int> percent = ReadBarPercent(kProgressBars[bar].source)) SetBarPercent(bar, *percent);
    }
    if (bridge_.GetPatchStateMessage && bridge_.SetPatchStateMessage) ShowStateMessage();
    if (bridge_.GetValue && !config_ready_) CheckConfigReady();
  }
  if (bridge_.GetPatchIsDone) SetStartEnabled(bridge_.GetPatchIsDone() != 0, false);
}

void PatchProgress::ShowStateMessage() {
  // Zeroed first, so a bridge call that writes nothing yields an empty line.
  char buffer[kStateMessageBufferBytes] = {};
  bridge_.GetPatchStateMessage(buffer, static_cast<int>(sizeof buffer));
  // The bridge may fill the whole buffer without a terminator.
  buffer[sizeof buffer - 1] = '\0';
  view_.SetControlText(LauncherControl::kPatchStateLine, platform::AnsiToWide(buffer));
}

void PatchProgress::CheckConfigReady() {
  if (bridge_.GetValue("0") != "1") return;
  // Set before the reload, so later ticks skip this check even if the server list could not be
  // loaded.
  config_ready_ = true;
  view_.SetButtonImage(LauncherControl::kStartButton, IDR_GIF_START_READY, kColourKeyBlue);
  LogEntry(kLogInformation, L"Config Ready..");
  ReloadLauncherConfig();
}

std::optional<int> PatchProgress::ReadBarPercent(BarSource source) const {
  switch (source) {
    case BarSource::kCurrentPatchPercentage:
      if (!bridge_.GetCurrentPatchPercentage) return std::nullopt;
      return bridge_.GetCurrentPatchPercentage();
    case BarSource::kTotalFromPatchStates:
      if (!bridge_.GetTotalPatchState || !bridge_.GetCurrentPatchState) return std::nullopt;
      {
        const int total = bridge_.GetTotalPatchState();
        const int current = bridge_.GetCurrentPatchState();
        return TotalPercentFromStates(current, total);
      }
  }
  return std::nullopt;
}

void PatchProgress::SetBarPercent(std::size_t bar, int percent) {
  percent = std::clamp(percent, 0, 100);
  const ProgressBarRow& row = kProgressBars[bar];
  if (bars_attached_[bar]) {
    view_.CutProgressBar(row.picture, PictureBarFraction(percent));
  } else if (row.text_needs_bar) {
    return;
  }
  view_.SetControlText(row.percent, PercentText(percent));
}

void PatchProgress::SetStartEnabled(bool enabled, bool force) {
  if (!force && enabled == start_enabled_) return;
  if (enabled) {
    view_.EnableStartButton(true);
    view_.SetStartButtonDisabledLook(false);
    if (view_.HasControl(LauncherControl::kGameVersion)) {
      std::wstring version;
      if (ReadGameVersion(version, files_.game_version)) view_.SetControlText(LauncherControl::kGameVersion, version);
    }
  } else {
    DisableStartButton(view_);
    view_.SetStartButtonDisabledLook(true);
  }
  start_enabled_ = enabled;
}

void PatchProgress::ReloadLauncherConfig() {
  // Loaded into a separate object, so a failed load leaves the configuration in use untouched.
  LauncherConfig fresh;
  if (!LoadLauncherConfig(fresh, files_.server_list)) return;
  fresh.loaded = true;
  config_ = fresh;
  if (marker_present_) {
    FollowNoticeUrl(kMarkerBannerNoticeUrl, config_.NoticeURL3, LauncherControl::kBannerPage);
  } else {
    FollowNoticeUrl(kBannerNoticeUrl, config_.NoticeURL, LauncherControl::kBannerPage);
  }
  FollowNoticeUrl(kNewsNoticeUrl, config_.NoticeURL2, LauncherControl::kNewsPage);
}

void PatchProgress::FollowNoticeUrl(std::size_t index, const std::wstring& configured, LauncherControl page) {
  // Another program can write the server list: what is not https (or http on
  // this computer) leaves the page at its built-in address.
  const bool accepted = IsNoticePageAddress(configured);
  if (!accepted) LogEntryFormat(kLogError, L"Notice address refused: %s", configured.c_str());
  const std::wstring address = accepted ? configured : DefaultNoticeUrls()[index];
  if (notice_urls_[index] == address) return;
  notice_urls_[index] = address;
  view_.NavigatePage(page, address);
}
