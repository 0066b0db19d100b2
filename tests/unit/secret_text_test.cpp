/*
 * Checks that the buffer for secret text converts and moves like an ordinary string but leaves no
 * readable remains, and that the login form body built in it is encoded correctly.
 */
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
