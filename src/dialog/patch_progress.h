// The launcher dialog's poll of the patch bridge and the readiness it yields.
// Every 500 ms the dialog's WM_TIMER hands the timer id to OnTimer, which
// shows the updater's progress and state message and watches two signals:
// the configuration becoming ready (the server list is then taken over
// once, and the notice pages follow it) and patching being done (the start
// button follows it).
//
// The dialog owns one PatchProgress for its whole life:
//   constructor             PatchProgress(view, ThePatchBridge())
//   OnInitDialog step 3     SetMarkerPresent(ProbeMarkerFile())
//   step 10                 SetStartEnabled(IsStartEnabled(), true)
//   step 12, per bar of     after its animation was loaded and plays:
//   kProgressBars           AttachBar(bar), then SetBarPercent(bar, 0)
//   after the first paint   OpenNoticePages() (the notice pages wait for
//                           the player's first keys, DeferWhileInputWaits)
//   step 15                 SetTimer(kPollTimerId, kPollPeriodMs)
//   WM_TIMER                OnTimer(id), then the default processing
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "config/launcher_config.h"
#include "dialog/launcher_view.h"
#include "dialog/progress_bars.h"
#include "resources/resource.h"
#include "services/patch_bridge.h"

inline constexpr int kPollTimerId = IDT_PATCH_POLL;
inline constexpr unsigned kPollPeriodMs = 500;

// The buffer handed to GetPatchStateMessage. Its last byte is made a NUL
// after every call, so the text read from it is at most 499 bytes even when
// the bridge fills all of it.
inline constexpr std::size_t kStateMessageBufferBytes = 500;

// Where the notice pages are before the server list names them.
enum NoticeUrlIndex : std::size_t {
  kBannerNoticeUrl = 0,        // banner page without the marker file
  kNewsNoticeUrl = 1,          // news page
  kMarkerBannerNoticeUrl = 2,  // banner page with the marker file
};
using NoticeUrls = std::array<std::wstring, 3>;

// "banner.aspx", "news.aspx" and "banner.aspx?from=266666" over HTTPS on the
// notice server (settings::kNoticeHost).
NoticeUrls DefaultNoticeUrls();

// The TOTAL percentage from the bridge's two states: 100 when the total is
// 0, else the quotient as a 32-bit float times 100.0, truncated toward zero
// and kept within 0..100 (7 of 10 gives 69, not 70).
int TotalPercentFromStates(int current, int total);

// The files read by the poll, relative to the current directory.
struct LauncherFiles {
  std::filesystem::path server_list = kServerListFile;
  std::filesystem::path game_version = kGameVersionFile;
};

class PatchProgress {
 public:
  // `view`, `bridge` and `config` must outlive the object; every bridge
  // entry is tested before each call, so a missing one skips only its own
  // step. The server list is taken over into `config` (the application's
  // record, which the start command reads).
  PatchProgress(LauncherView& view, const PatchBridge& bridge, LauncherConfig& config, LauncherFiles files = {});

  void SetMarkerPresent(bool present) { marker_present_ = present; }
  // The bar (an index of kProgressBars) plays: from now on it is cut to
  // its percentage.
  void AttachBar(std::size_t bar);

  // Navigates the news page, then the banner page (the marker's address
  // when the marker file was present).
  void OpenNoticePages();

  // Everything the dialog's WM_TIMER does before the default processing.
  void OnTimer(int timer_id);

  // Clamp to 0..100, cut the bar, show "42%" in its text (which for a bar
  // whose text needs it changes only while the bar is attached).
  void SetBarPercent(std::size_t bar, int percent);

  // Makes the start button available or not; without `force` nothing
  // happens unless the availability changes. Each time it becomes
  // available the game version is read again into control 1042.
  void SetStartEnabled(bool enabled, bool force);

  // Takes the server list over and navigates the notice pages whose
  // address changed. A configured address that is not a notice page address
  // (config/web_address.h: https, or http on this computer) stands for the
  // page's built-in one, and is logged as refused. A file that cannot be
  // loaded changes nothing.
  void ReloadLauncherConfig();

  bool IsStartEnabled() const { return start_enabled_; }
  bool IsConfigReady() const { return config_ready_; }
  // The configuration taken over; `loaded` stays false until then.
  const LauncherConfig& Config() const { return config_; }
  const NoticeUrls& CurrentNoticeUrls() const { return notice_urls_; }

 private:
  void ShowStateMessage();
  void CheckConfigReady();
  // The bar's percentage from the bridge; none when an entry it needs is missing.
  std::optional<int> ReadBarPercent(BarSource source) const;
  // Replaces the address at `index` and navigates `page` there when it
  // differs; a refused address is the built-in one.
  void FollowNoticeUrl(std::size_t index, const std::wstring& address, LauncherControl page);

  LauncherView& view_;
  const PatchBridge& bridge_;
  LauncherFiles files_;

  std::array<bool, kProgressBarCount> bars_attached_{};  // the rows whose animation plays
  bool start_enabled_ = false;
  bool config_ready_ = false;
  LauncherConfig& config_;
  bool marker_present_ = false;
  NoticeUrls notice_urls_;
};
