#include "app/launcher_app_win.h"

#include <commctrl.h>
#include <errno.h>
#include <sys/stat.h>
#include <wchar.h>

#include <exception>
#include <new>

#include "app/firewall_win.h"
#include "app/launcher_folder.h"
#include "base/owners_win.h"
#include "diagnostics/launcher_log.h"
#include "dialog/launcher_dialog_win.h"
#include "framework/dialog_template_win.h"
#include "framework/fatal_exception_win.h"
#include "resources/resource.h"
#include "services/game_launch.h"
#include "services/login_client.h"
#include "services/patch_bridge.h"
#include "skin/layered_dialog_win.h"
#include "skin/skin_picture_win.h"

namespace {

// Nothing on screen waits for the firewall entries: they are made on a
// thread of their own while the skin comes up. When the skin's run ends the
// launcher waits this long at most for that thread, so a stuck firewall
// service never keeps it from ending.
constexpr DWORD kFirewallWaitAtEndMs = 5000;

DWORD WINAPI RegisterFirewallExceptionsThread(void*) {
  RegisterFirewallExceptions();
  return 0;
}

// Creates "..\System" only when it does not exist at all; any other failure
// to query it leaves it alone.
void EnsureSettingsFolder() {
  struct _stat64 info;
  if (_wstat64(L"..\\System", &info) != 0 && errno == ENOENT) {
    _wmkdir(L"..\\System");
  }
}

// What the start command reaches outside the window: the login service
// client, the game client beside the launcher, and the process's end for the
// crash-report test. The dialog adds the workers they run on.
StartServices LauncherStartServices(const std::wstring& launcherFolder) {
  StartServices services;
  services.login = [](const std::string& login_url, const std::string& id, std::string_view password,
                      std::int64_t& otp, const TransferAbort& abort) {
    LoginTransferOptions options;
    options.abort = &abort;
    return RequestLogin(login_url, id, password, otp, options);
  };
  services.launch = [launcherFolder](const std::string& id, const std::string& language, std::int64_t otp) {
    return LaunchGameClient(launcherFolder, id, language, otp);
  };
  services.terminate = [] { std::terminate(); };
  return services;
}
}  // namespace

CVeRadOvazezevApp::CVeRadOvazezevApp() : m_pProperties(new (std::nothrow) LauncherProperties()) {}

// The properties are saved where they change, never here.
CVeRadOvazezevApp::~CVeRadOvazezevApp() = default;

BOOL CVeRadOvazezevApp::InitInstance() {
  // An access violation in a timer callback or a kernel callback ends the
  // launcher through its crash reporter instead of vanishing.
  framework::LetCallbackExceptionsThrough();

  m_hInstanceMutex = CreateMutexA(nullptr, TRUE, "Marrowkick.Mutex");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    MessageBoxW(nullptr, L"already running", L"Warning", MB_OK);
    return FALSE;
  }

  // The skin picture is decoded beside the steps below, which it needs none
  // of; the skin window waits for it only if it is not done by then.
  skin::SkinPictureDecode skinPicture(AfxGetResourceHandle());

  BindPatchBridge();
  if (!SetLauncherFolder()) {
    // Without its folder the launcher would look for its files, the updater
    // and the game client somewhere else; the log is not open yet, so the
    // entry reaches the debug output.
    LogEntry(kLogError, kLauncherFolderUnavailableText);
    MessageBoxW(nullptr, kLauncherFolderUnavailableText, L"Error", MB_OK | MB_ICONERROR);
    return FALSE;
  }

  CCommandLineInfo command_line;
  ParseCommandLine(command_line);  // the launcher has no options

  EnsureSettingsFolder();
  if (m_pProperties) LoadLauncherProperties("..\\System", *m_pProperties);

  CWinAppEx::InitInstance();
  SetRegistryKey(L"MarrowkickLauncher");

  // Template 102 is read once, here: the dialog is created from it and laid
  // out with it. Without it the skin hosts no dialog.
  framework::DialogResource launcherDialog;
  const bool hasLauncherDialog = framework::LoadDialogResource(
      AfxGetResourceHandle(), MAKEINTRESOURCEW(IDD_VERADOVAZEZEV_DIALOG), launcherDialog);

  // What the skin window does not need waits until it is on screen: the skin
  // asks for the launcher dialog only then. The firewall entries are made on
  // a thread of their own (nothing on screen waits for them); OLE, for the
  // dialog's web browser controls, and the common controls are started for
  // the dialog just before it is built.
  UniqueHandle firewall;
  bool firewallStarted = false;
  auto startFirewall = [&firewall, &firewallStarted]() {
    firewallStarted = true;
    firewall.Reset(CreateThread(nullptr, 0, RegisterFirewallExceptionsThread, nullptr, 0, nullptr));
    if (!firewall) RegisterFirewallExceptions();
  };
  bool afterSkinShown = false;
  auto startAfterSkinShown = [&afterSkinShown, &startFirewall]() {
    if (afterSkinShown) return;
    afterSkinShown = true;
    startFirewall();
    AfxEnableControlContainer();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = 8;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
  };
  HostedDialogFactory makeLauncherDialog = [this, &launcherDialog, hasLauncherDialog,
                                            &startAfterSkinShown]() -> std::unique_ptr<CDialog> {
    startAfterSkinShown();
    if (!hasLauncherDialog) return nullptr;
    return std::make_unique<CVeRadOvazezevDlg>(launcherDialog, m_pProperties.get(), m_launcherConfig,
                                               LauncherStartServices(LauncherFolder()));
  };
  CZuLayeredDlg skinWindow(std::move(makeLauncherDialog),
                           [&skinPicture](skin::PngImage& picture) { return skinPicture.Take(picture); });
  m_pMainWnd = &skinWindow;
  skinWindow.DoModal();
  m_pMainWnd = nullptr;
  // A skin that could not show itself asked for no dialog: the firewall
  // entries are still made.
  if (!firewallStarted) startFirewall();
  if (firewall) WaitForSingleObject(firewall.Get(), kFirewallWaitAtEndMs);
  return FALSE;
}

int CVeRadOvazezevApp::ExitInstance() { return CWinAppEx::ExitInstance(); }
