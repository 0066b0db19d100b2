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
//   step 12, per bar        after LoadGifResource and Play succeeded:
//                           AttachCurrentBar(width of the control's window
//                           rectangle), then SetCurrentPercent(0); likewise
//                           AttachTotalBar / SetTotalPercent(0)
//   step 13                 OpenNoticePages()
//   step 15                 SetTimer(kPollTimerId, kPollPeriodMs)
//   WM_TIMER                OnTimer(id), then the default processing
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "config/launcher_config.h"
#include "dialog/launcher_view.h"
#include "dialog/picture_bar.h"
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
  std::filesystem::path serverList = kServerListFile;
  std::filesystem::path gameVersion = kGameVersionFile;
};

class PatchProgress {
 public:
  // `view` and `bridge` must outlive the object; every bridge entry is
  // tested before each call, so a missing one skips only its own step.
  PatchProgress(LauncherView& view, const PatchBridge& bridge, LauncherFiles files = {});

  void SetMarkerPresent(bool present) { m_bMarkerPresent = present; }
  void AttachCurrentBar(int fullWidth);
  void AttachTotalBar(int fullWidth);

  // Navigates the news page, then the banner page (the marker's address
  // when the marker file was present).
  void OpenNoticePages();

  // Everything the dialog's WM_TIMER does before the default processing.
  void OnTimer(int timerId);

  // Clamp to 0..100, cut the bar, show "42%". The CURRENT text changes only
  // while the CURRENT bar exists; the TOTAL text changes either way.
  void SetCurrentPercent(int percent);
  void SetTotalPercent(int percent);

  // Makes the start button available or not; without `force` nothing
  // happens unless the availability changes. Each time it becomes
  // available the game version is read again into control 1042.
  void SetStartEnabled(bool enabled, bool force);

  // Takes the server list over and navigates the notice pages whose
  // address changed. A file that cannot be loaded changes nothing.
  void ReloadLauncherConfig();

  bool IsStartEnabled() const { return m_bStartEnabled; }
  bool IsConfigReady() const { return m_bConfigReady; }
  // The configuration taken over; `loaded` stays false until then.
  const LauncherConfig& Config() const { return m_config; }
  const NoticeUrls& CurrentNoticeUrls() const { return m_noticeUrls; }
  const PictureBar* CurrentBar() const { return m_pCurrentBar.get(); }
  const PictureBar* TotalBar() const { return m_pTotalBar.get(); }

 private:
  void ShowStateMessage();
  void CheckConfigReady();
  void ShowBarPercent(PictureBar* bar, int percent);
  // Replaces the address at `index` and navigates `page` there when it differs.
  void FollowNoticeUrl(std::size_t index, const std::wstring& address, LauncherControl page);

  LauncherView& m_view;
  const PatchBridge& m_bridge;
  LauncherFiles m_files;

  std::unique_ptr<PictureBar> m_pCurrentBar;
  std::unique_ptr<PictureBar> m_pTotalBar;
  bool m_bStartEnabled = false;
  bool m_bConfigReady = false;
  LauncherConfig m_config;
  bool m_bMarkerPresent = false;
  NoticeUrls m_noticeUrls;
};
