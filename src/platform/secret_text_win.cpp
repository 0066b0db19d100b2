#include <windows.h>

#include <climits>

#include "platform/exact_ansi_win.h"
#include "platform/secret_text.h"

namespace platform {

void WipeMemory(void* data, std::size_t size) { SecureZeroMemory(data, size); }

SecretText WideToAnsiSecret(std::wstring_view wide) {
  // An empty result is, as on the POSIX side, a buffer holding just its
  // terminator, so that data() is never null.
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return SecretText(0);
  const int wide_length = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return SecretText(0);
  SecretText narrow(static_cast<std::size_t>(length));
  const int written =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wide_length, narrow.data(), length, nullptr, nullptr);
  narrow.Shorten(written > 0 ? static_cast<std::size_t>(written) : 0);
  return narrow;
}

bool WideToAnsiSecretExactly(std::wstring_view wide, SecretText& narrow) {
  narrow = SecretText(0);
  if (wide.empty()) return true;
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int wide_length = static_cast<int>(wide.size());
  const int length = ExactAnsiConversion(wide.data(), wide_length, nullptr, 0);
  if (length < 0) return false;
  SecretText converted(static_cast<std::size_t>(length));
  if (ExactAnsiConversion(wide.data(), wide_length, converted.data(), length) != length) return false;
  narrow = std::move(converted);
  return true;
}

}  // namespace platform
