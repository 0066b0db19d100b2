/*
 * Runs RequestLogin against a real local HTTP service in a child process, so that the request on
 * the wire, the transfer, the reading of the reply and the log are tested together. A test writes
 * the reply to a file in its own temporary folder, starts the service on that file, makes the
 * call, then compares the result code, the OTP and the captured log. Tables drive the replies and
 * the form bodies; fixtures hold the TLS and proxy set-ups. The last tests call AppendReplyData
 * directly, without a service. Environment variables and the new handler belong to the whole
 * process, so the tests that change them clear them again.
 */
#include "services/login_client.h"

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <thread>
#include <utility>

#include "diagnostics/crash_setup.h"
#include "support/log_capture.h"
#include "servers/login_service_process.h"

namespace {

using login_test::LoginServiceProcess;
using login_test::ReadFileBytes;
using login_test::RefusingPort;
using login_test::TempFolder;
using login_test::WriteFileBytes;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// The OTP before the call, to tell "left untouched" from "stored".
constexpr std::int64_t kUntouched = 777;
// Shared by the tests that search the log, where finding this text means that the password leaked
// into it.
constexpr const char* kPassword = "Sup3rSecret";

// Compared as the start of the log text, because the captured entry goes on at least with its line
// end.
constexpr char kReplyTooLargeEntry[] = "[error] Login request failed: the reply is too large (more than 64 KiB)";

// Takes the wording from the linked libcurl, so the expected entry stays right when the library
// words an error differently.
std::string ErrorEntry(CURLcode code) { return std::string("[error] Login request failed: ") + curl_easy_strerror(code); }

// How the service treats the request.
enum class Serve { kAnswer, kNeverAnswer, kCloseWithoutReply, kStopMidBody, kNothingListening };

// One row of the reply table: how the service behaves, then what RequestLogin must return and
// leave in the OTP. The last two members have defaults, so a row gives them only for a failed
// transfer or a delayed answer; a row with a delay has to write CURLE_OK first to reach it.
struct ReplyCase {
  const char* name;
  Serve serve;
  int status;
  std::string body;
  int result;
  std::int64_t otp;
  CURLcode transfer_error = CURLE_OK;  // what the log names when the result is 4
  double delay_seconds = 0;
};

// Test names in failure messages instead of the cases' bytes.
void PrintTo(const ReplyCase& reply, std::ostream* out) { *out << reply.name; }

std::string Repeat(char c, size_t count) { return std::string(count, c); }

// In the two cap rows the text around the padding takes 56 bytes: 24 for the code element, 9 and
// 10 for the padding tags, 13 for the OTP element. Padding of the cap less 56 therefore gives a
// reply of exactly the cap, and less 55 one byte more. The NUL row passes its length, 24 + 1 + 12
// = 37, because a string built from the bare literal would end at the NUL. A change to any of
// these texts needs its number changed too.
const ReplyCase kReplies[] = {
    {"Accepted", Serve::kAnswer, 200, "<errorcode>0</errorcode><otp>123456789</otp>", 0, 123456789},
    {"PairWrappedInAnElement", Serve::kAnswer, 200,
     "<reply><errorcode>0</errorcode><otp>123456789</otp></reply>", kLoginCodeUnreadable, kUntouched},
    {"CodeWithSpacesAround", Serve::kAnswer, 200, "<errorcode> 3 </errorcode>", 3, kUntouched},
    {"CodeWithFractionIsTruncated", Serve::kAnswer, 200, "<errorcode>1.9</errorcode>", 1, kUntouched},
    {"CodeMinusHalfTruncatesToAccepted", Serve::kAnswer, 200, "<errorcode>-0.5</errorcode><otp>55</otp>", 0, 55},
    {"CodeWithPlusSignIsNoNumber", Serve::kAnswer, 200, "<errorcode>+1</errorcode>", kLoginCodeUnreadable,
     kUntouched},
    {"CodeOfLetters", Serve::kAnswer, 200, "<errorcode>abc</errorcode>", kLoginCodeUnreadable, kUntouched},
    {"CodeBeyond32Bits", Serve::kAnswer, 200, "<errorcode>2147483648</errorcode>", kLoginCodeUnreadable,
     kUntouched},
    {"CodeWithoutTextOfItsOwn", Serve::kAnswer, 200, "<errorcode>7</errorcode>", 7, kUntouched},
    {"FirstOfTwoCodesCounts", Serve::kAnswer, 200, "<errorcode>2</errorcode><errorcode>0</errorcode>", 2,
     kUntouched},
    {"OtpWithSpaceAndLeadingZeros", Serve::kAnswer, 200, "<errorcode>0</errorcode><otp> 0042</otp>", 0, 42},
    {"OtpOfLettersIsZero", Serve::kAnswer, 200, "<errorcode>0</errorcode><otp>abc</otp>", 0, 0},
    {"OtpAbsentIsZero", Serve::kAnswer, 200, "<errorcode>0</errorcode>", 0, 0},
    {"NegativeOtp", Serve::kAnswer, 200, "<errorcode>0</errorcode><otp>-5</otp>", 0, -5},
    // 120 digits: the first 99 read 42; all of them would overflow.
    {"OtpOf120DigitsIsCutTo99", Serve::kAnswer, 200,
     "<errorcode>0</errorcode><otp>" + Repeat('0', 97) + "42" + Repeat('9', 21) + "</otp>", 0, 42},
    {"OtpBeyond64BitsIsZero", Serve::kAnswer, 200, "<errorcode>0</errorcode><otp>99999999999999999999</otp>", 0,
     0},
    {"DeclarationInFront", Serve::kAnswer, 200,
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<errorcode>0</errorcode>\r\n<otp>5</otp>\r\n", 0, 5},
    {"EmptyBody", Serve::kAnswer, 200, "", kLoginCodeUnreadable, kUntouched},
    {"HtmlErrorPage", Serve::kAnswer, 200,
     "<!DOCTYPE html><html><head><meta charset=utf-8><title>Error</title></head><body>Sorry<br></body></html>",
     kLoginReplyNotXml, kUntouched},
    {"WellFormedHtmlPage", Serve::kAnswer, 200, "<html><body><p>Service unavailable</p></body></html>",
     kLoginCodeUnreadable, kUntouched},
    // The reply ends at its first NUL byte, so the OTP after it is never seen.
    {"NulInBody", Serve::kAnswer, 200, std::string("<errorcode>0</errorcode>\0<otp>5</otp>", 37), 0, 0},
    // The OTP comes after padding up to the cap, so only a reply read to its
    // end has it; one byte more and the reply is refused, however it ends.
    {"ReplyOfExactlyTheCap", Serve::kAnswer, 200,
     "<errorcode>0</errorcode><padding>" + Repeat('x', kMaxLoginReplyBytes - 56) + "</padding><otp>99</otp>", 0,
     99},
    {"ReplyOneByteOverTheCap", Serve::kAnswer, 200,
     "<errorcode>0</errorcode><padding>" + Repeat('x', kMaxLoginReplyBytes - 55) + "</padding><otp>99</otp>",
     kLoginTransferFailed, kUntouched, CURLE_WRITE_ERROR},
    {"FiveMegabyteBody", Serve::kAnswer, 200,
     "<errorcode>0</errorcode><padding>" + Repeat('x', 5 * 1024 * 1024) + "</padding><otp>99</otp>",
     kLoginTransferFailed, kUntouched, CURLE_WRITE_ERROR},
    {"Http500WithXmlBody", Serve::kAnswer, 500, "<errorcode>3</errorcode>", 3, kUntouched},
    {"SlowButWithinTheTimeOut", Serve::kAnswer, 200, "<errorcode>0</errorcode><otp>8</otp>", 0, 8, CURLE_OK, 0.3},
    {"ConnectionRefused", Serve::kNothingListening, 0, "", kLoginTransferFailed, kUntouched, CURLE_COULDNT_CONNECT},
    {"ServerNeverAnswers", Serve::kNeverAnswer, 0, "", kLoginTransferFailed, kUntouched, CURLE_OPERATION_TIMEDOUT},
    {"ClosedWithoutReply", Serve::kCloseWithoutReply, 0, "", kLoginTransferFailed, kUntouched, CURLE_GOT_NOTHING},
    // Half of an accepting reply arrives, then nothing until the time-out.
    {"CutToTheTimeOut", Serve::kStopMidBody, 200, "<errorcode>0</errorcode><otp>123456789</otp>",
     kLoginTransferFailed, kUntouched, CURLE_OPERATION_TIMEDOUT},
};

class LoginReplyTable : public ::testing::TestWithParam<ReplyCase> {};

// Runs one row from start to end with a folder, log and service of its own, so no row sees what
// another left. The folder is declared first and so destroyed last, after the log and the service
// that use files in it.
TEST_P(LoginReplyTable, GivesItsResultAndOtp) {
  const ReplyCase& reply = GetParam();
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  LogCapture log(folder / "log.txt");

  // Both are declared outside the branch so that the one in use lives until the request has
  // returned; the other stays idle.
  LoginServiceProcess service;
  RefusingPort refusing;
  std::string url;
  if (reply.serve == Serve::kNothingListening) {
    ASSERT_GT(refusing.port(), 0);
    url = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/login";
  } else {
    ASSERT_TRUE(WriteFileBytes(folder / "reply", reply.body));
    // Rows with nothing listening never get here, so the last choice stands for kAnswer alone. A
    // new Serve value without a line here would be served as an ordinary answer.
    const char* mode = reply.serve == Serve::kNeverAnswer         ? "silent"
                       : reply.serve == Serve::kCloseWithoutReply ? "close"
                       : reply.serve == Serve::kStopMidBody       ? "stall"
                                                                  : "answer";
    // All arguments are text: a delay of 0.3 is passed as "0.300000". The reply file has to be
    // written before this, since the service is given only its path.
    ASSERT_TRUE(service.Start({"--mode", mode, "--status", std::to_string(reply.status), "--body-file",
                               (folder / "reply").string(), "--delay", std::to_string(reply.delay_seconds)}));
    url = service.Url();
  }

  // Short time-outs keep the waiting cases brief; every other case would
  // finish long before them.
  LoginTransferOptions options;
  options.connect_timeout = 2s;
  // The silent and stalled rows wait this long, while the row delayed by 0.3 seconds still has 1.2
  // seconds to spare. A much smaller value would make that row fail on a busy machine.
  options.transfer_timeout = 1500ms;

  // Zero would not do as the starting value: several rows expect a stored 0, and it could not be
  // told from an OTP that was never written.
  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin(url, "player", kPassword, otp, options), reply.result);
  EXPECT_EQ(otp, reply.otp);

  std::string logged = log.Text();
  if (reply.result == kLoginTransferFailed) {
    // A reply refused for its size stops the transfer from the write
    // function; the log names the size, not the library's write error.
    EXPECT_THAT(logged, ::testing::StartsWith(reply.transfer_error == CURLE_WRITE_ERROR
                                                  ? std::string(kReplyTooLargeEntry)
                                                  : ErrorEntry(reply.transfer_error)));
    // The check above looks only at the start of the text and would miss a second entry after it.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << "one entry";
  } else {
    // Only a failed transfer is logged. A reply that arrived but was not XML, or had no readable
    // code, shows in the result alone.
    EXPECT_EQ(logged, "");
  }
  EXPECT_THAT(logged, Not(HasSubstr(kPassword)));
  // The reply may hold an OTP, so its text must stay out of the log as the password does.
  EXPECT_THAT(logged, Not(HasSubstr("errorcode")));
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique in the table
// and made of letters and digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Replies, LoginReplyTable, ::testing::ValuesIn(kReplies),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The player closes the launcher while the service is silent: the request
// from the UI thread ends the transfer long before its time-out (the test
// would run into its own time-out otherwise), as a failed one that logs
// nothing. Also when the request came before the transfer began.
class LoginAbort : public ::testing::TestWithParam<bool> {};

// The call blocks this thread, so the request to stop has to come from a second one. With the
// parameter true the abort is already set when the call starts, and the thread then requests it a
// second time, which must do no harm.
TEST_P(LoginAbort, EndsASilentTransferAndLogsNothing) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  LogCapture log(folder / "log.txt");
  ASSERT_TRUE(WriteFileBytes(folder / "reply", "<errorcode>0</errorcode><otp>1</otp>"));
  LoginServiceProcess service;
  ASSERT_TRUE(service.Start({"--mode", "silent", "--status", "200", "--body-file", (folder / "reply").string()}));

  // The options keep a pointer to this object and the thread a reference, so it has to outlive
  // both the call and the thread.
  TransferAbort abort;
  LoginTransferOptions options;
  options.transfer_timeout = std::chrono::hours(1);
  options.abort = &abort;
  if (GetParam()) abort.Request();
  // The pause gives the transfer time to connect and start waiting, so that the abort reaches it
  // in the middle of the wait.
  std::thread closing([&abort] {
    std::this_thread::sleep_for(300ms);
    abort.Request();
  });
  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin(service.Url(), "player", kPassword, otp, options), kLoginTransferFailed);
  // Needed in both variants: an aborted call can return before the 300 ms are over, and destroying
  // a thread that was not joined ends the process. After the join nothing uses the abort object
  // any more.
  closing.join();
  EXPECT_EQ(otp, kUntouched);
  EXPECT_EQ(log.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, LoginAbort, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Bool() gives false first, then true, so the case aborted in the
                           // middle runs first.
                           return std::string(info.param ? "BeforeTheTransfer" : "DuringTheWait");
                         });

// The form body as the service received it, and its fields decoded back.
struct FormCase {
  const char* name;
  std::string id;
  std::string password;
  std::string body;
};

// Each byte that could be taken for form syntax is escaped. A space goes out as %20, not '+', and
// a typed '+' as %2B, since a form server reads a bare '+' as a space. A typed "100%25" becomes
// "100%2525": text that already looks escaped is escaped again. Bytes outside ASCII pass one by
// one without a change of character set, so \xE4 alone gives %E4. In these literals a hex escape
// runs on over following hex digits; it ends here because 'y' and 't' are none.
const FormCase kForms[] = {
    {"LettersAndDigitsStayAsTheyAre", "player1", "Secret99", "id=player1&pw=Secret99"},
    {"Ampersand", "player", "a&pw=b", "id=player&pw=a%26pw%3Db"},
    {"EqualsSign", "player", "x=y", "id=player&pw=x%3Dy"},
    {"Plus", "player", "1+1", "id=player&pw=1%2B1"},
    {"Percent", "player", "100%25", "id=player&pw=100%2525"},
    {"Space", "player", "pass word", "id=player&pw=pass%20word"},
    {"NonAsciiBytes", "pl\xE4yer", "\xC3\xA9t\xE9", "id=pl%E4yer&pw=%C3%A9t%E9"},
    {"IdWithSeparators", "us&er=1", "pw", "id=us%26er%3D1&pw=pw"},
};

void PrintTo(const FormCase& form, std::ostream* out) { *out << form.name; }

// Splits a form body into its fields and decodes each as a form server does.
std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body) {
  // Works on one name or value at a time, after the split, so that a decoded '&' or '=' is plain
  // text: "a%26pw%3Db" gives "a&pw=b" and no extra field.
  auto decode = [](const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '+') {
        out += ' ';
      } else if (text[i] == '%' && i + 2 < text.size()) {
        // An escape needs two characters after the '%'; with fewer, the '%' is kept as it is. The
        // digits are read in base 16, so "E9" gives 233, stored as the byte 0xE9. Two characters
        // that do not start a hex number make std::stoi throw, which fails the test.
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  };
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  // The end of the body counts as a position too, so a trailing '&' gives one more empty field,
  // which the comparison would show. After the last field start is one past the size and the loop
  // ends.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string field = body.substr(start, end - start);
    size_t equals = field.find('=');
    // Only the first '=' separates name and value. Without one, substr takes the whole field as
    // the name and the value is empty.
    fields.emplace_back(decode(field.substr(0, equals)),
                        equals == std::string::npos ? "" : decode(field.substr(equals + 1)));
    start = end + 1;
  }
  return fields;
}

class LoginFormBody : public ::testing::TestWithParam<FormCase> {};

// The service answers with code 2, so a result of 2 shows that the whole exchange ran, not only
// the sending.
TEST_P(LoginFormBody, ReachesTheServiceAsTyped) {
  const FormCase& form = GetParam();
  TempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder / "reply", "<errorcode>2</errorcode>"));
  LoginServiceProcess service;
  ASSERT_TRUE(service.Start({"--body-file", (folder / "reply").string(), "--record", (folder / "request").string()}));

  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin(service.Url(), form.id, form.password, otp), 2);

  std::string received = ReadFileBytes(folder / "request");
  // The exact bytes fix the way of escaping. The decoded comparison below checks what a server
  // makes of them, and that id comes before pw with no field besides.
  EXPECT_EQ(received, form.body);
  using Fields = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(DecodeForm(received), (Fields{{"id", form.id}, {"pw", form.password}}));
  // The service records the request line and content type beside the body, in a file named after
  // the record path with ".head" added.
  EXPECT_EQ(ReadFileBytes(folder / "request.head"),
            "POST /login\ncontent-type: application/x-www-form-urlencoded\n");
}

INSTANTIATE_TEST_SUITE_P(Passwords, LoginFormBody, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// An HTTPS service with a certificate nobody vouches for.
class LoginOverTls : public ::testing::Test {
 protected:
  // The certificate, key and reply have to exist before the service starts with their paths. A
  // failed ASSERT here makes GoogleTest skip the test body, so no test runs against a half-built
  // set-up.
  void SetUp() override {
    ASSERT_TRUE(login_test::MakeSelfSignedCertificate(folder_ / "cert.pem", folder_ / "key.pem"));
    ASSERT_TRUE(WriteFileBytes(folder_ / "reply", "<errorcode>0</errorcode><otp>4242</otp>"));
    ASSERT_TRUE(service_.Start({"--body-file", (folder_ / "reply").string(), "--tls-cert",
                                (folder_ / "cert.pem").string(), "--tls-key", (folder_ / "key.pem").string()}));
  }

  // Declared before the service, and so destroyed after it.
  TempFolder folder_;
  LoginServiceProcess service_;
};

// Uses the default options, as an ordinary login would. The service would accept the login with
// OTP 4242, so an untouched OTP shows that no reply was read past the failed check.
TEST_F(LoginOverTls, SelfSignedCertificateIsRefused) {
  LogCapture log(folder_ / "log.txt");
  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin(service_.Url("https"), "player", kPassword, otp), kLoginTransferFailed);
  EXPECT_EQ(otp, kUntouched);
  std::string logged = log.Text();
  EXPECT_THAT(logged, ::testing::StartsWith(ErrorEntry(CURLE_PEER_FAILED_VERIFICATION)));
  EXPECT_THAT(logged, Not(HasSubstr(kPassword)));
}

// Differs from the refused case only in the CA file. A self-signed certificate is its own issuer,
// so naming it as the trusted CA is enough for the check to pass.
TEST_F(LoginOverTls, CertificateTrustedByTheTestSettingIsAccepted) {
  LogCapture log(folder_ / "log.txt");
  LoginTransferOptions options;
  options.trusted_ca_file = (folder_ / "cert.pem").string();
  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin(service_.Url("https"), "player", kPassword, otp, options), kLoginAccepted);
  EXPECT_EQ(otp, 4242);
  EXPECT_EQ(log.Text(), "");
}

// The launcher runs with a failed allocation routed to terminate (the
// runtime failure hooks), so a reply that grew until memory ran out would end
// it through the crash reporter, where the same test without the hooks would
// see a failed transfer. With the hooks in place, an endless body still ends
// as a failed transfer, long before any time-out.
TEST(LoginEndlessReply, IsAFailedTransferWithTheLaunchersRuntimeHooks) {
  TempFolder folder;
  LogCapture log(folder / "log.txt");
  // Starts with an accepting code and an OTP, so a client that used the part received before the
  // failure would show it by storing 5.
  ASSERT_TRUE(WriteFileBytes(folder / "reply", "<errorcode>0</errorcode><otp>5</otp><padding>"));
  LoginServiceProcess service;
  ASSERT_TRUE(service.Start({"--mode", "endless", "--body-file", (folder / "reply").string()}));

  InstallRuntimeFailureHooks();
  // A destructor clears the new handler on every way out of the test. The handler holds for the
  // whole process, and left in place it would change how later tests meet a failed allocation.
  struct RestoreNewHandler {
    ~RestoreNewHandler() { std::set_new_handler(nullptr); }
  } restore;
  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin(service.Url(), "player", kPassword, otp), kLoginTransferFailed);
  EXPECT_EQ(otp, kUntouched);
  // The entry names the size, which proves that the cap ended the transfer and not the time-out.
  EXPECT_THAT(log.Text(), ::testing::StartsWith(kReplyTooLargeEntry));
}

// Both proxy variables name a second service for as long as the object
// lives: a login that took them would reach that service.
class ProxyInEnvironment {
 public:
  // The no_proxy variables are removed because an entry there for the local address would make
  // libcurl skip the proxy, and the test would pass without proving anything.
  explicit ProxyInEnvironment(const std::string& proxy) {
    for (const char* name : {"http_proxy", "https_proxy"}) setenv(name, proxy.c_str(), 1);
    for (const char* name : {"no_proxy", "NO_PROXY"}) unsetenv(name);
  }
  // Leaves all four variables unset, whatever they held before.
  ~ProxyInEnvironment() {
    for (const char* name : {"http_proxy", "https_proxy"}) unsetenv(name);
  }
  // Not copyable: the first copy destroyed would unset the variables while the other still counts
  // on them.
  ProxyInEnvironment(const ProxyInEnvironment&) = delete;
  ProxyInEnvironment& operator=(const ProxyInEnvironment&) = delete;
};

// The two services can be told apart twice over: the addressed one gives OTP 7 and the proxy 666,
// and only the proxy records, so the file "proxied" exists as soon as one request reaches it.
class LoginAddress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(folder_ / "reply", "<errorcode>0</errorcode><otp>7</otp>"));
    ASSERT_TRUE(WriteFileBytes(folder_ / "proxy-reply", "<errorcode>0</errorcode><otp>666</otp>"));
    ASSERT_TRUE(service_.Start({"--body-file", (folder_ / "reply").string()}));
    ASSERT_TRUE(proxy_.Start(
        {"--body-file", (folder_ / "proxy-reply").string(), "--record", (folder_ / "proxied").string()}));
  }

  TempFolder folder_;
  LoginServiceProcess service_;
  LoginServiceProcess proxy_;
};

// The proxy makes a leak visible. A client sending through it would hand over the whole address
// without looking up the host name, so the request would arrive and be recorded even though the
// name leads nowhere.
TEST_F(LoginAddress, PlainHttpToAnotherComputerIsRefusedBeforeAnythingIsSent) {
  ProxyInEnvironment proxy("http://127.0.0.1:" + std::to_string(proxy_.port()));
  LogCapture log(folder_ / "log.txt");
  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin("http://login.marrowkick.example:" + std::to_string(service_.port()) + "/login", "player",
                         kPassword, otp),
            kLoginTransferFailed);
  EXPECT_EQ(otp, kUntouched);
  EXPECT_THAT(log.Text(), ::testing::StartsWith("[error] Login request failed: the address is plain http to "
                                                 "another computer (only https is used there)"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "proxied"));
}

// OTP 7 shows that the addressed service answered, and the missing record that the proxy was not
// tried first.
TEST_F(LoginAddress, TheEnvironmentsProxyIsNeverTaken) {
  ProxyInEnvironment proxy("http://127.0.0.1:" + std::to_string(proxy_.port()));
  std::int64_t otp = kUntouched;
  EXPECT_EQ(RequestLogin(service_.Url(), "player", kPassword, otp), kLoginAccepted);
  EXPECT_EQ(otp, 7);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "proxied"));
}

// The block's size is the product of the two counts, 3 * 2 = 6, as libcurl passes it to a write
// function. The NUL inside must not end the copy: "ab" and six bytes make eight.
TEST(LoginReplyWriter, AppendsExactlyTheBlockAndReportsItsSize) {
  LoginReply reply{"ab"};
  char block[] = {'c', '\0', 'd', 'e', 'f', 'g'};
  EXPECT_EQ(AppendReplyData(block, 3, 2, &reply), 6u);
  EXPECT_EQ(reply.body, std::string("abc\0defg", 8));
  EXPECT_FALSE(reply.too_large);
}

// Returning 0 for a block that holds data tells libcurl to stop the transfer, since it expects the
// number of bytes it passed.
TEST(LoginReplyWriter, RefusesMissingOrEmptyBlocks) {
  LoginReply reply{"ab"};
  char block[] = {'c'};
  EXPECT_EQ(AppendReplyData(nullptr, 1, 1, &reply), 0u);
  EXPECT_EQ(AppendReplyData(block, 1, 1, nullptr), 0u);
  EXPECT_EQ(AppendReplyData(block, 0, 1, &reply), 0u);
  EXPECT_EQ(AppendReplyData(block, 1, 0, &reply), 0u);
  // The product does not fit in size_t and wraps to SIZE_MAX - 1. The block holds one byte, so
  // nothing may be read from it on the strength of that number.
  EXPECT_EQ(AppendReplyData(block, SIZE_MAX, 2, &reply), 0u);
  EXPECT_EQ(reply.body, "ab");
}

// With one byte of room left, a block of two is refused whole instead of being cut to fit.
TEST(LoginReplyWriter, StopsAtTheCap) {
  LoginReply reply;
  std::string block(kMaxLoginReplyBytes - 1, 'x');
  EXPECT_EQ(AppendReplyData(block.data(), 1, block.size(), &reply), block.size());
  char last[] = {'y', 'z'};
  EXPECT_EQ(AppendReplyData(last, 1, 2, &reply), 0u) << "one byte past the cap";
  EXPECT_TRUE(reply.too_large);
  EXPECT_EQ(reply.body.size(), kMaxLoginReplyBytes - 1) << "nothing of the refused block is kept";
  // Cleared by hand so that the next call is judged by its size alone.
  reply.too_large = false;
  EXPECT_EQ(AppendReplyData(last, 1, 1, &reply), 1u) << "up to the cap itself";
  EXPECT_EQ(reply.body.size(), kMaxLoginReplyBytes);
}

}  // namespace
