#include "framework/fatal_exception_win.h"

#include <excpt.h>

#include <atomic>

namespace {

// The policy's flag that lets the system stop exceptions at kernel callbacks
// (not in every SDK's headers).
constexpr DWORD kProcessCallbackFilterEnabled = 0x1;
// EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND: the frame is being unwound,
// not asked about the exception.
constexpr DWORD kUnwindFlags = 0x2 | 0x4;

std::atomic<framework::FatalExceptionHandler> g_handler{nullptr};

}  // namespace

// Called by the system for the frame of CallHandingFatalExceptions. The
// exception came through everything below unhandled: a fatal one goes to the
// process's handler here, before the system's own frame further out can
// swallow it.
extern "C" EXCEPTION_DISPOSITION __cdecl FrameworkFatalExceptionFrameHandler(EXCEPTION_RECORD* record, void*,
                                                                              CONTEXT* context, void*) {
  if ((record->ExceptionFlags & kUnwindFlags) != 0) return ExceptionContinueSearch;
  if (!framework::IsFatalExceptionCode(record->ExceptionCode)) return ExceptionContinueSearch;
  const framework::FatalExceptionHandler handler = g_handler.load();
  if (handler == nullptr) return ExceptionContinueSearch;
  EXCEPTION_POINTERS pointers{record, context};
  if (handler(&pointers) == EXCEPTION_CONTINUE_EXECUTION) return ExceptionContinueExecution;
  return ExceptionContinueSearch;
}

#if defined(__x86_64__)
// On x86-64 a frame's handler is named in the function's unwind data, which
// GCC writes only for its own C++ frames: this one function is written out
// here with its handler. It calls body(context) with the stack aligned and
// its shadow space.
extern "C" void FrameworkCallInFatalExceptionFrame(void (*body)(void*), void* context);
__asm__(
    ".text\n"
    ".globl FrameworkCallInFatalExceptionFrame\n"
    ".def FrameworkCallInFatalExceptionFrame; .scl 2; .type 32; .endef\n"
    ".seh_proc FrameworkCallInFatalExceptionFrame\n"
    "FrameworkCallInFatalExceptionFrame:\n"
    "  subq $40, %rsp\n"
    "  .seh_stackalloc 40\n"
    "  .seh_endprologue\n"
    "  .seh_handler FrameworkFatalExceptionFrameHandler, @except\n"
    "  movq %rcx, %rax\n"
    "  movq %rdx, %rcx\n"
    "  call *%rax\n"
    "  nop\n"
    "  addq $40, %rsp\n"
    "  ret\n"
    ".seh_endproc\n");
#endif

namespace framework {

void SetFatalExceptionHandler(FatalExceptionHandler handler) { g_handler.store(handler); }
FatalExceptionHandler GetFatalExceptionHandler() { return g_handler.load(); }

bool IsFatalExceptionCode(DWORD code) { return (code & 0xC0000000u) == 0xC0000000u; }

#if defined(__i386__)
// On x86 the thread's frames with handlers are a list whose head is at
// fs:[0]: this frame's record goes on it for the call and comes off after.
// Nothing C++ passes out of the body (it is noexcept), so the record always
// comes off on the way out.
namespace {
struct FrameRecord {
  FrameRecord* next;
  void* handler;
};
}  // namespace

__attribute__((noinline)) void CallHandingFatalExceptions(void (*body)(void* context), void* context) {
  FrameRecord record;
  record.handler = reinterpret_cast<void*>(&FrameworkFatalExceptionFrameHandler);
  __asm__ __volatile__("movl %%fs:0, %0" : "=r"(record.next) : : "memory");
  __asm__ __volatile__("movl %0, %%fs:0" : : "r"(&record) : "memory");
  [body, context]() noexcept { body(context); }();
  __asm__ __volatile__("movl %0, %%fs:0" : : "r"(record.next) : "memory");
}
#elif defined(__x86_64__)
void CallHandingFatalExceptions(void (*body)(void* context), void* context) {
  FrameworkCallInFatalExceptionFrame(body, context);
}
#else
#error "a frame with a handler is written for x86 and x86-64 only"
#endif

CallbackExceptionCalls SystemCallbackExceptionCalls() {
  CallbackExceptionCalls calls{};
  calls.set_user_object_information = ::SetUserObjectInformationW;
  if (HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
    calls.get_exception_policy = reinterpret_cast<BOOL(WINAPI*)(DWORD*)>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "GetProcessUserModeExceptionPolicy")));
    calls.set_exception_policy = reinterpret_cast<BOOL(WINAPI*)(DWORD)>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "SetProcessUserModeExceptionPolicy")));
  }
  return calls;
}

CallbackExceptionSettings LetCallbackExceptionsThrough(const CallbackExceptionCalls& calls) {
  CallbackExceptionSettings settings;
  BOOL suppress = FALSE;
  settings.timer_suppression_off =
      calls.set_user_object_information != nullptr &&
      calls.set_user_object_information(::GetCurrentProcess(), UOI_TIMERPROC_EXCEPTION_SUPPRESSION, &suppress,
                                        sizeof suppress) != FALSE;
  settings.exception_policy_found = calls.get_exception_policy != nullptr && calls.set_exception_policy != nullptr;
  if (settings.exception_policy_found) {
    DWORD flags = 0;
    settings.callback_filter_off = calls.get_exception_policy(&flags) != FALSE &&
                                   calls.set_exception_policy(flags & ~kProcessCallbackFilterEnabled) != FALSE;
  }
  return settings;
}

}  // namespace framework
