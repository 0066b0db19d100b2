// Formatting with the conventions of the Windows wvsprintfW: %s and %c take
// wide text, %hs and %hc narrow, %d %i %u %x %X %ld %lu %lx and %% as usual,
// with flags '-', '0', '#', a width and a precision; at most 1,023 characters
// of output (the Windows routine's 1,024-character buffer less its
// terminator). Unknown conversions are copied as they stand and take no
// argument.
#pragma once

#include <cstdarg>
#include <string>

namespace crash_reporter {

constexpr size_t kMaxFormattedLength = 1023;

std::wstring FormatWide(const wchar_t* format, va_list args);

}  // namespace crash_reporter
