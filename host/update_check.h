// The automatic update check: at most one thread that asks the maker's
// server whether a newer version exists, stoppable at any wait through an
// event, and run at most once in 15 days.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/dialog_window.h"
#include "platform/settings.h"
#include "platform/tcp_client.h"

namespace orvex {

class UpdateCheck {
 public:
  // Seconds between two completed checks.
  static constexpr int64_t kInterval = 1296000;  // 15 days

  explicit UpdateCheck(platform::Settings& settings) : settings_(settings) {}
  // Stops a running check and waits for it.
  ~UpdateCheck();
  UpdateCheck(const UpdateCheck&) = delete;
  UpdateCheck& operator=(const UpdateCheck&) = delete;

  // Stops a running check; then, unless the last completed check
  // ("Update"\"Last Update") is less than kInterval ago (or in the future),
  // starts one that asks `address` and posts updateCheckMessage() to
  // `notify` when it ends: parameter 1 when the check completed, else 0.
  // Returns whether a check was started.
  bool start(std::u16string_view address, platform::DialogWindow* notify);
  // Sets the stop event and waits for the check thread without time limit.
  void stop();
  // Nothing is posted to `window` any more (it is going away).
  void forgetWindow(platform::DialogWindow* window);

  struct Result {
    bool available = false;
    std::u16string newestVersion;
    std::u16string downloadAddress;
  };
  // What the last completed check found.
  Result result() const;

  // Whether a check is due at `now` after one completed at `last`.
  static bool due(std::optional<int64_t> last, int64_t now);

 private:
  void run(std::string address);

  platform::Settings& settings_;
  mutable std::mutex lock_;  // guards notify_ and result_
  platform::DialogWindow* notify_ = nullptr;
  Result result_;
  std::unique_ptr<platform::StopEvent> stopEvent_;
  std::thread thread_;
};

// The settings names of the update check.
inline constexpr char16_t kUpdateKey[] = u"Update";
inline constexpr char16_t kLastUpdateValue[] = u"Last Update";

}  // namespace orvex
