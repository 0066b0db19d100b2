/*
 * Keeps track of the current application object, runs its message loop and starts and ends OLE for
 * the control container. FrameworkWinMain drives the sequence, and the virtual methods of CWinApp
 * are where a program steps in. The application pointer, the resource module and the OLE flags are
 * plain globals without a lock.
 */
#include "framework/app_win.h"

#include <ole2.h>
#include <shellapi.h>
#include <stdlib.h>

#include "base/owners_win.h"
#include "framework/exception_boundary_win.h"
#include "framework/message_pump_win.h"
#include "framework/wnd_win.h"

namespace {

CWinApp* g_app = nullptr;
HINSTANCE g_resourceModule = nullptr;

// OLE on the thread that enabled the control container, ended only when its
// start succeeded.
bool g_containerEnabled = false;
bool g_oleStarted = false;

}  // namespace

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL isFlag, BOOL) {
  if (!isFlag && m_strFileName.empty()) m_strFileName = param;
}

// Remembers the object it displaces, and the destructor puts that one back. With A made first and
// then B, B is current until it is destroyed, then A again; nested objects must therefore end in
// reverse order.
CWinApp::CWinApp(const wchar_t* appName) : m_pszAppName(appName), m_previous(g_app) {
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = m_previous;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_exitCode; }

int CWinApp::Run() {
  for (;;) {
    MSG msg;
    // PM_NOREMOVE only looks, so GetMessageW still receives the message. The temporary map is
    // cleared when the queue is empty, just before the loop would block.
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) CWnd::DeleteTempMap();
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW has three outcomes despite its BOOL type: -1 is an error and must not be treated
    // as a message.
    if (got == -1) return m_exitCode = -1;
    if (got == 0) return m_exitCode = static_cast<int>(msg.wParam);
    // Starts as FALSE, so a call stopped by an exception before the assignment still leaves the
    // message to be dispatched.
    BOOL swallowed = FALSE;
    framework::CallStoppingExceptions(L"PreTranslateMessage", [&] { swallowed = PreTranslateMessage(&msg); });
    if (!swallowed) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return framework::WalkPreTranslateTree(msg); }

void CWinApp::SetRegistryKey(const wchar_t* key) { m_registryKey = key ? key : L""; }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  // A wide-entry program has the arguments the runtime split at its start;
  // only without them is the command line split here (shell32, which a
  // program may load late).
  int count = __argc;
  wchar_t** arguments = __wargv;
  UniqueLocalMemory<LPWSTR*> split;
  if (arguments == nullptr) {
    split.Reset(::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!split) return;
    arguments = split.Get();
  }
  // Argument 0 is the program itself. "-x" arrives as "x" with isFlag set, and a lone "-" as an
  // empty flag.
  for (int i = 1; i < count; ++i) {
    const wchar_t* argument = arguments[i];
    const BOOL isFlag = argument[0] == L'-' || argument[0] == L'/';
    info.ParseParam(isFlag ? argument + 1 : argument, isFlag, i == count - 1);
  }
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
  if (g_app != nullptr && g_app->m_hInstance != nullptr) return g_app->m_hInstance;
  return ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
  return g_resourceModule != nullptr ? g_resourceModule : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE module) { g_resourceModule = module; }

BOOL AfxEnableControlContainer() {
  // Later calls skip OleInitialize, so the single OleUninitialize in AfxShutdownControlContainer
  // balances it. OLE is per thread, so both must run on the same one.
  if (!g_oleStarted) {
    const HRESULT started = ::OleInitialize(nullptr);
    // S_FALSE: already started on this thread; that start still needs its end.
    g_oleStarted = SUCCEEDED(started);
    if (!g_oleStarted) return FALSE;
  }
  g_containerEnabled = true;
  return TRUE;
}

bool AfxControlContainerEnabled() { return g_containerEnabled; }

void AfxShutdownControlContainer() {
  g_containerEnabled = false;
  if (g_oleStarted) {
    ::OleUninitialize();
    g_oleStarted = false;
  }
}

int FrameworkWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  app->m_hInstance = instance;
  app->m_lpCmdLine = commandLine;
  app->m_nCmdShow = showCommand;
  int result = 0;
  if (!app->InitInstance()) {
    result = app->ExitInstance();
  } else {
    // The return value can be dropped because Run also leaves it in m_exitCode, which the base
    // ExitInstance returns.
    app->Run();
    result = app->ExitInstance();
  }
  // Cleanup comes after ExitInstance on both paths, so an override can still use OLE.
  CWnd::DeleteTempMap();
  AfxShutdownControlContainer();
  return result;
}
