// A web server on 127.0.0.1 for the browser tests: on a thread of its own it
// answers every request with one small page and keeps the request lines.
#pragma once

#include <winsock2.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace win_test {

class PageServer {
 public:
  PageServer() {
    WSADATA data;
    m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (m_listener == INVALID_SOCKET ||
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~PageServer() {
    ::closesocket(m_listener);  // ends the accept loop
    if (m_thread.joinable()) m_thread.join();
    if (m_started) ::WSACleanup();
  }
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // The port it listens on; 0 when it could not.
  int Port() const { return m_port; }
  std::wstring Address(const wchar_t* path) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_port) + path;
  }
  // Each request's first line ("GET /path HTTP/1.1"), in the order they came.
  std::vector<std::string> RequestLines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLines;
  }
  // The first request's line; empty while none has come.
  std::string FirstRequestLine() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestLines.empty() ? std::string() : m_requestLines.front();
  }

 private:
  void Serve() {
    for (;;) {
      SOCKET client = ::accept(m_listener, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      char buffer[4096];
      const int got = ::recv(client, buffer, sizeof(buffer) - 1, 0);
      if (got > 0) {
        buffer[got] = '\0';
        const std::string request(buffer);
        // Not cached, so that each navigation to the same address asks again.
        const char reply[] =
            "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\n\r\n"
            "<html><body>page</body></html>";
        ::send(client, reply, sizeof(reply) - 1, 0);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestLines.push_back(request.substr(0, request.find("\r\n")));
      }
      ::closesocket(client);
    }
  }

  bool m_started = false;
  SOCKET m_listener = INVALID_SOCKET;
  int m_port = 0;
  std::thread m_thread;
  std::mutex m_mutex;
  std::vector<std::string> m_requestLines;
};

}  // namespace win_test
