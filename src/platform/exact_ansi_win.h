// The conversion to the ANSI code page that refuses what the code page cannot
// hold, shared by the plain and the secret conversions.
#pragma once

#include <windows.h>

namespace platform {

// WideCharToMultiByte into `out` (`out_length` bytes; 0 asks for the
// length): the bytes it takes, or -1 when a character has no form of its own
// in the code page. Without WC_NO_BEST_FIT_CHARS a character the code page
// lacks becomes a look-alike ("ł" an "l") or '?', silently. A UTF-8 code
// page holds every character and takes neither the flag nor the check: only
// a lone surrogate is refused there.
inline int ExactAnsiConversion(const wchar_t* wide, int wide_length, char* out, int out_length) {
  const bool utf8 = ::GetACP() == CP_UTF8;
  BOOL used_default = FALSE;
  const int length = ::WideCharToMultiByte(CP_ACP, utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, wide,
                                           wide_length, out, out_length, nullptr, utf8 ? nullptr : &used_default);
  if (length <= 0 || used_default) return -1;
  return length;
}

}  // namespace platform
