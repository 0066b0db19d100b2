/*
 * Hands debug text to OutputDebugStringW.
 */
#include <windows.h>

#include <string>

#include "platform/debug_output.h"

namespace platform {

void SystemDebugOutput(std::wstring_view text) {
  // A view need not end in a zero, which the call below relies on.
  std::wstring terminated(text);
  OutputDebugStringW(terminated.c_str());
}

}  // namespace platform
