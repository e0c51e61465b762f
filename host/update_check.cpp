/*
 * Runs at most one update check at a time on a worker thread. start() tests the stored time of the
 * last completed check, then launches run(), which parses the address, sends the request through a
 * TcpClient tied to the stop event, and parses the reply. lock_ guards notify_ and result_, which
 * both the worker and the calling thread touch. stop() must join the worker before a new start or
 * before destruction.
 */
#include "host/update_check.h"

#include <chrono>
#include <system_error>

#include "host/update_reply.h"
#include "platform/codepage.h"

namespace orvex {
namespace {

int64_t secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The server's reply is read into a buffer of this size, one byte kept
// free as the original client did.
constexpr size_t kReplyLimit = 1023;

}  // namespace

UpdateCheck::~UpdateCheck() { stop(); }

bool UpdateCheck::due(std::optional<int64_t> last, int64_t now) {
  if (!last) return true;
  // A last time ahead of now is never due: with last 1000, now 500 is not due, and now 1297000 is
  // the first due time.
  return now >= *last && now - *last >= kInterval;
}

bool UpdateCheck::start(std::u16string_view address, platform::DialogWindow* notify) {
  stop();
  if (!due(settings_.readTime(kUpdateKey, kLastUpdateValue), secondsNow())) return false;
  auto stopEvent = std::make_unique<platform::StopEvent>();
  if (!stopEvent->valid()) return false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    notify_ = notify;
  }
  // The event must exist before the thread starts, because run() hands *stopEvent_ to the client.
  stopEvent_ = std::move(stopEvent);
  try {
    thread_ = std::thread(&UpdateCheck::run, this, platform::utf16ToUtf8(address));
  } catch (const std::system_error&) {
    // std::thread throws when no thread can be created, so nothing is running and the event is
    // dropped.
    stopEvent_.reset();
    return false;
  }
  return true;
}

void UpdateCheck::stop() {
  if (stopEvent_) stopEvent_->set();
  if (thread_.joinable()) thread_.join();
  stopEvent_.reset();
}

void UpdateCheck::forgetWindow(platform::DialogWindow* window) {
  std::lock_guard<std::mutex> hold(lock_);
  if (notify_ == window) notify_ = nullptr;
}

UpdateCheck::Result UpdateCheck::result() const {
  std::lock_guard<std::mutex> hold(lock_);
  return result_;
}

void UpdateCheck::run(std::string address) {
  std::optional<UpdateReply> reply;
  if (const std::optional<HttpAddress> http = parseHttpAddress(address)) {
    platform::TcpClient client(*stopEvent_);
    std::string response(kReplyLimit, '\0');
    size_t received = 0;
    if (client.connect(http->host, http->port) == kNoError && client.sendAll(updateRequest(*http)) == kNoError &&
        client.receive(response.data(), response.size(), received) == kNoError) {
      response.resize(received);
      reply = parseUpdateReply(response);
    }
  }
  if (reply) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      result_.available = reply->available;
      result_.newestVersion = platform::utf8ToUtf16(reply->newestVersion);
      result_.downloadAddress = platform::utf8ToUtf16(reply->downloadAddress);
    }
    // The time is stored only after a parsed reply, so a failed check is due again at the next
    // start.
    settings_.writeTime(kUpdateKey, kLastUpdateValue, secondsNow());
  }
  std::lock_guard<std::mutex> hold(lock_);
  // Posting while holding lock_ keeps forgetWindow() from clearing the window between the test and
  // the post.
  if (notify_) notify_->post(platform::updateCheckMessage(), reply ? 1 : 0);
}

}  // namespace orvex
