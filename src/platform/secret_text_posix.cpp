#include <string.h>

#include "platform/secret_text.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// As WideToAnsi (UTF-8 here): code points outside Unicode and lone
// surrogates become U+FFFD.
char32_t CodePoint(wchar_t c) {
  char32_t cp = static_cast<char32_t>(c);
  return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp;
}

std::size_t EncodedLength(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

char* Encode(char32_t cp, char* out) {
  const std::size_t length = EncodedLength(cp);
  if (length == 1) {
    *out++ = static_cast<char>(cp);
    return out;
  }
  // Lead-byte marks, indexed by sequence length. The loop below adds the remaining six-bit groups,
  // highest first: U+20AC has length 3 and becomes E2 82 AC.
  static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  *out++ = static_cast<char>(kLead[length] | (cp >> (6 * (length - 1))));
  for (std::size_t k = length - 1; k-- > 0;) *out++ = static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
  return out;
}

}  // namespace

void WipeMemory(void* data, std::size_t size) { explicit_bzero(data, size); }

bool WideToAnsiSecretExactly(std::wstring_view wide, SecretText& narrow) {
  narrow = SecretText(0);
  for (wchar_t c : wide) {
    if (CodePoint(c) == kReplacement && static_cast<char32_t>(c) != kReplacement) return false;
  }
  narrow = WideToAnsiSecret(wide);
  return true;
}

SecretText WideToAnsiSecret(std::wstring_view wide) {
  std::size_t length = 0;
  // Must count exactly what Encode writes below, since Encode checks no bounds.
  for (wchar_t c : wide) length += EncodedLength(CodePoint(c));
  SecretText narrow(length);
  char* out = narrow.data();
  for (wchar_t c : wide) out = Encode(CodePoint(c), out);
  return narrow;
}

}  // namespace platform
