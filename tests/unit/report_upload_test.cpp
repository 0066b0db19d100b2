/*
 * Uploads crash reports to local HTTPS servers and checks what arrives, what is held back and how
 * the outcome is told. The fixture makes certificates and starts two servers, one with a
 * certificate from the test CA and one with a self-signed certificate; each records its requests
 * in a folder of its own, so an empty folder proves that nothing was received. Most tests change
 * one thing in a valid request and pass it to UploadReport. The last test goes the whole way, from
 * the BT_ settings through HandleFailure to the window's Send action.
 */
#include "crash_reporter/report_upload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "crash_reporter/failure_handling.h"
#include "crash_reporter/report_settings.h"
#include "report_server/report_server_process.h"
#include "support/file_bytes.h"
#include "support/launcher_version_tag.h"

namespace {

namespace fs = std::filesystem;
using namespace crash_reporter;

// An empty result means refused. The host is put into the address as it stands, so a character
// with a meaning there could change the target: "evil.example/upload?x=" would turn ":9999/" into
// part of the query, and text before an '@' would be read as a user name. The port is written out
// even when it is 443, the https default.
TEST(ReportUploadUrl, OnlyPlainHostsAndARealPort) {
  struct Case {
    std::wstring host;
    unsigned short port;
    std::string url;
  };
  const Case cases[] = {
      {L"crash.marrowkick.example", 9999, "https://crash.marrowkick.example:9999/"},
      {L"127.0.0.1", 443, "https://127.0.0.1:443/"},
      {L"", 9999, ""},
      {L"crash.marrowkick.example", 0, ""},
      {L"evil.example/upload?x=", 9999, ""},
      {L"user@crash.marrowkick.example", 9999, ""},
      {L"crash.marrowkick.example:80", 9999, ""},
      {L"crash marrowkick", 9999, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportUploadUrl(c.host, c.port), c.url);
}

class ReportUploadTest : public testing::Test {
 protected:
  // Order matters: the folders come first, then the certificates in them, then the servers that
  // load those. mkdtemp writes the final name into the pattern itself, so root_ is set only after
  // it.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "marrowkick-upload-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "certificates");
    fs::create_directories(root_ / "received");
    fs::create_directories(root_ / "untrusted-received");
    fs::create_directories(root_ / "report");
    ASSERT_TRUE(report_test::MakeCertificates(root_ / "certificates"));
    ASSERT_TRUE(trusted_.Start(root_ / "certificates" / "server.pem", root_ / "certificates" / "server.key",
                               root_ / "received"));
    ASSERT_TRUE(untrusted_.Start(root_ / "certificates" / "untrusted.pem", root_ / "certificates" / "untrusted.key",
                                 root_ / "untrusted-received"));
    // Written in binary so that the line end stays the two bytes that the upload test looks for.
    std::ofstream(root_ / "report" / "LauncherLog.txt", std::ios::binary) << "2024-05-06 07:08:09.010 [info] BugTrap Initialized..\r\n";
    std::ofstream(root_ / "report" / "VeRadOvazezev.dmp", std::ios::binary) << Dump();
    // Report settings and failure state belong to the whole process. Clearing them here as well as
    // in TearDown keeps a test independent of what ran before it.
    ResetReportSettings();
    ResetFailureHandlingForTesting();
  }
  void TearDown() override {
    ResetReportSettings();
    ResetFailureHandlingForTesting();
    // With an error code remove_all does not throw, so a file that cannot be removed does not fail
    // the test. The servers are members and still exist at this point; they go with the fixture.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // A dump of a few megabytes, as a real one is, so that it is sent in many
  // pieces; every byte value occurs, in an order that a lost or repeated
  // piece would break.
  static const std::string& Dump() {
    // Built once and shared, since several tests compare against it.
    static const std::string dump = [] {
      // The length 8 is given because the text holds NUL bytes, at the first of which the string
      // would otherwise end.
      std::string bytes("MDMP\0\0\x93\xa7", 8);
      // Stops at 3145728 + 17 = 3145745 bytes, so the last piece sent is not a round size. The
      // cast keeps the low byte: i = 1 gives 7919 >> 3 = 989, stored as 0xDD. The product outgrows
      // 32 bits on the way, which is well defined because it is unsigned.
      for (std::uint32_t i = 0; bytes.size() < 3 * 1024 * 1024 + 17; ++i) bytes += static_cast<char>((i * 7919u) >> 3);
      return bytes;
    }();
    return dump;
  }

  // A request that succeeds at the trusted server; the port alone decides which server it goes to.
  // The CA given here issued that server's certificate but not the untrusted one.
  UploadRequest Request(unsigned short port) const {
    UploadRequest request;
    request.host = L"127.0.0.1";
    request.port = port;
    request.trusted_certificates = (root_ / "certificates" / "ca.pem").wstring();
    request.fields = {{"application", "VeRadOvazezev"}, {"version", test_support::LauncherVersionTag()}};
    request.files = {root_ / "report" / "LauncherLog.txt", root_ / "report" / "VeRadOvazezev.dmp"};
    return request;
  }

  fs::path root_;
  report_test::ReportServerProcess trusted_;
  report_test::ReportServerProcess untrusted_;
};

TEST_F(ReportUploadTest, PostsTheFieldsAndFilesOverTls) {
  UploadResult result = UploadReport(Request(trusted_.port()));
  EXPECT_TRUE(result.sent) << result.error;
  EXPECT_EQ(result.status, 200);

  std::string headers = test_support::FileBytes(root_ / "received" / "request-1.txt");
  // Searching backwards from position 0 can match only at the start, so this checks the first line
  // of the request.
  EXPECT_EQ(headers.rfind("POST / HTTP/1.1\n", 0), 0u) << headers;
  EXPECT_NE(headers.find("multipart/form-data; boundary="), std::string::npos) << headers;
  std::string body = test_support::FileBytes(root_ / "received" / "request-1.body");
  // In a multipart body an empty line separates a part's headers from its value. Including the
  // line end after the value makes sure that nothing follows it.
  EXPECT_NE(body.find("name=\"application\"\r\n\r\nVeRadOvazezev\r\n"), std::string::npos);
  EXPECT_NE(body.find("name=\"version\"\r\n\r\n" + test_support::LauncherVersionTag() + "\r\n"), std::string::npos);
  EXPECT_NE(body.find("filename=\"LauncherLog.txt\""), std::string::npos);
  EXPECT_NE(body.find("[info] BugTrap Initialized..\r\n"), std::string::npos);
  EXPECT_NE(body.find("filename=\"VeRadOvazezev.dmp\""), std::string::npos);
  EXPECT_NE(body.find(Dump()), std::string::npos) << "the whole dump, byte for byte";
  // One report is one request; a second would mean that the upload was repeated or split.
  EXPECT_FALSE(fs::exists(root_ / "received" / "request-2.txt"));
}

// The report folder lies in the temporary folder: a link put in a file's
// place there is not followed, so what it leads to is never sent.
TEST_F(ReportUploadTest, ALinkInTheReportFolderIsNotSent) {
  const fs::path outside = root_ / "outside.txt";
  { std::ofstream(outside) << "the administrator's secret"; }
  // The link gets an ordinary report file's name and is listed in the request, so only the check
  // made on reading can keep its target out.
  fs::create_symlink(outside, root_ / "report" / "info.txt");
  UploadRequest request = Request(trusted_.port());
  request.files.push_back(root_ / "report" / "info.txt");

  UploadResult result = UploadReport(request);
  // A link is left out without failing the upload.
  EXPECT_TRUE(result.sent) << result.error;
  std::string body = test_support::FileBytes(root_ / "received" / "request-1.body");
  EXPECT_EQ(body.find("the administrator's secret"), std::string::npos);
  EXPECT_EQ(body.find("filename=\"info.txt\""), std::string::npos);
  EXPECT_NE(body.find(Dump()), std::string::npos) << "the report's own files still go";
}

// Status 0 means that no HTTP answer was received: the connection ended at the certificate check,
// before any field or file was sent.
TEST_F(ReportUploadTest, AnUntrustedServerGetsNothing) {
  UploadResult result = UploadReport(Request(untrusted_.port()));
  EXPECT_FALSE(result.sent);
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(fs::is_empty(root_ / "untrusted-received"));
}

// Without a CA file the system's own store decides, and it does not know the test CA. This also
// shows that the other uploads succeed because of the CA file and not because the check is off.
TEST_F(ReportUploadTest, TheSystemStoreDoesNotTrustTheTestServer) {
  UploadRequest request = Request(trusted_.port());
  request.trusted_certificates.clear();
  EXPECT_FALSE(UploadReport(request).sent);
  EXPECT_TRUE(fs::is_empty(root_ / "received"));
}

TEST_F(ReportUploadTest, PlainHttpIsNeverTried) {
  // A host with a port in it could turn the address into something else; it
  // is refused before anything is sent.
  UploadRequest request = Request(trusted_.port());
  // Adding the port again would give an address with two ports. As in the URL test, a ':' in the
  // host is enough to refuse it.
  request.host = L"127.0.0.1:" + std::to_wstring(trusted_.port());
  UploadResult result = UploadReport(request);
  EXPECT_FALSE(result.sent);
  EXPECT_TRUE(fs::is_empty(root_ / "received"));
}

// What the report window's progress bar shows: the bytes sent, never going
// back, up to the total, which holds the whole dump.
TEST_F(ReportUploadTest, ProgressCountsTheBytesSentOfTheTotal) {
  UploadRequest request = Request(trusted_.port());
  std::uint64_t last_sent = 0;
  std::uint64_t total_seen = 0;
  bool went_back = false;
  // Runs during UploadReport and writes to the locals above, which therefore have to outlive the
  // call. A single step back stays noted in went_back. Totals of 0 are passed over, since the size
  // need not be known at the first calls.
  request.progress = [&](std::uint64_t sent, std::uint64_t total) {
    went_back = went_back || sent < last_sent;
    last_sent = sent;
    if (total > 0) total_seen = total;
  };
  UploadResult result = UploadReport(request);
  EXPECT_TRUE(result.sent) << result.error;
  EXPECT_FALSE(went_back);
  // The total also counts the log file, the fields and the multipart headers, so it has to be
  // larger than the dump alone.
  EXPECT_GT(total_seen, Dump().size());
  EXPECT_EQ(last_sent, total_seen);
}

// The abort is requested before the upload starts, so the outcome does not depend on timing. It is
// reported as cancelled, which a caller can tell from a failed upload.
TEST_F(ReportUploadTest, AnAbortEndsTheUploadAsCancelled) {
  UploadRequest request = Request(trusted_.port());
  TransferAbort abort;
  abort.Request();
  request.abort = &abort;
  UploadResult result = UploadReport(request);
  EXPECT_TRUE(result.cancelled);
  EXPECT_FALSE(result.sent);
  EXPECT_FALSE(fs::exists(root_ / "received" / "request-1.body"));
}

// The report window of a test: it presses Send only when told to.
class ClickingHost : public FailureHost {
 public:
  ClickingHost(fs::path temp, bool click_send) : temp_(std::move(temp)), click_send_(click_send) {}
  fs::path TemporaryFolder() override { return temp_; }
  // A fixed value with all fields zero keeps the report independent of the time of the run.
  std::tm LocalTime() override { return std::tm{}; }
  // Four bytes stand for the dump, and true reports it as written, so the report can hold a dump
  // file without a real crash.
  bool WriteMinidump(const fs::path& file) override {
    std::ofstream(file, std::ios::binary) << "MDMP";
    return true;
  }
  // Called while HandleFailure runs. HandleFailure's own return value does not carry the upload's
  // outcome, so it is kept here for the test to read afterwards.
  void ShowReport(const ReportSummary& summary, ReportActions& actions) override {
    can_send = summary.can_send;
    if (click_send_) result = actions.Send(nullptr, nullptr);
  }
  void OpenFolder(const fs::path&) override {}

  bool can_send = false;
  UploadResult result;

 private:
  fs::path temp_;
  bool click_send_;
};

// Handles the same failure twice, first with a window that is only closed, then with one that
// presses Send. The BT_ settings are made once and still hold in the second round.
TEST_F(ReportUploadTest, AReportIsSentOnlyWhenThePlayerPressesSend) {
  BT_SetAppName(L"VeRadOvazezev");
  BT_SetAppVersion(test_support::LauncherVersionTagWide().c_str());
  BT_SetSupportServer(L"127.0.0.1", trusted_.port());
  BT_AddLogFile((root_ / "report" / "LauncherLog.txt").wstring().c_str());
  SetExtraTrustedCertificatesForTesting((root_ / "certificates" / "ca.pem").wstring().c_str());
  fs::create_directories(root_ / "temp");

  ClickingHost closes(root_ / "temp", false);
  ASSERT_TRUE(HandleFailure({L"Access violation (0xC0000005)", 0xC0000005}, closes));
  // Sending was possible in this round, so the empty folder below comes from the player's choice
  // and not from a missing server setting.
  EXPECT_TRUE(closes.can_send);
  EXPECT_TRUE(fs::is_empty(root_ / "received"));

  // Clears the state of the first failure, so that the second is handled as a new one in the same
  // process.
  ResetFailureHandlingForTesting();
  ClickingHost sends(root_ / "temp", true);
  ASSERT_TRUE(HandleFailure({L"Access violation (0xC0000005)", 0xC0000005}, sends));
  EXPECT_TRUE(sends.result.sent) << sends.result.error;
  // The sent report is request 1, which confirms again that the first round sent nothing.
  std::string body = test_support::FileBytes(root_ / "received" / "request-1.body");
  EXPECT_NE(body.find("name=\"failure\"\r\n\r\nAccess violation (0xC0000005)\r\n"), std::string::npos);
  EXPECT_NE(body.find("filename=\"LauncherLog.txt\""), std::string::npos);
  EXPECT_NE(body.find("filename=\"VeRadOvazezev.dmp\""), std::string::npos);
}

}  // namespace
