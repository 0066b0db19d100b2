// Text conversions at the launcher's boundaries. The user interface, paths and
// log entries are wide text; the login exchange, the game launch and the
// properties file carry narrow text in the thread's ANSI code page; the XML
// reader works in UTF-8. Natively the ANSI code page is taken to be UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);
// As WideToAnsi, but only when every character has a form of its own in the
// code page: false, and `narrow` empty, when one would become a look-alike
// or the default character ('?'), which the other end would take for a
// different text.
bool WideToAnsiExactly(std::wstring_view wide, std::string& narrow);

// The longest prefix of `utf8` that is at most `max_bytes` long and does not
// end inside a multi-byte sequence.
std::string_view TruncateUtf8(std::string_view utf8, size_t max_bytes);

}  // namespace platform
