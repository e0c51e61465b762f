// Settings in a small text file standing in for the registry:
//
//   [Recently]
//   Save Folder=/home/me/out
//   [Update]
//   Last Update=1700000000
//
// Keys are sections, values "name=text" lines; a backslash escapes itself
// and line breaks in a text. The file is read for every call and replaced
// as a whole (written beside it, then renamed) for every change.
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/codepage.h"
#include "platform/settings.h"

namespace orvex::platform {
namespace {

namespace fs = std::filesystem;

using Values = std::map<std::string, std::map<std::string, std::string>>;

// Only the backslash, LF and CR are escaped, which keeps every value on one line.
std::string escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// A backslash at the very end stays literal. Any other escaped character stands for itself, so
// "\x" gives "x".
std::string unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

// Follows the XDG rule: a relative XDG_CONFIG_HOME is ignored. An empty path means there is no
// place for a file.
fs::path settingsFile() {
  const char* config = getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (config && config[0] == '/') {
    base = config;
  } else if (const char* home = getenv("HOME"); home && home[0] == '/') {
    base = fs::path(home) / ".config";
  } else {
    return {};
  }
  return base / "tessaport" / "settings";
}

class SettingsFile final : public Settings {
 public:
  explicit SettingsFile(fs::path file) : file_(std::move(file)) {}

  // The file is reloaded on each read, so changes from other processes are seen.
  std::optional<std::u16string> readText(std::u16string_view key, std::u16string_view name) override {
    std::lock_guard<std::mutex> hold(lock_);
    const Values values = load();
    if (auto text = find(values, key, name)) return utf8ToUtf16(*text);
    return std::nullopt;
  }

  bool writeText(std::u16string_view key, std::u16string_view name, std::u16string_view value) override {
    return write(key, name, utf16ToUtf8(value));
  }

  std::optional<int64_t> readTime(std::u16string_view key, std::u16string_view name) override {
    std::lock_guard<std::mutex> hold(lock_);
    const Values values = load();
    const auto text = find(values, key, name);
    if (!text) return std::nullopt;
    int64_t seconds = 0;
    // The whole text must be a decimal number, with an optional minus sign. Trailing characters
    // give no value, just as a missing entry does.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), seconds);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return seconds;
  }

  bool writeTime(std::u16string_view key, std::u16string_view name, int64_t seconds) override {
    return write(key, name, std::to_string(seconds));
  }

 private:
  static std::optional<std::string> find(const Values& values, std::u16string_view key, std::u16string_view name) {
    const auto section = values.find(utf16ToUtf8(key));
    if (section == values.end()) return std::nullopt;
    const auto value = section->second.find(utf16ToUtf8(name));
    if (value == section->second.end()) return std::nullopt;
    return value->second;
  }

  // Starts from the in-memory values, so when there is no file those are the only ones.
  Values load() const {
    Values values = memory_;
    if (file_.empty()) return values;
    std::ifstream in(file_);
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
      // Drops a CR so that files with CRLF line endings still parse.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Comment lines are skipped here and are not written back, so a rewrite drops them.
      if (line.empty() || line[0] == '#') continue;
      if (line.front() == '[' && line.back() == ']') {
        section = line.substr(1, line.size() - 2);
      } else if (const size_t eq = line.find('='); eq != std::string::npos) {
        // Entries before any section header go into the section with the empty name. A later
        // duplicate name overrides an earlier one.
        values[section][line.substr(0, eq)] = unescape(std::string_view(line).substr(eq + 1));
      }
    }
    return values;
  }

  bool write(std::u16string_view key, std::u16string_view name, std::string value) {
    std::lock_guard<std::mutex> hold(lock_);
    Values values = load();
    // Reads, changes and rewrites under one lock, so two writes in this process cannot lose each
    // other's entry.
    values[utf16ToUtf8(key)][utf16ToUtf8(name)] = std::move(value);
    if (file_.empty()) {
      memory_ = std::move(values);
      return true;
    }
    // Sections and names come out in sorted order, because the maps sort them.
    std::ostringstream text;
    for (const auto& [section, entries] : values) {
      text << '[' << section << "]\n";
      for (const auto& [entry, data] : entries) text << entry << '=' << escape(data) << '\n';
    }
    std::error_code ec;
    // A failure here is not checked; it shows up when the temporary file cannot be written.
    fs::create_directories(file_.parent_path(), ec);
    // The process id in the temporary name keeps two processes from writing the same temporary
    // file.
    const fs::path temporary = file_.string() + ".new." + std::to_string(getpid());
    {
      std::ofstream out(temporary, std::ios::trunc);
      out << text.str();
      // A failed write removes the partial file and leaves the settings file untouched.
      if (!out.flush()) {
        fs::remove(temporary, ec);
        return false;
      }
    }
    // rename replaces the old file in one step, so readers see either the old content or the new,
    // never a mix.
    fs::rename(temporary, file_, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
  }

  const fs::path file_;
  std::mutex lock_;
  Values memory_;  // only when there is no home folder to keep a file in
};

}  // namespace

// The name argument is not used; every object reads and writes the same settings file.
std::unique_ptr<Settings> openUserSettings(std::u16string_view) {
  return std::make_unique<SettingsFile>(settingsFile());
}

}  // namespace orvex::platform
