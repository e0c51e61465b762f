/*
 * A TCP client on a non-blocking socket whose connect, send and receive block by waiting on socket
 * events together with a StopEvent, so another thread can cancel them. The stop event is
 * manual-reset: once set it stays set, and every later wait returns kErrorCancelled. The writable_
 * and readable_ flags remember events, because each enumeration resets the socket event. Errors
 * are Winsock codes.
 */
#include "platform/tcp_client.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <string>

namespace orvex::platform {

// Manual-reset and initially unset; the handle is null when creation fails, which valid() reports.
StopEvent::StopEvent() { event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr); }

StopEvent::~StopEvent() {
  if (event_) CloseHandle(event_);
}

bool StopEvent::valid() const { return event_ != nullptr; }

void StopEvent::set() {
  if (event_) SetEvent(event_);
}

// Zero timeout: a poll that never blocks.
bool StopEvent::isSet() const { return event_ && WaitForSingleObject(event_, 0) == WAIT_OBJECT_0; }

intptr_t StopEvent::waitable() const { return reinterpret_cast<intptr_t>(event_); }

namespace {

SOCKET asSocket(intptr_t s) { return static_cast<SOCKET>(s); }
constexpr intptr_t kNoSocket = static_cast<intptr_t>(INVALID_SOCKET);

}  // namespace

TcpClient::TcpClient(const StopEvent& stop) : stop_(stop) {
  socket_ = kNoSocket;
  WSADATA data;
  // A successful WSAStartup is matched by WSACleanup in the destructor.
  winsockStarted_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

TcpClient::~TcpClient() {
  close();
  if (winsockStarted_) WSACleanup();
}

void TcpClient::close() {
  if (socket_ != kNoSocket) closesocket(asSocket(socket_));
  socket_ = kNoSocket;
  if (socketEvent_) WSACloseEvent(socketEvent_);
  socketEvent_ = nullptr;
}

// The socket's network events are tied to socketEvent_ (WSAEventSelect,
// which also makes the socket non-blocking); a wait is on it and the stop
// event together.
ErrorCode TcpClient::wait(int events) {
  HANDLE handles[2] = {reinterpret_cast<HANDLE>(stop_.waitable()), socketEvent_};
  for (;;) {
    // The stop event comes first, and WaitForMultipleObjects reports the lowest signalled index,
    // so cancellation wins when both are signalled.
    const DWORD which = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (which == WAIT_OBJECT_0) return kErrorCancelled;
    if (which != WAIT_OBJECT_0 + 1) return GetLastError();
    WSANETWORKEVENTS happened{};
    // This call also resets socketEvent_, so events not handled now survive only in the flags.
    if (WSAEnumNetworkEvents(asSocket(socket_), socketEvent_, &happened) != 0) return WSAGetLastError();
    if (happened.lNetworkEvents & FD_CONNECT) {
      if (happened.iErrorCode[FD_CONNECT_BIT] != 0) return happened.iErrorCode[FD_CONNECT_BIT];
      connected_ = true;
    }
    // Winsock signals FD_WRITE only after connecting or after a send that would block, so a
    // completed connect also counts as writable.
    if (happened.lNetworkEvents & (FD_WRITE | FD_CONNECT)) writable_ = true;
    if (happened.lNetworkEvents & FD_READ) readable_ = true;
    if (happened.lNetworkEvents & FD_CLOSE) {
      readable_ = true;  // recv() tells the end (0) or the error
      writable_ = true;
    }
    // Events that were not asked for only update the flags, and the loop waits again.
    if (((events & kWaitWrite) && writable_) || ((events & kWaitRead) && readable_)) return kNoError;
  }
}

ErrorCode TcpClient::connect(std::string_view host, uint16_t port) {
  if (!winsockStarted_) return WSASYSNOTREADY;
  if (!stop_.valid()) return ERROR_INVALID_HANDLE;
  if (stop_.isSet()) return kErrorCancelled;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string name(host);
  // On Windows getaddrinfo's error codes are Winsock codes, so they are returned as they are.
  if (const int error = getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found); error != 0 || !found)
    return error != 0 ? static_cast<ErrorCode>(error) : static_cast<ErrorCode>(WSAHOST_NOT_FOUND);
  ErrorCode code = WSAECONNREFUSED;
  for (addrinfo* a = found; a; a = a->ai_next) {
    // Drops the socket and event of the previous address's attempt.
    close();
    const SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == INVALID_SOCKET) {
      code = WSAGetLastError();
      continue;
    }
    socket_ = static_cast<intptr_t>(s);
    socketEvent_ = WSACreateEvent();
    connected_ = writable_ = readable_ = false;
    if (socketEvent_ == WSA_INVALID_EVENT ||
        WSAEventSelect(s, socketEvent_, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
      socketEvent_ = socketEvent_ == WSA_INVALID_EVENT ? nullptr : socketEvent_;
      code = WSAGetLastError();
      continue;
    }
    // A non-blocking connect reports WSAEWOULDBLOCK while in progress; its result arrives as
    // FD_CONNECT in wait().
    if (::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) != 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
      code = WSAGetLastError();
      continue;
    }
    code = wait(kWaitWrite);
    // A refused connect moves on to the next address; cancellation stops trying.
    if (code == kNoError || code == kErrorCancelled) break;
  }
  freeaddrinfo(found);
  // After failure or cancellation socket_ is kNoSocket again.
  if (code != kNoError) close();
  return code;
}

ErrorCode TcpClient::sendAll(std::string_view bytes) {
  if (socket_ == kNoSocket) return WSAENOTCONN;
  while (!bytes.empty()) {
    // 64 KiB chunks keep the count within int.
    const int chunk = bytes.size() > 0x10000 ? 0x10000 : static_cast<int>(bytes.size());
    const int n = send(asSocket(socket_), bytes.data(), chunk, 0);
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) return WSAGetLastError();
      // Clearing the flag makes wait() block for the next FD_WRITE instead of returning at once on
      // an old one.
      writable_ = false;
      if (const ErrorCode code = wait(kWaitWrite); code != kNoError) return code;
      continue;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return kNoError;
}

// Fills the buffer until it is full or the server closes. With capacity 100 and a server that
// sends 40 bytes and closes, received is 40 and the result is kNoError.
ErrorCode TcpClient::receive(char* buffer, size_t capacity, size_t& received) {
  received = 0;
  if (socket_ == kNoSocket) return WSAENOTCONN;
  while (received < capacity) {
    const size_t left = capacity - received;
    const int n = recv(asSocket(socket_), buffer + received, left > 0x10000 ? 0x10000 : static_cast<int>(left), 0);
    if (n == 0) break;  // the server closed the connection
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) return WSAGetLastError();
      readable_ = false;
      if (const ErrorCode code = wait(kWaitRead); code != kNoError) return code;
      continue;
    }
    received += static_cast<size_t>(n);
  }
  return kNoError;
}

}  // namespace orvex::platform
