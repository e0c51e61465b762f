// The import dialog on a terminal: the dialog's controls drawn as a text
// form on the controlling terminal, keys for its buttons, typed paths for
// its choosers, and message boxes as prompts.
//
//   Tessaport
//   Please select the SWF file to be imported and the output folder, ...
//
//   Import File(*.swf):   [F] Browser
//     /home/me/movie.swf
//   Output Folder:        [O] Select
//     /home/me/out
//
//   [Enter] Import   [A] About   [U] Check Updates   [Esc] Close
//
//   Saving /home/me/out/movie_import/movie/DOMDocument.xml
//   [##############                          ]  35%
//
// The terminal is /dev/tty, or the device named by the environment
// variable TESSAPORT_TERMINAL; "none" there (or no terminal at all) makes
// the dialog end at once as if closed with Cancel, so a host without a
// terminal never waits for input that cannot come.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/codepage.h"
#include "platform/dialog_window.h"
#include "platform/url_opener.h"
#include "resources/dialog_texts.h"
#include "resources/resource_ids.h"

namespace orvex::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr char kEscape = 0x1B;
constexpr char kInterrupt = 0x03;  // Ctrl-C: with ISIG off it is a key like Escape
constexpr char kKillLine = 0x15;   // Ctrl-U
// Progress alone redraws the form at most this often.
constexpr auto kRedrawInterval = std::chrono::milliseconds(50);

std::string utf8(std::u16string_view text) { return utf16ToUtf8(text); }

// A control's text without its "&" mnemonic marks ("&&" stays one "&").
std::string withoutMnemonic(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// `text` broken into lines of at most `width` columns at spaces (bytes
// counted, which is close enough for the texts shown here).
std::string wrapped(std::string_view text, size_t width, std::string_view indent) {
  std::string out;
  while (!text.empty()) {
    size_t cut = text.size();
    if (cut > width) {
      cut = text.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
    }
    out += indent;
    out += text.substr(0, cut);
    out += "\r\n";
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return out;
}

// The terminal while the dialog or a message box uses it: opened, switched
// to reading single keys without echo, restored when it goes.
class Terminal {
 public:
  Terminal() {
    const char* name = getenv("TESSAPORT_TERMINAL");
    if (!name || !*name) name = "/dev/tty";
    if (std::string_view(name) == "none") return;
    fd_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return;
    if (tcgetattr(fd_, &saved_) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &raw);
  }
  ~Terminal() {
    if (fd_ < 0) return;
    tcsetattr(fd_, TCSANOW, &saved_);
    ::close(fd_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool usable() const { return fd_ >= 0 && !lost_; }
  int fd() const { return fd_; }

  void write(std::string_view text) {
    while (usable() && !text.empty()) {
      const ssize_t n = ::write(fd_, text.data(), text.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        lost_ = true;
        return;
      }
      text.remove_prefix(static_cast<size_t>(n));
    }
  }

  size_t columns() const {
    winsize ws{};
    if (fd_ >= 0 && ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col >= 20) return ws.ws_col;
    return 80;
  }

  // Reads what has arrived (waiting for it); false when the terminal is
  // gone.
  bool readMore() {
    char buffer[256];
    for (;;) {
      if (!usable()) return false;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        pending_.append(buffer, static_cast<size_t>(n));
        return true;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      lost_ = true;
      return false;
    }
  }
  // Keys typed ahead (or pasted) wait here for whoever reads next: the
  // form, a prompt or a message box.
  bool hasPending() const { return !pending_.empty(); }

  // One key: a byte, or a whole escape sequence (cursor keys and the
  // like); empty when the terminal is gone.
  std::string nextKey() {
    if (pending_.empty() && !readMore()) return {};
    size_t length = 1;
    if (pending_[0] == kEscape && pending_.size() > 1 && (pending_[1] == '[' || pending_[1] == 'O')) {
      length = 2;
      while (length < pending_.size() && !(pending_[length] >= 0x40 && pending_[length] <= 0x7E)) ++length;
      length = std::min(length + 1, pending_.size());
    }
    std::string key = pending_.substr(0, length);
    pending_.erase(0, length);
    return key;
  }
  void markLost() { lost_ = true; }

  // Asks `question` until OK or Cancel is answered; an OK-only box takes
  // any answer as OK.
  int ask(const std::string& text, const std::string& caption, uint32_t type) {
    const bool okCancel = (type & 0x0F) == kBoxOkCancel;
    std::string box = "\r\n  " + caption + "\r\n" + wrapped(text, columns() - 4, "  ");
    box += okCancel ? "  [Enter] OK   [Esc] Cancel\r\n" : "  [Enter] OK\r\n";
    write(box);
    for (;;) {
      const std::string keys = nextKey();
      if (keys.empty()) return okCancel ? kResultCancel : kResultOk;  // the terminal is gone
      if (keys.size() > 1) continue;  // a cursor key
      const char key = keys[0];
      if (key == '\r' || key == '\n' || key == 'o' || key == 'O' || key == 'y' || key == 'Y') return kResultOk;
      if (key == kEscape || key == kInterrupt || key == 'c' || key == 'C' || key == 'n' || key == 'N')
        return okCancel ? kResultCancel : kResultOk;
    }
  }

  // A line typed after `prompt`, starting as `initial`; nothing on Escape.
  std::optional<std::string> readLine(const std::string& prompt, std::string line) {
    write("\r\n" + prompt + line);
    for (;;) {
      const std::string key = nextKey();
      if (key.empty()) return std::nullopt;
      if (key.size() > 1) continue;  // a cursor key: ignored
      const char c = key[0];
      if (c == '\r' || c == '\n') {
        write("\r\n");
        return line;
      }
      if (c == kEscape || c == kInterrupt) return std::nullopt;
      if (c == 0x7F || c == 0x08) {
        if (line.empty()) continue;
        // One UTF-8 character back.
        size_t cut = line.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
        write("\b \b");
      } else if (c == kKillLine) {
        line.clear();
        write("\r\033[K" + prompt);
      } else if (static_cast<unsigned char>(c) >= 0x20) {
        line += c;
        write(key);
      }
    }
  }

 private:
  int fd_ = -1;
  bool lost_ = false;
  termios saved_{};
  std::string pending_;
};

class TerminalDialog final : public DialogWindow {
 public:
  explicit TerminalDialog(Terminal& terminal) : terminal_(terminal) {
    texts_[IDC_IMPORT] = utf8ToUtf16(TEXT_IMPORT_BUTTON);
    texts_[IDC_STATUS] = utf8ToUtf16(TEXT_STATUS);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead_ = ends[0];
      wakeWrite_ = ends[1];
    }
  }
  ~TerminalDialog() override {
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
  }

  int run(DialogEvents& events) {
    if (wakeRead_ < 0) return kResultCancel;
    events.onInit(*this);
    draw();
    while (!ended_) {
      if (!terminal_.usable()) {
        // The terminal went away: nobody can answer any more.
        result_ = kResultCancel;
        break;
      }
      int timeout = -1;
      if (dirty_) {
        const auto wait = kRedrawInterval - (Clock::now() - lastDraw_);
        timeout = static_cast<int>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
      }
      if (terminal_.hasPending()) timeout = 0;
      pollfd p[2] = {{terminal_.fd(), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
      if (poll(p, 2, timeout) < 0 && errno != EINTR) {
        terminal_.markLost();
        continue;
      }
      if (p[1].revents) deliverPosted(events);
      if (!ended_ && p[0].revents) {
        if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
          terminal_.markLost();
          continue;
        }
        terminal_.readMore();
      }
      // One key at a time: a command may open a prompt that reads the
      // keys typed after it.
      if (!ended_ && terminal_.hasPending()) handleKey(events, terminal_.nextKey());
      if (dirty_ && Clock::now() - lastDraw_ >= kRedrawInterval) draw();
    }
    events.onDestroy();
    terminal_.write("\r\n");
    return result_;
  }

  std::u16string text(int controlId) const override {
    const auto it = texts_.find(controlId);
    return it == texts_.end() ? std::u16string() : it->second;
  }
  void setText(int controlId, std::u16string_view text) override {
    texts_[controlId] = std::u16string(text);
    changed(controlId != IDC_STATUS);
  }
  void setCaption(std::u16string_view caption) override {
    caption_ = utf8(caption);
    changed(true);
  }
  void centreOnParent() override {}
  void showProgressBand(bool shown) override {
    bandShown_ = shown;
    changed(true);
  }
  void setProgress(int percent) override {
    percent_ = percent;
    changed(false);
  }

  int messageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) override {
    draw();
    const int result = terminal_.ask(utf8(text), utf8(caption), type);
    changed(true);
    return result;
  }
  std::optional<std::u16string> chooseFile(std::u16string_view) override {
    return choose("  Import File(*.swf): ", text(IDC_SWF_PATH));
  }
  std::optional<std::u16string> chooseFolder(std::u16string_view title, std::u16string_view initial) override {
    std::string prompt = "  " + utf8(title) + " ";
    return choose(prompt, std::u16string(initial.empty() ? text(IDC_OUTPUT_FOLDER) : initial));
  }
  void showAbout(const AboutText& about) override {
    draw();
    std::string box = utf8(about.productName) + " " + utf8(about.productVersion) + "\r\n  " +
                      utf8(about.legalNotice) + "\r\n  " + utf8(about.homePage) + "\r\n  " +
                      utf8(about.supportAddress);
    terminal_.ask(box, withoutMnemonic(TEXT_ABOUT_LINK), kBoxOk);
    changed(true);
  }
  bool openUrl(std::u16string_view url) override { return openUrlInBrowser(url); }

  void end(int result) override {
    result_ = result;
    ended_ = true;
  }

  void post(uint32_t message, intptr_t param) override {
    {
      std::lock_guard<std::mutex> hold(queueLock_);
      queue_.emplace_back(message, param);
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);  // full: a wake-up is pending anyway
  }

 private:
  void changed(bool urgent) {
    dirty_ = true;
    if (urgent) lastDraw_ = Clock::time_point();  // redraw at the next turn
  }

  std::optional<std::u16string> choose(const std::string& prompt, std::u16string initial) {
    draw();
    std::optional<std::string> line = terminal_.readLine(prompt, utf8(initial));
    changed(true);
    if (!line || line->empty()) return std::nullopt;
    return utf8ToUtf16(*line);
  }

  void deliverPosted(DialogEvents& events) {
    char drain[64];
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    // Only what is queued now: a busy worker keeps posting, and keys must
    // get their turn.
    std::deque<std::pair<uint32_t, intptr_t>> messages;
    {
      std::lock_guard<std::mutex> hold(queueLock_);
      messages.swap(queue_);
    }
    for (const auto& [message, param] : messages) {
      if (ended_) return;
      events.onPosted(message, param);
    }
  }

  void handleKey(DialogEvents& events, const std::string& key) {
    if (key.size() != 1) return;  // gone, or a cursor key
    const char c = key[0];
    int command = 0;
    if (c == kEscape || c == kInterrupt || c == 'q' || c == 'Q') {
      command = kResultCancel;
    } else if (c == '\r' || c == '\n' || c == 'i' || c == 'I') {
      command = IDC_IMPORT;  // the default button
    } else if (c == 'f' || c == 'F' || c == 'b' || c == 'B') {
      command = IDC_BROWSE;
    } else if (c == 'o' || c == 'O' || c == 's' || c == 'S') {
      command = IDC_SELECT_FOLDER;
    } else if (c == 'a' || c == 'A') {
      command = IDC_ABOUT;
    } else if (c == 'u' || c == 'U') {
      command = IDC_CHECK_UPDATES;
    }
    if (command) {
      events.onCommand(command);
      changed(true);
    }
  }

  void draw() {
    const size_t width = terminal_.columns();
    std::string screen = "\033[H\033[J";
    screen += "  \033[1m" + caption_ + "\033[0m\r\n\r\n";
    screen += wrapped(TEXT_GUIDE, width - 4, "  ");
    screen += "\r\n";
    auto entry = [&](const char* label, const char* button, char key, int id) {
      std::string line = "  " + withoutMnemonic(label);
      line.resize(std::max<size_t>(line.size() + 1, 24), ' ');
      line += std::string("[") + key + "] " + withoutMnemonic(button) + "\r\n";
      const std::string value = utf8(text(id));
      line += "    " + (value.empty() ? std::string("-") : value) + "\r\n";
      return line;
    };
    screen += entry(TEXT_IMPORT_FILE_LABEL, TEXT_BROWSE_BUTTON, 'F', IDC_SWF_PATH);
    screen += entry(TEXT_OUTPUT_FOLDER_LABEL, TEXT_SELECT_BUTTON, 'O', IDC_OUTPUT_FOLDER);
    screen += "\r\n  [Enter] " + utf8(text(IDC_IMPORT)) + "   [A] " + withoutMnemonic(TEXT_ABOUT_LINK) +
              "   [U] " + withoutMnemonic(TEXT_CHECK_UPDATES_LINK) + "   [Esc] Close\r\n";
    if (bandShown_) {
      screen += "\r\n" + wrapped(utf8(text(IDC_STATUS)), width - 4, "  ");
      const int cells = static_cast<int>(std::min<size_t>(width, 60)) - 14;
      const int filled = cells * std::clamp(percent_, 0, 100) / 100;
      screen += "  [" + std::string(static_cast<size_t>(filled), '#') +
                std::string(static_cast<size_t>(cells - filled), ' ') + "] " + std::to_string(percent_) + "%\r\n";
    }
    terminal_.write(screen);
    dirty_ = false;
    lastDraw_ = Clock::now();
  }

  Terminal& terminal_;
  std::string caption_;
  std::map<int, std::u16string> texts_;
  bool bandShown_ = true;
  int percent_ = 0;
  bool dirty_ = true;
  Clock::time_point lastDraw_;
  bool ended_ = false;
  int result_ = kResultCancel;

  std::mutex queueLock_;
  std::deque<std::pair<uint32_t, intptr_t>> queue_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
};

}  // namespace

uint32_t updateCheckMessage() { return 0xC000 + 1; }

int runImportDialog(DialogEvents& events) {
  Terminal terminal;
  if (!terminal.usable()) return kResultCancel;
  TerminalDialog dialog(terminal);
  return dialog.run(events);
}

int showMessageBox(std::u16string_view text, std::u16string_view caption, uint32_t type) {
  Terminal terminal;
  if (!terminal.usable()) return (type & 0x0F) == kBoxOkCancel ? kResultCancel : kResultOk;
  return terminal.ask(utf16ToUtf8(text), utf16ToUtf8(caption), type);
}

}  // namespace orvex::platform
