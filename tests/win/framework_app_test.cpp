// The application object and the entry routine: which overridables run, in
// which order, and what the entry routine returns.
#include <gtest/gtest.h>

#include <ole2.h>

#include <string>
#include <vector>

#include "base/owners_win.h"
#include "framework/framework_win.h"

namespace {

// Runs the framework's entry routine on an application object that records its calls, and checks
// their order and the returned code. InitInstance posts a marker message to its own thread; if the
// marker is still queued after the entry routine returns, no loop ran, and if it is gone, the loop
// took it. The tests share one thread and its queue, so a run must not leave the marker or a quit
// request behind for the next one. The remaining tests check the current application pointer, the
// registry key name, OLE start-up and command line parsing.
constexpr UINT kLeftInQueue = WM_APP + 40;

class RecordingApp : public CWinAppEx {
 public:
  RecordingApp(BOOL initResult, int quitCode) : m_initResult(initResult), m_quitCode(quitCode) {}

  BOOL InitInstance() override {
    m_calls.push_back("init");
    m_appDuringInit = AfxGetApp();
    m_instanceDuringInit = AfxGetInstanceHandle();
    // A thread message: the loop, when one runs, takes it out of the queue.
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists
    ::PostThreadMessageW(::GetCurrentThreadId(), kLeftInQueue, 0, 0);
    // Quit is requested only when a loop will follow. With a FALSE result nothing would take the
    // request, and it would end the next loop on this thread. The system hands out WM_QUIT after
    // the posted messages, so the marker leaves the queue first.
    if (m_initResult) ::PostQuitMessage(m_quitCode);
    return m_initResult;
  }
  int ExitInstance() override {
    m_calls.push_back("exit");
    // The added 1000 shows that the entry routine returns this override's value: a loop exit code
    // of 7 comes back as 1007.
    return CWinAppEx::ExitInstance() + 1000;
  }

  std::vector<std::string> m_calls;
  CWinApp* m_appDuringInit = nullptr;
  HINSTANCE m_instanceDuringInit = nullptr;

 private:
  BOOL m_initResult;
  int m_quitCode;
};

// Takes the test message out of the queue; true when it was there.
bool TakeLeftMessage() {
  MSG msg;
  // Both ends of the filter are the marker, so other queued messages stay where they are.
  return ::PeekMessageW(&msg, nullptr, kLeftInQueue, kLeftInQueue, PM_REMOVE) != FALSE;
}

TEST(FrameworkApp, InitInstanceFalseRunsNoLoopAndReturnsExitInstance) {
  RecordingApp app(FALSE, 0);
  HINSTANCE instance = ::GetModuleHandleW(nullptr);

  const int result = FrameworkWinMain(instance, nullptr, const_cast<LPWSTR>(L""), SW_SHOW);

  EXPECT_EQ(1000, result) << "no loop ran: the base exit code is 0";
  const std::vector<std::string> expected = {"init", "exit"};
  EXPECT_EQ(expected, app.m_calls);
  EXPECT_TRUE(TakeLeftMessage()) << "a message loop ran";
  EXPECT_EQ(&app, app.m_appDuringInit);
  EXPECT_EQ(instance, app.m_instanceDuringInit);
}

TEST(FrameworkApp, InitInstanceTrueRunsTheLoopUntilQuit) {
  RecordingApp app(TRUE, 7);

  const int result =
      FrameworkWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOW);

  EXPECT_EQ(1007, result) << "the loop's exit code reaches ExitInstance";
  const std::vector<std::string> expected = {"init", "exit"};
  EXPECT_EQ(expected, app.m_calls);
  EXPECT_FALSE(TakeLeftMessage()) << "the loop took the queued message";
}

TEST(FrameworkApp, TheLastConstructedAppIsCurrentUntilDestroyed) {
  RecordingApp outer(FALSE, 0);
  {
    RecordingApp inner(FALSE, 0);
    EXPECT_EQ(&inner, AfxGetApp());
  }
  // The destruction of inner has to bring back the earlier object, not null.
  EXPECT_EQ(&outer, AfxGetApp());
}

TEST(FrameworkApp, SetRegistryKeyWritesNothing) {
  RecordingApp app(FALSE, 0);
  const wchar_t* key = L"FrameworkTestRegistryKey";

  app.SetRegistryKey(key);

  EXPECT_STREQ(key, app.GetRegistryKey());
  UniqueRegistryKey opened;
  const LONG status = ::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\FrameworkTestRegistryKey", 0,
                                      KEY_READ, opened.Receive());
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, status);
}

TEST(FrameworkApp, ControlContainerStartsOleOnThisThread) {
  ASSERT_TRUE(AfxEnableControlContainer());
  EXPECT_TRUE(AfxControlContainerEnabled());
  {
    // OLE is running: a new single-threaded start only counts up.
    const ComApartment again(COINIT_APARTMENTTHREADED);
    // S_FALSE means the thread already had such an apartment; S_OK would mean that nothing had
    // started it.
    EXPECT_EQ(S_FALSE, again.Result());
  }

  AfxShutdownControlContainer();
  EXPECT_FALSE(AfxControlContainerEnabled());
}

TEST(FrameworkApp, CommandLineInfoKeepsTheFirstPlainParameter) {
  struct Case {
    std::vector<std::pair<const wchar_t*, BOOL>> params;
    const wchar_t* fileName;
  };
  const Case cases[] = {
      {{}, L""},
      {{{L"game.dat", FALSE}}, L"game.dat"},
      {{{L"x", TRUE}, {L"first", FALSE}, {L"second", FALSE}}, L"first"},
  };
  for (const Case& c : cases) {
    CCommandLineInfo info;
    for (size_t i = 0; i < c.params.size(); ++i) {
      // The last argument is true for the final parameter. In the third case x is a flag and is
      // passed over, first becomes the file name, and second does not replace it.
      info.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
    }
    EXPECT_EQ(c.fileName, info.m_strFileName);
  }
}

}  // namespace
