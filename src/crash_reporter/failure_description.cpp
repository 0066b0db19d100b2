/*
 * Turns a failure into one line of text. A structured exception is described from its code,
 * address, module and parameters, a terminate from the C++ exception in flight. The two public
 * functions are independent and share no state.
 */
#include "crash_reporter/failure_description.h"

#include <cwchar>
#include <exception>
#include <typeinfo>

#include "platform/text_encoding.h"

namespace crash_reporter {
namespace {

// A code not listed becomes plain "Exception"; the caller adds the number, so it can still be
// identified.
const wchar_t* ExceptionName(std::uint32_t code) {
  switch (code) {
    case 0xC0000005: return L"Access violation";
    case 0xC00000FD: return L"Stack overflow";
    case 0xC0000094: return L"Integer division by zero";
    case 0xC0000095: return L"Integer overflow";
    case 0xC000008C: return L"Array bounds exceeded";
    case 0xC000008E: return L"Floating-point division by zero";
    case 0xC0000090: return L"Invalid floating-point operation";
    case 0xC000001D: return L"Illegal instruction";
    case 0xC0000096: return L"Privileged instruction";
    case 0xC0000006: return L"In-page error";
    case 0xC0000025: return L"Noncontinuable exception";
    case 0xC0000409: return L"Stack buffer overrun";
    case 0xC0000374: return L"Heap corruption";
    case 0x80000002: return L"Datatype misalignment";
    case 0x80000003: return L"Breakpoint";
    case 0xE06D7363: return L"Unhandled C++ exception";
    default: return L"Exception";
  }
}

std::wstring Hex(std::uintptr_t value) {
  wchar_t text[24];
  // The cast makes the argument match %llX at either pointer size; the longest result, "0x" and 16
  // digits, fits with its terminator.
  std::swprintf(text, sizeof text / sizeof text[0], sizeof(std::uintptr_t) > 4 ? L"0x%016llX" : L"0x%08llX",
                static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::wstring DescribeStructuredException(std::uint32_t code, std::uintptr_t address, const std::wstring& module,
                                         const std::vector<std::uintptr_t>& information) {
  wchar_t code_text[16];
  std::swprintf(code_text, sizeof code_text / sizeof code_text[0], L"0x%08X", static_cast<unsigned>(code));
  std::wstring text = std::wstring(ExceptionName(code)) + L" (" + code_text + L")";
  // Both codes carry the access kind first and the address second: in a 32-bit build, {1, 0x10}
  // adds " writing address 0x00000010". With fewer parameters the phrase is left out.
  if ((code == 0xC0000005 || code == 0xC0000006) && information.size() >= 2) {
    const wchar_t* access = information[0] == 1 ? L"writing" : information[0] == 8 ? L"executing" : L"reading";
    text += std::wstring(L" ") + access + L" address " + Hex(information[1]);
  }
  text += L" at " + Hex(address);
  if (!module.empty()) text += L" in " + module;
  return text;
}

std::wstring DescribeTerminate() {
  std::exception_ptr in_flight = std::current_exception();
  // Rethrowing a null exception_ptr is undefined, so this return must come first.
  if (!in_flight) return L"The program called the terminate routine";
  try {
    // An exception_ptr cannot be inspected directly; rethrowing lets the handlers below see the
    // type.
    std::rethrow_exception(in_flight);
  } catch (const std::exception& e) {
    // typeid on the reference gives the thrown type, not std::exception.
    return L"Uncaught exception " + platform::AnsiToWide(typeid(e).name()) + L": " + platform::AnsiToWide(e.what());
  } catch (...) {
    return L"Uncaught exception of an unknown type";
  }
}

}  // namespace crash_reporter
