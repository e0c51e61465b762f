/*
 * Implements the POSIX stop event and TCP client. StopEvent is a non-blocking pipe, and set()
 * makes its read end readable. TcpClient keeps a non-blocking socket and sends every blocking step
 * (connect, send, receive) through wait(). wait() polls the socket together with that read end, so
 * setting the event from another thread turns any pending wait into kErrorCancelled. The client
 * holds the event by reference, so the event must outlive it.
 */
#include "platform/tcp_client.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace orvex::platform {

// The event is a pipe: set() makes its reading end readable for good.
StopEvent::StopEvent() {
  int ends[2];
  // The ends are non-blocking, so set() never stalls when the pipe is full. If pipe2 fails, both
  // ends stay -1 and valid() reports false.
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    read_ = ends[0];
    write_ = ends[1];
  }
}

StopEvent::~StopEvent() {
  if (read_ >= 0) ::close(read_);
  if (write_ >= 0) ::close(write_);
}

bool StopEvent::valid() const { return read_ >= 0; }

void StopEvent::set() {
  if (write_ < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(write_, &byte, 1);  // a full pipe is set already
}

bool StopEvent::isSet() const {
  pollfd p{read_, POLLIN, 0};
  // A zero timeout makes this a check, not a wait. It is false while the pipe could not be
  // created.
  return read_ >= 0 && poll(&p, 1, 0) > 0;
}

intptr_t StopEvent::waitable() const { return read_; }

TcpClient::TcpClient(const StopEvent& stop) : stop_(stop) {}

TcpClient::~TcpClient() { close(); }

void TcpClient::close() {
  // Resetting to -1 makes close() harmless to repeat, as connect() does before each address and
  // the destructor does at the end.
  if (socket_ >= 0) ::close(static_cast<int>(socket_));
  socket_ = -1;
}

ErrorCode TcpClient::wait(int events) {
  // Maps the kWait flags onto poll events. For example, kWaitWrite (2) alone gives POLLOUT and no
  // POLLIN.
  const short wanted = static_cast<short>(((events & kWaitRead) ? POLLIN : 0) | ((events & kWaitWrite) ? POLLOUT : 0));
  pollfd p[2] = {{static_cast<int>(socket_), wanted, 0},
                 {static_cast<int>(stop_.waitable()), POLLIN, 0}};
  for (;;) {
    // With an infinite timeout, only readiness, the stop pipe or a poll error ends the loop. A
    // signal's EINTR restarts the poll.
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return static_cast<ErrorCode>(errno);
    }
    // The stop pipe is checked first, so a stop wins even when both are ready. Any socket revents,
    // including error or hangup, counts as ready and leaves the caller's send, recv or SO_ERROR to
    // report the cause.
    if (p[1].revents) return kErrorCancelled;
    if (p[0].revents) return kNoError;
  }
}

ErrorCode TcpClient::connect(std::string_view host, uint16_t port) {
  if (!stop_.valid()) return static_cast<ErrorCode>(EBADF);
  if (stop_.isSet()) return kErrorCancelled;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string name(host);
  // A resolver failure and an empty result list are both reported as EHOSTUNREACH. The port is
  // passed as a numeric service string.
  if (getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
    return static_cast<ErrorCode>(EHOSTUNREACH);
  // This code is returned if no address gets as far as setting another code.
  ErrorCode code = static_cast<ErrorCode>(ECONNREFUSED);
  for (addrinfo* a = found; a; a = a->ai_next) {
    // Drops the socket left by a previously failed address before the next one is tried.
    close();
    const int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) {
      code = static_cast<ErrorCode>(errno);
      continue;
    }
    socket_ = s;
    if (::connect(s, a->ai_addr, a->ai_addrlen) == 0) {
      code = kNoError;
      break;
    }
    // EINPROGRESS means the non-blocking connect is under way. Any other errno fails only this
    // address.
    if (errno != EINPROGRESS) {
      code = static_cast<ErrorCode>(errno);
      continue;
    }
    code = wait(kWaitWrite);
    // A stop ends the whole attempt instead of moving on to the next address.
    if (code == kErrorCancelled) break;
    if (code != kNoError) continue;
    int error = 0;
    socklen_t size = sizeof error;
    // Once the socket is writable, SO_ERROR holds the connect outcome. It is 0 on success; a value
    // such as ECONNREFUSED moves on to the next address.
    getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size);
    code = static_cast<ErrorCode>(error);
    if (code == kNoError) break;
  }
  freeaddrinfo(found);
  // After a failure or cancel no socket remains open, so sendAll and receive then return ENOTCONN.
  if (code != kNoError) close();
  return code;
}

ErrorCode TcpClient::sendAll(std::string_view bytes) {
  if (socket_ < 0) return static_cast<ErrorCode>(ENOTCONN);
  while (!bytes.empty()) {
    // Waits before each send, so a stop can interrupt a long transfer between chunks.
    if (const ErrorCode code = wait(kWaitWrite); code != kNoError) return code;
    const ssize_t n = ::send(static_cast<int>(socket_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return static_cast<ErrorCode>(errno);
    }
    // send may take only part of the data; the rest goes around the loop.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return kNoError;
}

ErrorCode TcpClient::receive(char* buffer, size_t capacity, size_t& received) {
  received = 0;
  if (socket_ < 0) return static_cast<ErrorCode>(ENOTCONN);
  while (received < capacity) {
    if (const ErrorCode code = wait(kWaitRead); code != kNoError) return code;
    const ssize_t n = ::recv(static_cast<int>(socket_), buffer + received, capacity - received, 0);
    if (n == 0) break;  // the server closed the connection
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      return static_cast<ErrorCode>(errno);
    }
    // Several reads can fill the buffer. The loop ends only when it is full or the peer closes.
    received += static_cast<size_t>(n);
  }
  return kNoError;
}

}  // namespace orvex::platform
