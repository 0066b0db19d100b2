// The launcher dialog: the window the player works with. It lies on the skin
// window, owns the controls and forwards every message to the portable
// behaviour objects (patch_progress.h, start_command.h, window_commands.h),
// for which it is the LauncherView.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "dialog/dialog_appearance_win.h"
#include "base/owners_win.h"
#include "dialog/launcher_view.h"
#include "dialog/patch_progress.h"
#include "dialog/picture_bar_win.h"
#include "dialog/start_command.h"
#include "dialog/window_commands.h"
#include "dialog/fixed_dpi_layout_win.h"
#include "dialog/defer_while_input_waits.h"
#include "dialog/updater_start_win.h"
#include "dialog/worker_threads_win.h"
#include "framework/controls_win.h"
#include "framework/dialog_template_win.h"
#include "framework/dialog_win.h"
#include "framework/event_sink_map_win.h"
#include "framework/gdi_win.h"
#include "picture_ex/picture_ex_win.h"
#include "skin/image_button_win.h"
#include "skin/transparent_static_win.h"
#include "skin/web_browser_win.h"

class LauncherProperties;

class CVeRadOvazezevDlg : public CDialog, private LauncherView {
 public:
  // `resource` is template 102 with its initialisation data, read once at
  // start-up; it outlives the dialog. `properties` is the application's
  // record (may be null); `config` the application's record of the server
  // list, which the poll fills and the start command reads; `services` the
  // start command's outside world (login, the game client's start,
  // terminate), which the application builds.
  CVeRadOvazezevDlg(const framework::DialogResource& resource, LauncherProperties* properties,
                    LauncherConfig& config, StartServices services);
  ~CVeRadOvazezevDlg() override;

  // Creates the window, a modeless pop-up owned by the skin window that hosts
  // it (the dialog's initialisation runs inside), then remembers the skin.
  BOOL CreateModeless(CWnd* skin) override;

  BOOL PreTranslateMessage(MSG* msg) override;

  // The skin window that hosts this dialog; closing the dialog closes it.
  CWnd* m_pSkinWnd = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnClose();
  void OnBnClickedOk();
  void OnLanguageChanged();
  void OnCloseButton();
  void OnTimer(UINT_PTR id);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnHomeLink();
  void OnForumLink();
  void OnFacebookLink();
  void OnTwitterLink();
  void OnYouTubeLink();
  void OnRegisterLink();
  void OnPasswordLink();
  void OnDestroy();
  void OnShowWindow(BOOL show, UINT status);
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
  void OnRememberClicked();
  // The reply of the login's or the launch's worker.
  LRESULT OnWorkerReply(WPARAM wParam, LPARAM lParam);
  // The end of the session: a login in flight is abandoned; once the
  // session does end, the launcher ends with it.
  LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
  // Entries that only pass the message on.
  void OnSize(UINT type, int width, int height);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnSetFocus(CWnd* oldWindow);

  // The two notice pages' events: DocumentComplete of each, and for both
  // the navigation filter (BeforeNavigate2) and new windows (NewWindow2,
  // NewWindow3: https to the default browser, through OpenLink).
  void OnDocumentCompleteBanner(IDispatch* browser, VARIANT* address);
  void OnDocumentCompleteNews(IDispatch* browser, VARIANT* address);
  void OnBeforeNavigate(DISPPARAMS* params);
  void OnNewWindow(DISPPARAMS* params);

  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  // LauncherView.
  void SetControlText(LauncherControl control, const std::wstring& text) override;
  std::wstring ControlText(LauncherControl control) const override;
  std::size_t ControlTextLength(LauncherControl control) const override;
  platform::SecretWideText SecretControlText(LauncherControl control) const override;
  bool HasControl(LauncherControl control) const override;
  std::wstring LoadText(LauncherText text) const override;
  void EnableStartButton(bool enabled) override;
  bool StartButtonHasFocus() const override;
  void MoveFocusTo(LauncherControl control) override;
  void SetStartButtonDisabledLook(bool disabled_look) override;
  void SetButtonImage(LauncherControl button, int picture_id, std::uint32_t colour_key) override;
  std::optional<int> LanguageSelection() const override;
  bool IsRememberTicked() const override;
  void SetRememberTicked(bool ticked) override;
  void CutProgressBar(LauncherControl bar, float fraction) override;
  void NavigatePage(LauncherControl page, const std::wstring& address) override;
  void OpenLink(const std::wstring& address) override;
  void CloseSkinWindow() override;
  void ReleaseLabelFont() override;
  void StopPollTimer() override;
  void DefaultClose() override;
  void DefaultDestroy() override;
  void EndDialog(int result) override;

  CZuButton* ImageButton(LauncherControl button);
  // The services with this window's workers: the login and the game
  // client's start run on m_workers, their replies posted to this window.
  StartServices WithWorkers(StartServices services);

  const framework::DialogResource& m_resource;
  LauncherProperties* m_pProperties;

  std::array<CPictureBar, kProgressBarCount> m_bars;  // the rows of kProgressBars
  CWeb m_webBanner;
  CWeb m_webNews;
  CZuButton m_btnStart;
  CZuButton m_btnClose;
  CEdit m_editPassword;
  CEdit m_editId;
  CStatic m_staticPasswordLabel;
  CStatic m_staticIdLabel;
  CComboBox m_comboLanguage;
  CZuStatic m_staticPatchMessage;
  CZuStatic m_staticCurrentPercent;
  CZuStatic m_staticTotalPercent;
  CZuStatic m_staticStatus;
  CStatic m_staticBitmap;
  CZuStatic m_staticVersion;
  CZuStatic m_staticVersionLabel;
  CZuStatic m_staticRegister;
  CStatic m_staticHome;
  CZuButton m_btnHome;
  CZuButton m_btnForum;
  CZuButton m_btnRegister;
  CZuButton m_btnFacebook;
  CZuButton m_btnTwitter;
  CZuButton m_btnYouTube;
  CZuStatic m_staticForum;
  CZuStatic m_staticForgotPassword;
  CZuButton m_btnRemember;  // a check box: no picture, the system draws it
  CZuStatic m_staticRemember;

  CFixedDpiLayout m_layout;
  CFont m_fontLabel;
  CFont m_fontStatus;
  CFont m_fontLink;
  CBrush m_brushKey;

  // Started after the first paint; its handles are held until the launcher
  // ends.
  CUpdaterStart m_updater;
  // The notice pages open after the first paint, once the player's first
  // input has been taken.
  DeferWhileInputWaits m_noticePagesStart;

  // Whether the dialog has been on screen: its first show paints it whole
  // (PutOnScreenWhole), in this system's order.
  bool m_bOnScreenOnce = false;
  const FirstShowOrder m_firstShowOrder = FirstShowOrderOfThisSystem();

  PatchProgress m_progress;
  // Before the start command, so that it goes after it: the command
  // abandons its login first, then the workers are waited for.
  CWorkerThreads m_workers;
  StartCommand m_startCommand;
  WindowCommands m_windowCommands;
};
