// Test doubles of the platform pieces the dialog uses: a dialog window that
// answers message boxes and choosers from a script and queues posted
// messages for the test to deliver, and settings kept in memory.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_window.h"
#include "platform/settings.h"

namespace orvex::test {

class MemorySettings final : public platform::Settings {
 public:
  std::optional<std::u16string> readText(std::u16string_view key, std::u16string_view name) override;
  bool writeText(std::u16string_view key, std::u16string_view name, std::u16string_view value) override;
  std::optional<int64_t> readTime(std::u16string_view key, std::u16string_view name) override;
  bool writeTime(std::u16string_view key, std::u16string_view name, int64_t seconds) override;

 private:
  std::mutex lock_;
  std::map<std::u16string, std::u16string> texts_;
  std::map<std::u16string, int64_t> times_;
};

class ScriptedWindow final : public platform::DialogWindow {
 public:
  ScriptedWindow();

  struct Box {
    std::string text;  // UTF-8, for readable test failures
    std::string caption;
    uint32_t type;
  };
  // The answer to the next message box, and what happens as it is given.
  struct Answer {
    int result;
    std::function<void()> whileShown;
  };

  // DialogWindow
  std::u16string text(int controlId) const override;
  void setText(int controlId, std::u16string_view text) override;
  void setCaption(std::u16string_view caption) override { caption_ = caption; }
  void centreOnParent() override {}
  void showProgressBand(bool shown) override { bandShown = shown; ++bandChanges; }
  void setProgress(int percent) override { progress.push_back(percent); }
  int messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override;
  std::optional<std::u16string> chooseFile(std::u16string_view filter) override;
  std::optional<std::u16string> chooseFolder(std::u16string_view title, std::u16string_view initial) override;
  void showAbout(const platform::AboutText& about) override { abouts.push_back(about); }
  bool openUrl(std::u16string_view url) override;
  void end(int result) override { ended = result; }
  // Any thread; `onPost` (when set) runs after the message is queued, on
  // the posting thread.
  void post(uint32_t message, intptr_t param) override;

  // Delivers the messages queued now.
  void deliverQueued(platform::DialogEvents& events);

  // Delivers posted messages to `events` until `done` holds after one of
  // them, or `timeout` passes; false on time-out.
  bool pump(platform::DialogEvents& events, const std::function<bool()>& done,
            std::chrono::seconds timeout = std::chrono::seconds(60));
  // Waits for the next posted message of kind `message`, delivering all
  // before it.
  bool pumpUntilPosted(platform::DialogEvents& events, uint32_t message,
                       std::chrono::seconds timeout = std::chrono::seconds(60));

  // The script.
  std::deque<Answer> answers;                      // message boxes; none left: Cancel
  std::deque<std::optional<std::u16string>> files;    // file chooser
  std::deque<std::optional<std::u16string>> folders;  // folder chooser
  std::function<void(uint32_t message)> onPost;

  // What happened.
  std::vector<Box> boxes;
  std::vector<std::u16string> folderChooserStarts;
  std::vector<platform::AboutText> abouts;
  std::vector<std::u16string> openedUrls;
  std::vector<int> progress;
  std::vector<std::u16string> statusTexts;  // every text given to the status control
  bool bandShown = true;
  int bandChanges = 0;
  std::optional<int> ended;
  std::u16string caption_;

 private:
  std::map<int, std::u16string> texts_;
  std::mutex queueLock_;
  std::condition_variable queued_;
  std::deque<std::pair<uint32_t, intptr_t>> queue_;
};

std::string utf8(std::u16string_view text);

}  // namespace orvex::test
