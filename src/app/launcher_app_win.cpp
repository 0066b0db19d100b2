#include "app/launcher_app_win.h"

#include <commctrl.h>
#include <errno.h>
#include <sys/stat.h>
#include <wchar.h>

#include <new>

#include "app/firewall_win.h"
#include "app/launcher_folder.h"
#include "diagnostics/launcher_log.h"
#include "services/patch_bridge.h"
#include "skin/layered_dialog_win.h"

namespace {
CVeRadOvazezevApp* g_launcher_app = nullptr;

// Creates "..\System" only when it does not exist at all; any other failure
// to query it leaves it alone.
void EnsureSettingsFolder() {
  struct _stat64 info;
  if (_wstat64(L"..\\System", &info) != 0 && errno == ENOENT) {
    _wmkdir(L"..\\System");
  }
}
}  // namespace

LauncherProperties* LauncherAppProperties() {
  return g_launcher_app ? g_launcher_app->m_pProperties.get() : nullptr;
}

CVeRadOvazezevApp::CVeRadOvazezevApp() : m_pProperties(new (std::nothrow) LauncherProperties()) {
  g_launcher_app = this;
}

CVeRadOvazezevApp::~CVeRadOvazezevApp() {
  // The properties are saved where they change, never here.
  g_launcher_app = nullptr;
}

BOOL CVeRadOvazezevApp::InitInstance() {
  m_hInstanceMutex = CreateMutexA(nullptr, TRUE, "Marrowkick.Mutex");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    MessageBoxW(nullptr, L"already running", L"Warning", MB_OK);
    return FALSE;
  }

  BindPatchBridge();
  if (!SetLauncherFolder()) {
    // Without its folder the launcher would look for its files, the updater
    // and the game client somewhere else; the log is not open yet, so the
    // entry reaches the debug output.
    LogEntry(kLogError, kLauncherFolderUnavailableText);
    MessageBoxW(nullptr, kLauncherFolderUnavailableText, L"Error", MB_OK | MB_ICONERROR);
    return FALSE;
  }
  RegisterFirewallExceptions();

  CCommandLineInfo command_line;
  ParseCommandLine(command_line);  // the launcher has no options

  EnsureSettingsFolder();
  if (m_pProperties) LoadLauncherProperties("..\\System", *m_pProperties);

  AfxEnableControlContainer();

  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = 8;
  controls.dwICC = ICC_WIN95_CLASSES;
  InitCommonControlsEx(&controls);

  CWinAppEx::InitInstance();
  SetRegistryKey(L"MarrowkickLauncher");

  CZuLayeredDlg skin;
  m_pMainWnd = &skin;
  skin.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int CVeRadOvazezevApp::ExitInstance() { return CWinAppEx::ExitInstance(); }
