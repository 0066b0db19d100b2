#include "framework/exception_boundary_win.h"

#include <windows.h>

namespace framework {

void ReportStoppedException(const wchar_t* where, long message, const char* what) noexcept {
  wchar_t text[160];
  if (message >= 0) {
    wsprintfW(text, L"framework: exception stopped in %s (message 0x%04X)", where, static_cast<unsigned>(message));
  } else {
    wsprintfW(text, L"framework: exception stopped in %s", where);
  }
  ::OutputDebugStringW(text);
  if (what != nullptr) {
    // what() is narrow text of no known code page: passed on as it is.
    ::OutputDebugStringW(L": ");
    ::OutputDebugStringA(what);
  }
  ::OutputDebugStringW(L"\n");
}

}  // namespace framework
