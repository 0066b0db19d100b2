// Runs the stand-in crash report server (report_server.py) for one test,
// with certificates made by make_certificates.sh, on 127.0.0.1 only.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace report_test {

// Makes ca.pem, server.pem/.key (issued by the CA) and untrusted.pem/.key
// (self-signed) in `folder`.
inline bool MakeCertificates(const std::filesystem::path& folder) {
  std::vector<std::string> arguments = {"/bin/sh", REPORT_CERTIFICATE_SCRIPT, folder.string()};
  std::vector<char*> argv = test_support::ArgumentPointers(arguments);
  std::string openssl = std::string("OPENSSL=") + REPORT_OPENSSL;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(openssl.data());
  env.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The server process; it ends when this object goes.
class ReportServerProcess {
 public:
  bool Start(const std::filesystem::path& certificate, const std::filesystem::path& key,
             const std::filesystem::path& record_folder) {
    return server_.Start({REPORT_SERVER_PYTHON, REPORT_SERVER_SCRIPT, "--cert", certificate.string(), "--key",
                          key.string(), "--record-dir", record_folder.string()});
  }

  unsigned short port() const { return static_cast<unsigned short>(server_.port()); }

 private:
  test_support::ServerProcess server_;
};

}  // namespace report_test
