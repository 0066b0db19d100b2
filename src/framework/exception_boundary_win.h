// Where no C++ exception may pass (a window procedure, a COM method, the
// message loop), the framework runs the code through CallStoppingExceptions:
// an exception that escapes it is stopped there and written to the debug
// output, with where it was stopped and, for a std::exception, its what().
#pragma once

#include <exception>

namespace framework {

// Writes "framework: exception stopped in <where> [(message 0x....)][: <what>]"
// to the debug output; `message` is left out when negative, `what` when null.
void ReportStoppedException(const wchar_t* where, long message, const char* what) noexcept;

// Runs `body`; false when an exception escaped it (and was reported).
// `message`: the window message being handled, if any.
template <typename Body>
bool CallStoppingExceptions(const wchar_t* where, Body&& body, long message = -1) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& failure) {
    ReportStoppedException(where, message, failure.what());
  } catch (...) {
    ReportStoppedException(where, message, nullptr);
  }
  return false;
}

}  // namespace framework
