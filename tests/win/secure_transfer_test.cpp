// The login and the report upload as the shipped build makes them under
// Wine, whose own TLS checks nothing: against the services that
// secure_transfer.sh starts, with no CA file set, the certificate and the
// host name are verified in the process against the certificate store,
// credentials go over plain http only to this computer, and the proxy that
// the environment names is never used.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "crash_reporter/report_upload.h"
#include "platform/text_encoding.h"
#include "services/login_client.h"
#include "support/file_bytes.h"
#include "support/log_capture.h"
#include "support/store_root.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr std::int64_t kUntouched = 777;
constexpr const char* kPassword = "Sup3rSecret";

std::wstring EnvironmentVariable(const wchar_t* name) {
  wchar_t value[1024];
  DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// What secure_transfer.sh started: each service's port, and the folder
// where each records the last request it got ("<name>.request").
struct Services {
  std::string trusted, untrusted, other_name, plain;
  fs::path root, records;
  bool Available() const { return !trusted.empty(); }

  // The port of the "untrusted" or the "other-name" service.
  const std::string& Port(const std::string& name) const { return name == "untrusted" ? untrusted : other_name; }
  bool Received(const char* name) const { return fs::exists(records / (std::string(name) + ".request")); }
  std::string Request(const char* name) const {
    return test_support::FileBytes(records / (std::string(name) + ".request"));
  }
};

Services RunningServices() {
  auto narrow = [](const wchar_t* name) { return platform::WideToUtf8(EnvironmentVariable(name)); };
  return {narrow(L"MARROWKICK_TRANSFER_TRUSTED_PORT"), narrow(L"MARROWKICK_TRANSFER_UNTRUSTED_PORT"),
          narrow(L"MARROWKICK_TRANSFER_OTHER_NAME_PORT"), narrow(L"MARROWKICK_TRANSFER_PLAIN_PORT"),
          fs::path(EnvironmentVariable(L"MARROWKICK_TRANSFER_ROOT")),
          fs::path(EnvironmentVariable(L"MARROWKICK_TRANSFER_RECORDS"))};
}

#define REQUIRE_SERVICES(services)     \
  const Services services = RunningServices(); \
  if (!services.Available()) GTEST_SKIP() << "run by secure_transfer.sh, which starts the services"
#define REQUIRE_PROXY(services) \
  REQUIRE_SERVICES(services);   \
  if (EnvironmentVariable(L"http_proxy").empty()) GTEST_SKIP() << "run by secure_transfer.sh with a proxy set"

struct Login {
  int result = 0;
  std::int64_t otp = kUntouched;
  std::string log;
};

Login LogIn(const std::string& url) {
  test_support::TempFolder folder;
  Login login;
  LogCapture log(folder.path() / "log.txt");
  LoginTransferOptions options;
  options.connect_timeout = 5s;
  options.transfer_timeout = 10s;
  login.result = RequestLogin(url, "player", kPassword, login.otp, options);
  login.log = log.Text();
  return login;
}

std::string TlsUrl(const std::string& port) { return "https://127.0.0.1:" + port + "/login"; }

crash_reporter::UploadResult Upload(const std::string& port) {
  crash_reporter::UploadRequest request;
  request.host = L"127.0.0.1";
  request.port = static_cast<unsigned short>(std::stoi(port));
  request.fields = {{"version", "<11470>"}};
  return crash_reporter::UploadReport(request);
}

TEST(SecureTransferTls, LoginTrustsAServerWhoseRootIsInTheCertificateStore) {
  REQUIRE_SERVICES(services);
  Login without_root = LogIn(TlsUrl(services.trusted));
  EXPECT_EQ(without_root.result, kLoginTransferFailed);
  EXPECT_EQ(without_root.otp, kUntouched);

  StoreRoot root(services.root);
  ASSERT_TRUE(root.Installed());
  Login login = LogIn(TlsUrl(services.trusted));
  EXPECT_EQ(login.result, kLoginAccepted);
  EXPECT_EQ(login.otp, 4242);
  EXPECT_EQ(login.log, "");
  EXPECT_EQ(services.Request("trusted"), std::string("id=player&pw=") + kPassword);
}

// The test root is in the store, so only the certificate itself can be
// what is refused.
TEST(SecureTransferTls, LoginRefusesAServerNobodyVouchesForOrOneNamedOtherwise) {
  REQUIRE_SERVICES(services);
  StoreRoot root(services.root);
  ASSERT_TRUE(root.Installed());
  struct Case {
    const char* name;
    const char* why;  // what the log names
  };
  for (const Case& c : {Case{"untrusted", "self-signed certificate"}, Case{"other-name", "subject name"}}) {
    SCOPED_TRACE(c.name);
    Login login = LogIn(TlsUrl(services.Port(c.name)));
    EXPECT_EQ(login.result, kLoginTransferFailed);
    EXPECT_EQ(login.otp, kUntouched);
    EXPECT_THAT(login.log, StartsWith("[error] Login request failed: SSL peer certificate"));
    EXPECT_THAT(login.log, HasSubstr(c.why));
    EXPECT_THAT(login.log, Not(HasSubstr(kPassword)));
    EXPECT_FALSE(services.Received(c.name));
  }
}

TEST(SecureTransferTls, UploadGoesOnlyToAServerWhoseRootIsInTheCertificateStore) {
  REQUIRE_SERVICES(services);
  EXPECT_FALSE(Upload(services.trusted).sent);
  StoreRoot root(services.root);
  ASSERT_TRUE(root.Installed());
  for (const char* name : {"untrusted", "other-name"}) {
    SCOPED_TRACE(name);
    crash_reporter::UploadResult refused = Upload(services.Port(name));
    EXPECT_FALSE(refused.sent);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(services.Received(name));
  }
  crash_reporter::UploadResult sent = Upload(services.trusted);
  EXPECT_TRUE(sent.sent) << sent.error;
  EXPECT_THAT(services.Request("trusted"), HasSubstr("<11470>"));
}

// http_proxy names the proxy service here: a login that took it would
// reach that service, whatever host its address names.
TEST(SecureTransferProxy, LoginSendsNothingOverPlainHttpToAnotherComputer) {
  REQUIRE_PROXY(services);
  Login login = LogIn("http://login.marrowkick.example:" + services.plain + "/login");
  EXPECT_EQ(login.result, kLoginTransferFailed);
  EXPECT_EQ(login.otp, kUntouched);
  EXPECT_THAT(login.log, StartsWith("[error] Login request failed: the address is plain http to another computer"));
  EXPECT_FALSE(services.Received("proxy"));
}

// https_proxy names it too, and it cannot tunnel: only a transfer that goes
// straight to the server gets through.
TEST(SecureTransferProxy, LoginAndUploadGoStraightToTheServer) {
  REQUIRE_PROXY(services);
  Login plain = LogIn("http://127.0.0.1:" + services.plain + "/login");
  EXPECT_EQ(plain.result, kLoginAccepted);
  EXPECT_EQ(plain.otp, 7);

  StoreRoot root(services.root);
  ASSERT_TRUE(root.Installed());
  Login tls = LogIn(TlsUrl(services.trusted));
  EXPECT_EQ(tls.result, kLoginAccepted);
  EXPECT_EQ(tls.otp, 4242);
  crash_reporter::UploadResult sent = Upload(services.trusted);
  EXPECT_TRUE(sent.sent) << sent.error;
  EXPECT_FALSE(services.Received("proxy"));
}

}  // namespace
