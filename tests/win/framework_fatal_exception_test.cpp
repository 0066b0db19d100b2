// Structured exceptions of window procedures and timer callbacks: the
// framework's own frame hands a fatal one to the program's handler, and the
// start-up asks the system not to swallow them.
#include <gtest/gtest.h>

#include <vector>

#include "framework/fatal_exception_win.h"
#include "framework/framework_win.h"

namespace {

// A software exception of error severity, raised continuable: a handler
// that answers EXCEPTION_CONTINUE_EXECUTION lets the raising code go on, so
// the test survives what would end a program.
constexpr DWORD kFatalTestCode = 0xE0001234;

std::vector<DWORD> g_handed;

LONG WINAPI RecordAndContinue(EXCEPTION_POINTERS* pointers) {
  g_handed.push_back(pointers->ExceptionRecord->ExceptionCode);
  return EXCEPTION_CONTINUE_EXECUTION;
}

class FatalExceptionHandlerScope {
 public:
  explicit FatalExceptionHandlerScope(framework::FatalExceptionHandler handler)
      : previous_(framework::GetFatalExceptionHandler()) {
    g_handed.clear();
    framework::SetFatalExceptionHandler(handler);
  }
  ~FatalExceptionHandlerScope() { framework::SetFatalExceptionHandler(previous_); }

 private:
  framework::FatalExceptionHandler previous_;
};

TEST(FatalException, ErrorSeverityIsFatalWarningsAndInformationAreNot) {
  EXPECT_TRUE(framework::IsFatalExceptionCode(EXCEPTION_ACCESS_VIOLATION));
  EXPECT_TRUE(framework::IsFatalExceptionCode(EXCEPTION_STACK_OVERFLOW));
  EXPECT_TRUE(framework::IsFatalExceptionCode(0xE06D7363));  // a C++ exception of another runtime
  EXPECT_FALSE(framework::IsFatalExceptionCode(EXCEPTION_BREAKPOINT));
  EXPECT_FALSE(framework::IsFatalExceptionCode(0x40010006));  // the debug output's own
  EXPECT_FALSE(framework::IsFatalExceptionCode(0x406D1388));  // a debugger's thread name
}

TEST(FatalException, TheFrameHandsTheExceptionToTheHandlerAndRunsTheBodyOnce) {
  FatalExceptionHandlerScope scope(RecordAndContinue);
  int runs = 0;
  framework::CallHandingFatalExceptions([&] {
    ++runs;
    ::RaiseException(kFatalTestCode, 0, 0, nullptr);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(g_handed, std::vector<DWORD>{kFatalTestCode});
}

// A framework window that raises the exception when it is moved.
class RaisingWhenMoved : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_WINDOWPOSCHANGED && m_raise) {
      m_raise = false;
      ::RaiseException(kFatalTestCode, 0, 0, nullptr);
      m_afterRaise = true;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  bool m_raise = false;
  bool m_afterRaise = false;
};

// WM_WINDOWPOSCHANGED comes to the window procedure straight from
// SetWindowPos, on Windows through a kernel callback whose frame may stop the
// exception: the framework's window procedure hands it over first.
TEST(FatalException, TheWindowProcedureHandsAnExceptionOfWindowPosChanged) {
  FatalExceptionHandlerScope scope(RecordAndContinue);
  RaisingWhenMoved window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"raising", WS_POPUP, RECT{0, 0, 40, 40}, nullptr, 0));
  window.m_raise = true;
  ::SetWindowPos(window.GetSafeHwnd(), nullptr, 5, 5, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(g_handed, std::vector<DWORD>{kFatalTestCode});
  EXPECT_TRUE(window.m_afterRaise);
  window.DestroyWindow();
}

// What the system is asked at start-up, recorded through stand-ins of its
// calls. Only Windows shows the effect (its timer callbacks' handler and its
// kernel-callback filter); Wine has neither, nor the policy functions.
struct RecordedCalls {
  HANDLE object = nullptr;
  int index = -1;
  BOOL value = TRUE;
  DWORD length = 0;
  DWORD policy_set = 0xFFFFFFFF;
  int policy_set_calls = 0;
};
RecordedCalls g_calls;

BOOL WINAPI RecordUserObjectInformation(HANDLE object, int index, void* value, DWORD length) {
  g_calls.object = object;
  g_calls.index = index;
  g_calls.value = *static_cast<BOOL*>(value);
  g_calls.length = length;
  return TRUE;
}
BOOL WINAPI PolicyWithTheCallbackFilterAndMore(DWORD* flags) {
  *flags = 0x1 | 0x8;
  return TRUE;
}
BOOL WINAPI RecordPolicy(DWORD flags) {
  g_calls.policy_set = flags;
  ++g_calls.policy_set_calls;
  return TRUE;
}

TEST(CallbackExceptionsMechanismOnly, StartUpTurnsTimerSuppressionOffAndClearsOnlyTheCallbackFilter) {
  g_calls = {};
  const framework::CallbackExceptionSettings settings = framework::LetCallbackExceptionsThrough(
      {RecordUserObjectInformation, PolicyWithTheCallbackFilterAndMore, RecordPolicy});
  EXPECT_EQ(g_calls.object, ::GetCurrentProcess());
  EXPECT_EQ(g_calls.index, UOI_TIMERPROC_EXCEPTION_SUPPRESSION);
  EXPECT_EQ(g_calls.value, FALSE);
  EXPECT_EQ(g_calls.length, sizeof(BOOL));
  EXPECT_EQ(g_calls.policy_set, 0x8u) << "PROCESS_CALLBACK_FILTER_ENABLED cleared, the rest kept";
  EXPECT_TRUE(settings.timer_suppression_off);
  EXPECT_TRUE(settings.exception_policy_found);
  EXPECT_TRUE(settings.callback_filter_off);
}

TEST(CallbackExceptionsMechanismOnly, WithoutThePolicyFunctionsOnlyTheTimerSettingIsMade) {
  g_calls = {};
  const framework::CallbackExceptionSettings settings =
      framework::LetCallbackExceptionsThrough({RecordUserObjectInformation, nullptr, nullptr});
  EXPECT_EQ(g_calls.index, UOI_TIMERPROC_EXCEPTION_SUPPRESSION);
  EXPECT_EQ(g_calls.policy_set_calls, 0);
  EXPECT_FALSE(settings.exception_policy_found);
  EXPECT_FALSE(settings.callback_filter_off);
}

}  // namespace
