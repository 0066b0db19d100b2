#include "platform/text_encoding.h"

#include <windows.h>

#include <climits>
#include <utility>

#include "platform/exact_ansi_win.h"

namespace platform {
namespace {

std::wstring ToWide(UINT code_page, std::string_view text) {
  // The system call rejects a length of 0, so empty text returns before it.
  if (text.empty()) return {};
  int length = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A failed measurement therefore looks to the caller just like empty input.
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string ToNarrow(UINT code_page, std::wstring_view text) {
  if (text.empty()) return {};
  int length = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }
std::string WideToUtf8(std::wstring_view wide) { return ToNarrow(CP_UTF8, wide); }
std::wstring AnsiToWide(std::string_view ansi) { return ToWide(CP_ACP, ansi); }
std::string WideToAnsi(std::wstring_view wide) { return ToNarrow(CP_ACP, wide); }

bool WideToAnsiExactly(std::wstring_view wide, std::string& narrow) {
  narrow.clear();
  if (wide.empty()) return true;
  if (wide.size() > static_cast<size_t>(INT_MAX)) return false;
  const int wide_length = static_cast<int>(wide.size());
  const int length = ExactAnsiConversion(wide.data(), wide_length, nullptr, 0);
  if (length < 0) return false;
  std::string converted(static_cast<size_t>(length), '\0');
  if (ExactAnsiConversion(wide.data(), wide_length, converted.data(), length) != length) return false;
  narrow = std::move(converted);
  return true;
}

}  // namespace platform
