// Structured exceptions (an access violation, a stack overflow) that escape
// the framework's window procedure or a timer callback. Windows calls both
// from frames of its own that may swallow them: every TIMERPROC runs inside
// a handler that takes all exceptions, and on 64-bit Windows a 32-bit
// program's exception may stop where a kernel callback (WM_WINDOWPOSCHANGED,
// WM_SIZE, WM_ACTIVATE, a paint forced with RDW_UPDATENOW) came from user
// mode. Either the program runs on in a broken state or it vanishes without
// a word. So these callbacks run inside a frame of the framework's that hands
// such an exception to the program's handler (its crash reporter) before the
// system's frame is reached; and the program asks the system not to swallow
// them at all.
#pragma once

#include <windows.h>

#include <type_traits>

namespace framework {

// Takes a fatal structured exception; the crash reporter's ends the process.
// Should it return EXCEPTION_CONTINUE_EXECUTION, a continuable exception
// resumes where it was raised; any other answer lets it go on its way as it
// would have.
using FatalExceptionHandler = LONG(WINAPI*)(EXCEPTION_POINTERS* pointers);

// The process's handler; none (the default) leaves every exception to the
// system.
void SetFatalExceptionHandler(FatalExceptionHandler handler);
FatalExceptionHandler GetFatalExceptionHandler();

// Whether an exception of this code, left unhandled by everything it passed,
// ends the program: one of error severity (an access violation, a stack
// overflow, a foreign C++ exception). Warnings and information (a debugger's
// breakpoint, the debug output's own) are not.
bool IsFatalExceptionCode(DWORD code);

// Runs body(context) inside the frame that hands a fatal structured
// exception escaping it to the process's handler.
void CallHandingFatalExceptions(void (*body)(void* context), void* context);

template <typename Body>
void CallHandingFatalExceptions(Body&& body) {
  using Callable = std::remove_reference_t<Body>;
  CallHandingFatalExceptions([](void* context) { (*static_cast<Callable*>(context))(); },
                             const_cast<void*>(static_cast<const void*>(&body)));
}

// What the process asked of the system so that exceptions of callbacks reach
// it: each flag true when the call was made and the system took it.
struct CallbackExceptionSettings {
  // SetUserObjectInformationW(process, UOI_TIMERPROC_EXCEPTION_SUPPRESSION,
  // FALSE): timer callbacks are no longer wrapped in the swallowing handler.
  bool timer_suppression_off = false;
  // kernel32 exports Get/SetProcessUserModeExceptionPolicy (Windows 7 SP1
  // and some later systems; not every one, so looked up at run time).
  bool exception_policy_found = false;
  // The policy was set without PROCESS_CALLBACK_FILTER_ENABLED.
  bool callback_filter_off = false;
};

// The system calls it makes, so a test can record them.
struct CallbackExceptionCalls {
  BOOL(WINAPI* set_user_object_information)(HANDLE object, int index, void* value, DWORD length);
  BOOL(WINAPI* get_exception_policy)(DWORD* flags);  // null: not exported
  BOOL(WINAPI* set_exception_policy)(DWORD flags);   // null: not exported
};

// The system's own: SetUserObjectInformationW, and the two policy functions
// looked up in kernel32.
CallbackExceptionCalls SystemCallbackExceptionCalls();

// Asks, once at start-up, that exceptions of timer and kernel callbacks are
// not swallowed.
CallbackExceptionSettings LetCallbackExceptionsThrough(const CallbackExceptionCalls& calls);
inline CallbackExceptionSettings LetCallbackExceptionsThrough() {
  return LetCallbackExceptionsThrough(SystemCallbackExceptionCalls());
}

}  // namespace framework
