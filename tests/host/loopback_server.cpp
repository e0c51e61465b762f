/*
 * Serves HTTP on the loopback address for tests. The constructor binds a listening socket to a
 * port the system picks and starts serve on a thread. serve accepts one connection at a time,
 * stores each request's text under lock_, then sends reply_ or, in Stall mode, leaves the
 * connection silent. Every wait is a 20 ms select, so stop_, set by the destructor, is seen
 * quickly; the destructor joins the thread before closing the listener that serve uses.
 */
#include "tests/host/loopback_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
void closeSocket(Socket s) { closesocket(s); }
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
using Socket = int;
constexpr Socket kNoSocket = -1;
void closeSocket(Socket s) { close(s); }
#endif

#include <chrono>
#include <stdexcept>

namespace orvex::test {
namespace {

// Whether `s` becomes readable within 20 ms.
bool readable(Socket s) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval wait{0, 20000};
  // On POSIX the first argument is one past the highest descriptor; a zero result means the 20 ms
  // passed with nothing to read.
  return select(static_cast<int>(s) + 1, &set, nullptr, nullptr, &wait) > 0;
}

}  // namespace

LoopbackServer::LoopbackServer(std::string reply, Mode mode) : reply_(std::move(reply)), mode_(mode) {
#ifdef _WIN32
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
#endif
  const Socket s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then reads the chosen one back into
  // address.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (s == kNoSocket || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("cannot listen on the loopback address");
  listener_ = static_cast<intptr_t>(s);
  port_ = ntohs(address.sin_port);
  // Started last, so listener_ and port_ are set before serve reads them.
  thread_ = std::thread(&LoopbackServer::serve, this);
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  thread_.join();
  closeSocket(static_cast<Socket>(listener_));
#ifdef _WIN32
  WSACleanup();
#endif
}

std::string LoopbackServer::lastRequest() const {
  std::lock_guard<std::mutex> hold(lock_);
  return lastRequest_;
}

std::u16string LoopbackServer::checkAddress() const {
  const std::string port = std::to_string(port_);
  std::u16string address = u"http://127.0.0.1:";
  address.append(port.begin(), port.end());
  address += u"/check?product=%d&version=%s";
  return address;
}

void LoopbackServer::serve() {
  const auto listener = static_cast<Socket>(listener_);
  // Bounded: a test that forgets the server still ends it within a minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!stop_ && std::chrono::steady_clock::now() < deadline) {
    if (!readable(listener)) continue;
    const Socket client = accept(listener, nullptr, nullptr);
    if (client == kNoSocket) continue;
    ++connections_;
    std::string request;
    // Reading ends at the blank line that closes the headers, at 4096 bytes, or when recv reports
    // a close or an error; a body is not awaited.
    while (!stop_ && request.find("\r\n\r\n") == std::string::npos && request.size() < 4096) {
      if (!readable(client)) continue;
      char buffer[512];
      const int n = static_cast<int>(recv(client, buffer, sizeof buffer, 0));
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      lastRequest_ = request;
    }
    // Stall leaves the client unanswered until stop or the deadline, using readable only as a 20
    // ms pause.
    if (mode_ == Mode::Stall) {
      while (!stop_ && std::chrono::steady_clock::now() < deadline) readable(listener);
    } else {
      size_t sent = 0;
      while (sent < reply_.size()) {
        // send may take only part of the reply, so each pass resumes at offset sent; a failed send
        // ends the reply early.
        const int n = static_cast<int>(send(client, reply_.data() + sent, static_cast<int>(reply_.size() - sent), 0));
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
    }
    closeSocket(client);
  }
}

}  // namespace orvex::test
