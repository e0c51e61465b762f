/*
 * Implements the test doubles for the dialog. The settings double keeps texts and times in two
 * mutex-guarded maps keyed by "key\name". The window double records what the dialog shows, and
 * answers message boxes and choosers from queues the test fills beforehand; an empty queue acts
 * like a cancel. Messages posted from any thread go into a locked queue, and they reach a
 * DialogEvents object only when the test thread calls deliverQueued, pump or pumpUntilPosted, so
 * the handlers always run on the test thread.
 */
#include "tests/host/scripted_window.h"

#include "platform/codepage.h"
#include "resources/resource_ids.h"

namespace orvex::test {

// Gives UTF-8 copies of UTF-16 text so test failures and recorded boxes print readably.
std::string utf8(std::u16string_view text) { return platform::utf16ToUtf8(text); }

namespace {
// Joins key and name with a backslash, e.g. "Recently" and "Save Folder" give "Recently\Save
// Folder", which is then the key in the map.
std::u16string path(std::u16string_view key, std::u16string_view name) {
  std::u16string p(key);
  p += u'\\';
  p += name;
  return p;
}
}  // namespace

// Texts and times live in separate maps, so a name written as a text is absent when it is read as
// a time.
std::optional<std::u16string> MemorySettings::readText(std::u16string_view key, std::u16string_view name) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto it = texts_.find(path(key, name));
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

// Writing never fails here, so the code under test always sees success; an existing value under
// the same path is replaced.
bool MemorySettings::writeText(std::u16string_view key, std::u16string_view name, std::u16string_view value) {
  std::lock_guard<std::mutex> hold(lock_);
  texts_[path(key, name)] = std::u16string(value);
  return true;
}

std::optional<int64_t> MemorySettings::readTime(std::u16string_view key, std::u16string_view name) {
  std::lock_guard<std::mutex> hold(lock_);
  const auto it = times_.find(path(key, name));
  if (it == times_.end()) return std::nullopt;
  return it->second;
}

bool MemorySettings::writeTime(std::u16string_view key, std::u16string_view name, int64_t seconds) {
  std::lock_guard<std::mutex> hold(lock_);
  times_[path(key, name)] = seconds;
  return true;
}

// As the dialog template has it.
ScriptedWindow::ScriptedWindow() { texts_[IDC_IMPORT] = u"Import"; }

// A control whose text was never set reads as empty, except the import button, which the
// constructor fills.
std::u16string ScriptedWindow::text(int controlId) const {
  const auto it = texts_.find(controlId);
  return it == texts_.end() ? std::u16string() : it->second;
}

// Each text given to the status control is also appended to statusTexts, so a test can check the
// order of status messages and not only the last one.
void ScriptedWindow::setText(int controlId, std::u16string_view text) {
  texts_[controlId] = std::u16string(text);
  if (controlId == IDC_STATUS) statusTexts.emplace_back(text);
}

// The box is recorded before an answer is taken, so it appears in boxes even when no answer is
// scripted and Cancel is returned.
int ScriptedWindow::messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) {
  boxes.push_back({utf8(text), utf8(caption), type});
  if (answers.empty()) return platform::kResultCancel;
  Answer answer = std::move(answers.front());
  answers.pop_front();
  // whileShown runs before the result is returned, so the test can act while the dialog is still
  // waiting on the box.
  if (answer.whileShown) answer.whileShown();
  return answer.result;
}

// A queued nullopt stands for a chooser the user dismissed, and an empty queue gives the same
// result.
std::optional<std::u16string> ScriptedWindow::chooseFile(std::u16string_view) {
  if (files.empty()) return std::nullopt;
  auto file = files.front();
  files.pop_front();
  return file;
}

std::optional<std::u16string> ScriptedWindow::chooseFolder(std::u16string_view, std::u16string_view initial) {
  // The starting folder is recorded even when no answer is scripted.
  folderChooserStarts.emplace_back(initial);
  if (folders.empty()) return std::nullopt;
  auto folder = folders.front();
  folders.pop_front();
  return folder;
}

bool ScriptedWindow::openUrl(std::u16string_view url) {
  openedUrls.emplace_back(url);
  return true;
}

// The lock is released before notifying and before onPost runs, so onPost can call post again
// without deadlocking.
void ScriptedWindow::post(uint32_t message, intptr_t param) {
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    queue_.emplace_back(message, param);
  }
  queued_.notify_all();
  if (onPost) onPost(message);
}

void ScriptedWindow::deliverQueued(platform::DialogEvents& events) {
  std::deque<std::pair<uint32_t, intptr_t>> messages;
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    // The queue is swapped out under the lock and delivered after it is released, so handlers can
    // post. Messages they post wait for the next call.
    messages.swap(queue_);
  }
  for (const auto& [message, param] : messages) events.onPosted(message, param);
}

// The deadline is checked only after a wait that found no message.
bool ScriptedWindow::pump(platform::DialogEvents& events, const std::function<bool()>& done,
                          std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    std::optional<std::pair<uint32_t, intptr_t>> message;
    {
      // Short waits: `done` may turn true without a message (a worker that
      // stopped in a test hook).
      std::unique_lock<std::mutex> hold(queueLock_);
      // Each wait is bounded at 10 ms, so done is re-evaluated at least that often even when no
      // message comes.
      if (queued_.wait_for(hold, std::chrono::milliseconds(10), [this] { return !queue_.empty(); })) {
        message = queue_.front();
        queue_.pop_front();
      }
    }
    if (message) events.onPosted(message->first, message->second);
    else if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

// Forwards each call to events through the Watch wrapper below. Because done is tested after each
// delivered message, pumping stops right after the first `message`, and later queued messages are
// left in the queue.
bool ScriptedWindow::pumpUntilPosted(platform::DialogEvents& events, uint32_t message, std::chrono::seconds timeout) {
  // Passes everything on and notes when `message` went by.
  struct Watch final : platform::DialogEvents {
    Watch(platform::DialogEvents& events, uint32_t message) : events(events), message(message) {}
    void onInit(platform::DialogWindow& window) override { events.onInit(window); }
    void onCommand(int id) override { events.onCommand(id); }
    void onPosted(uint32_t m, intptr_t param) override {
      events.onPosted(m, param);
      // seen stays true once set, so later messages cannot clear it before pump checks it.
      seen = seen || m == message;
    }
    void onDestroy() override { events.onDestroy(); }
    platform::DialogEvents& events;
    uint32_t message;
    bool seen = false;
  } watch(events, message);
  return pump(watch, [&] { return watch.seen; }, timeout);
}

}  // namespace orvex::test
