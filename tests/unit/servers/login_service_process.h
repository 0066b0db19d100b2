// Runs the stand-in login service (login_service.py) for one test, and the
// few other programs the login tests need (openssl), on 127.0.0.1 only.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/file_bytes.h"

namespace login_test {

using test_support::TempFolder;

inline std::string ReadFileBytes(const std::filesystem::path& path) { return test_support::FileBytes(path); }

inline bool WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// Runs a program to its end with its output discarded; true when it exits 0.
inline bool RunProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv = test_support::ArgumentPointers(arguments);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A self-signed certificate for 127.0.0.1, made by the openssl program.
inline bool MakeSelfSignedCertificate(const std::filesystem::path& certificate, const std::filesystem::path& key) {
  return RunProgram({OPENSSL_PROGRAM, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-keyout", key.string(), "-out", certificate.string(), "-days", "2", "-subj",
                     "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
}

// The login service process. It ends when this object goes: its standard
// input is closed (which it watches) and it is sent SIGTERM.
class LoginServiceProcess {
 public:
  // Starts the service with the given options (see login_service.py) and
  // waits for the port it bound. False when it did not come up.
  bool Start(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {LOGIN_SERVICE_PYTHON, LOGIN_SERVICE_SCRIPT};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return server_.Start(std::move(arguments));
  }

  int port() const { return server_.port(); }
  std::string Url(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(server_.port()) + "/login";
  }

 private:
  test_support::ServerProcess server_;
};

// A port on 127.0.0.1 that is taken but not listening, so a connection to
// it is refused. It stays taken while the object lives.
class RefusingPort {
 public:
  RefusingPort() {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~RefusingPort() {
    if (socket_ >= 0) close(socket_);
  }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace login_test
