// Formatting with the conventions of the Windows wvsprintfW: %s and %c take
// wide text, %hs and %hc narrow, %d %i %u %x %X %ld %lu %lx and %% as usual,
// with flags '-', '0', '#', a width and a precision; at most 1,024 characters
// of output, like the Windows routine. Unknown conversions are copied as they
// stand.
#pragma once

#include <cstdarg>
#include <string>

namespace crash_reporter {

constexpr size_t kMaxFormattedLength = 1024;

std::wstring FormatWide(const wchar_t* format, va_list args);

}  // namespace crash_reporter
