// An IPv4 TCP client whose every wait can be ended by a stop event, for
// the update check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/error_code.h"

namespace orvex::platform {

// A manual-reset event that a thread sets to stop another thread's waits.
class StopEvent {
 public:
  StopEvent();
  ~StopEvent();
  StopEvent(const StopEvent&) = delete;
  StopEvent& operator=(const StopEvent&) = delete;

  // False when the system could not create it.
  bool valid() const;
  void set();
  bool isSet() const;
  // Internal: the handle (Windows) or the readable end of a pipe (POSIX)
  // that the client waits on.
  intptr_t waitable() const;

 private:
#ifdef _WIN32
  void* event_ = nullptr;
#else
  int read_ = -1;
  int write_ = -1;
#endif
};

class TcpClient {
 public:
  explicit TcpClient(const StopEvent& stop);
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Resolves `host` (IPv4 only) and connects to the first address that
  // answers. Every function returns 0, a system error code, or
  // kErrorCancelled when the stop event was set.
  ErrorCode connect(std::string_view host, uint16_t port);
  ErrorCode sendAll(std::string_view bytes);
  // Reads until the peer closes the connection or `capacity` bytes have
  // come; `received` is the count either way.
  ErrorCode receive(char* buffer, size_t capacity, size_t& received);

 private:
  static constexpr int kWaitRead = 1;
  static constexpr int kWaitWrite = 2;
  // Waits until the socket is ready for `events` or the stop event is set.
  ErrorCode wait(int events);
  void close();

  const StopEvent& stop_;
  intptr_t socket_ = -1;
#ifdef _WIN32
  void* socketEvent_ = nullptr;
  bool winsockStarted_ = false;
  // Network events seen and not yet used up.
  bool connected_ = false;
  bool writable_ = false;
  bool readable_ = false;
#endif
};

}  // namespace orvex::platform
