#include "platform/secure_transfer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Which addresses a transfer may use: https anywhere, plain http only to
// this computer's loopback addresses, read as the transfer library reads
// them (so a host name that merely starts like a loopback address, or user
// information before the host, is no loophole).
TEST(TransferAddress, HttpsAnywherePlainHttpOnlyToThisComputer) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://login.marrowkick.example/login.aspx", true},
      {"HTTPS://login.marrowkick.example:8443/", true},
      {"https://127.0.0.1:9999/", true},
      {"http://127.0.0.1:8080/login", true},
      {"http://127.45.6.7/", true},
      {"http://[::1]:8080/", true},
      {"http://login.marrowkick.example/login.aspx", false},
      {"http://10.0.0.1/", false},
      {"http://localhost:8080/", false},
      {"http://127.0.0.1.marrowkick.example/", false},
      {"http://127.0.0.1@login.marrowkick.example/", false},
      {"http://128.0.0.1/", false},
      {"http://[::ffff:127.0.0.1]/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///C:/windows/win.ini", false},
      {"login.marrowkick.example/login.aspx", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string refusal = platform::TransferAddressRefusal(c.url);
    EXPECT_EQ(refusal.empty(), c.allowed) << refusal;
  }
}

TEST(TransferAddress, ARefusedAddressIsNeverSet) {
  CURL* handle = curl_easy_init();
  ASSERT_NE(handle, nullptr);
  std::string refusal;
  EXPECT_FALSE(platform::SetSecureTransfer(handle, "http://login.marrowkick.example/", "", refusal));
  EXPECT_EQ(refusal, "the address is plain http to another computer (only https is used there)");
  // Nothing to connect to: the transfer fails before it starts.
  EXPECT_EQ(curl_easy_perform(handle), CURLE_URL_MALFORMAT);
  curl_easy_cleanup(handle);
}

}  // namespace
