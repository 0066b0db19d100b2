#include "platform/secret_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/text_encoding.h"
#include "services/login_client.h"

namespace {

TEST(SecretText, ConvertsAsWideToAnsiDoes) {
  // The last text is half of a surrogate pair, which has no valid conversion; the secret version
  // must still give the same bytes as WideToAnsi.
  const std::wstring texts[] = {L"", L"Zq7!wRm2#pLx", L"\u00E9t\u00E9", L"\u4E2D\u6587", L"a\U0001F600b",
                                std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x"};
  for (const std::wstring& text : texts) {
    platform::SecretText secret = platform::WideToAnsiSecret(text);
    EXPECT_EQ(std::string(secret.view()), platform::WideToAnsi(text));
    EXPECT_EQ(secret.data()[secret.size()], '\0') << "terminated";
  }
}

// The exact conversions give what WideToAnsi gives when that comes back to
// the same text, and refuse the rest: natively (UTF-8) only what is no
// character, under a single-byte code page also the letters it lacks, be
// they turned into a look-alike ("\u0142" into "l", best fit) or into '?'.
TEST(SecretText, ExactConversionsRefuseWhatTheCodePageCannotHold) {
  const std::wstring texts[] = {L"",
                                L"Zq7!wRm2#pLx",
                                L"?",
                                L"\u00E9t\u00E9",
                                L"\u0142",
                                L"\u043F\u0430\u0440\u043E\u043B\u044C1",
                                L"\u4E2D\u6587",
                                L"a\U0001F600b",
                                std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x"};
  for (const std::wstring& text : texts) {
    const std::string lossy = platform::WideToAnsi(text);
    const bool held = platform::AnsiToWide(lossy) == text;
    std::string narrow = "stale";
    platform::SecretText secret(3);
    EXPECT_EQ(platform::WideToAnsiExactly(text, narrow), held) << platform::WideToUtf8(text);
    EXPECT_EQ(platform::WideToAnsiSecretExactly(text, secret), held) << platform::WideToUtf8(text);
    EXPECT_EQ(narrow, held ? lossy : "");
    EXPECT_EQ(std::string(secret.view()), held ? lossy : "");
    EXPECT_EQ(secret.data()[secret.size()], '\0');
  }
  // Whatever the code page, a lone surrogate is no character.
  std::string narrow;
  EXPECT_FALSE(platform::WideToAnsiExactly(std::wstring(1, static_cast<wchar_t>(0xDC00)), narrow));
}

TEST(SecretText, ShortenWipesTheRestAndMoveLeavesNothingBehind) {
  platform::SecretText secret(6);
  std::string("abcdef").copy(secret.data(), 6);
  secret.Shorten(2);
  EXPECT_EQ(secret.view(), "ab");
  // Reads the six original bytes and the terminator, past the new size, to see that "cdef" was
  // overwritten.
  EXPECT_EQ(std::string(secret.data(), 7), std::string("ab\0\0\0\0\0", 7));

  const char* where = secret.data();
  platform::SecretText moved = std::move(secret);
  EXPECT_EQ(moved.data(), where) << "the text itself is not copied";
  EXPECT_TRUE(secret.empty());
  EXPECT_STREQ(std::as_const(secret).data(), "");
}

// The login's form body, built in one wiped buffer.
TEST(SecretText, LoginFormBodyEncodesBothFields) {
  EXPECT_EQ(LoginFormBody("player1", "Secret99").view(), "id=player1&pw=Secret99");
  // A raw "&" or "=" in a value would start another field. A space becomes %20, not "+", and "~"
  // stays as it is.
  EXPECT_EQ(LoginFormBody("us&er=1", "a&pw=b c\xE9~").view(), "id=us%26er%3D1&pw=a%26pw%3Db%20c%E9~");
  EXPECT_EQ(LoginFormBody("", "").view(), "id=&pw=");
}

}  // namespace
