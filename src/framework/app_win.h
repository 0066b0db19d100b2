// The application object and the entry routine.
//
// A program defines exactly one application object, a static object of a
// class derived from CWinAppEx (or CWinApp); its constructor registers it, so
// AfxGetApp() finds it. The program's wWinMain returns
// FrameworkWinMain(instance, previous, commandLine, show), which:
//   1. stores the instance, command line and show command in the object;
//   2. calls InitInstance();
//   3. when it returns FALSE: calls ExitInstance() and returns its result
//      (no message loop runs);
//      when it returns TRUE: runs the message loop (Run) until WM_QUIT, then
//      calls ExitInstance() and returns its result;
//   4. ends OLE if AfxEnableControlContainer() started it.
// ExitInstance()'s base result is the WM_QUIT exit code of the loop, 0 when no
// loop ran.
#pragma once

#include <windows.h>

#include <string>

class CWnd;

// The command-line record filled by ParseCommandLine. The base keeps the
// first plain parameter as a file name and ignores flags.
class CCommandLineInfo {
 public:
  virtual ~CCommandLineInfo() = default;
  // One argument; isFlag when it began with '-' or '/' (then without it).
  virtual void ParseParam(const wchar_t* param, BOOL isFlag, BOOL isLast);

  std::wstring m_strFileName;
};

class CWinApp {
 public:
  explicit CWinApp(const wchar_t* appName = nullptr);
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  virtual BOOL InitInstance();
  virtual int ExitInstance();
  // The message loop; returns the WM_QUIT exit code.
  virtual int Run();
  // Called for every message of the loop; the base walks the window's
  // PreTranslateMessage tree (framework::WalkPreTranslateTree).
  virtual BOOL PreTranslateMessage(MSG* msg);

  // Remembers the name only; the framework writes nothing to the registry.
  void SetRegistryKey(const wchar_t* key);
  const wchar_t* GetRegistryKey() const { return m_registryKey.c_str(); }
  // Splits the process's command line into arguments and hands each to the
  // record.
  void ParseCommandLine(CCommandLineInfo& info);

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPWSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  const wchar_t* m_pszAppName = nullptr;

 protected:
  int m_exitCode = 0;  // of the message loop, for ExitInstance

 private:
  std::wstring m_registryKey;
  CWinApp* m_previous;
};

// The extended application class; the launcher derives from it.
class CWinAppEx : public CWinApp {
 public:
  explicit CWinAppEx(const wchar_t* appName = nullptr) : CWinApp(appName) {}
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The module searched for templates and other resources: the one set, else
// the application's instance, else the executable's.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// Lets dialogs host ActiveX controls. Starts OLE on the calling thread (once);
// FrameworkWinMain ends it. FALSE when OLE could not be started.
BOOL AfxEnableControlContainer();
bool AfxControlContainerEnabled();
// Ends what AfxEnableControlContainer started (FrameworkWinMain calls it;
// tests that enable the container call it themselves).
void AfxShutdownControlContainer();

int FrameworkWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine,
                     int showCommand);
