// Child processes for the tests: a stand-in server on 127.0.0.1 (a python3
// script) run for the length of one test, and the argv the spawning needs.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// The null-ended argv posix_spawn takes; it points into `arguments`, which
// must outlive it.
inline std::vector<char*> ArgumentPointers(std::vector<std::string>& arguments) {
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A test server that prints "PORT <number>" as its first output line and
// ends when its standard input closes or on SIGTERM. The process ends when
// this object goes: its standard input is closed and it is sent SIGTERM.
class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() { Stop(); }

  // Runs `arguments` (the program first) with pipes on its standard input
  // and output, and waits for the port it bound. False when it did not come up.
  bool Start(std::vector<std::string> arguments) {
    std::vector<char*> argv = ArgumentPointers(arguments);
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

  // The port the server bound; 0 before it came up.
  int port() const { return port_; }

 private:
  // The first output line, "PORT <number>". The wait is only a guard
  // against a server that never starts, not a measurement.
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

}  // namespace test_support
