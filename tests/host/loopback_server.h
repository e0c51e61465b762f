// A tiny HTTP server on 127.0.0.1 for the update check's tests: it reads a
// request up to its empty line and answers with a fixed reply, or holds the
// connection without answering.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace orvex::test {

class LoopbackServer {
 public:
  enum class Mode { Reply, Stall };
  explicit LoopbackServer(std::string reply, Mode mode = Mode::Reply);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  uint16_t port() const { return port_; }
  std::string lastRequest() const;
  int connections() const { return connections_.load(); }
  // The address of the update check on this server ("%d" and "%s" stay).
  std::u16string checkAddress() const;

 private:
  void serve();

  std::string reply_;
  Mode mode_;
  intptr_t listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex lock_;
  std::string lastRequest_;
  std::thread thread_;
};

}  // namespace orvex::test
