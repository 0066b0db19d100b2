// Runs the stand-in crash report server (report_server.py) for one test,
// with certificates made by make_certificates.sh, on 127.0.0.1 only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace report_test {

namespace detail {

inline std::vector<char*> ArgumentPointers(std::vector<std::string>& arguments) {
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace detail

// Makes ca.pem, server.pem/.key (issued by the CA) and untrusted.pem/.key
// (self-signed) in `folder`.
inline bool MakeCertificates(const std::filesystem::path& folder) {
  std::vector<std::string> arguments = {"/bin/sh", REPORT_CERTIFICATE_SCRIPT, folder.string()};
  std::vector<char*> argv = detail::ArgumentPointers(arguments);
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
  ReportServerProcess() = default;
  ReportServerProcess(const ReportServerProcess&) = delete;
  ReportServerProcess& operator=(const ReportServerProcess&) = delete;
  ~ReportServerProcess() { Stop(); }

  bool Start(const std::filesystem::path& certificate, const std::filesystem::path& key,
             const std::filesystem::path& record_folder) {
    std::vector<std::string> arguments = {REPORT_SERVER_PYTHON,  REPORT_SERVER_SCRIPT,  "--cert",
                                          certificate.string(),  "--key",               key.string(),
                                          "--record-dir",        record_folder.string()};
    std::vector<char*> argv = detail::ArgumentPointers(arguments);
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0) return false;
    if (pipe(from_child) != 0) {
      close(to_child[0]);
      close(to_child[1]);
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    int spawned = posix_spawn(&child_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    stdin_ = to_child[1];
    stdout_ = from_child[0];
    if (spawned != 0) {
      child_ = 0;
      return false;
    }
    port_ = ReadPort();
    return port_ > 0;
  }

  unsigned short port() const { return static_cast<unsigned short>(port_); }

 private:
  // The first output line, "PORT <number>". The wait only guards against a
  // server that never starts.
  int ReadPort() {
    std::string line;
    while (line.find('\n') == std::string::npos) {
      pollfd readable{stdout_, POLLIN, 0};
      if (poll(&readable, 1, 60000) <= 0) return 0;
      char chunk[64];
      ssize_t got = read(stdout_, chunk, sizeof chunk);
      if (got <= 0) return 0;
      line.append(chunk, static_cast<size_t>(got));
    }
    if (line.rfind("PORT ", 0) != 0) return 0;
    return std::atoi(line.c_str() + 5);
  }

  void Stop() {
    if (stdin_ >= 0) close(stdin_);
    if (stdout_ >= 0) close(stdout_);
    stdin_ = stdout_ = -1;
    if (child_ > 0) {
      kill(child_, SIGTERM);
      int status = 0;
      waitpid(child_, &status, 0);
      child_ = 0;
    }
  }

  pid_t child_ = 0;
  int stdin_ = -1;
  int stdout_ = -1;
  int port_ = 0;
};

}  // namespace report_test
