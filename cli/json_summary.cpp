/*
 * Builds the --json text by hand. jsonString escapes one value, and jsonSummary writes the two
 * counts, then one object per result with fixed indents.
 */
#include "cli/json_summary.h"

#include <cstdio>

#include "platform/codepage.h"

namespace orvex::cli {

std::string jsonString(const std::string& utf8) {
  // Round trip through UTF-16 to replace malformed bytes (file names on
  // POSIX need not be UTF-8).
  const std::string text = platform::utf16ToUtf8(platform::utf8ToUtf16(utf8));
  std::string out = "\"";
  // Bytes at 0x80 and above are copied unchanged, so UTF-8 passes through. Only the quote, the
  // backslash and control bytes are escaped.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

namespace {

// A path as UTF-8 on every platform (POSIX keeps its bytes as they are).
std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace

std::string jsonSummary(const std::vector<BatchResult>& results) {
  size_t converted = 0;
  // converted() is 0 or 1, so the sum counts successes. "failed" is the rest, cancelled inputs
  // included.
  for (const auto& r : results) converted += r.converted();
  std::string out = "{\n  \"converted\": " + std::to_string(converted) +
                    ",\n  \"failed\": " + std::to_string(results.size() - converted) + ",\n  \"results\": [";
  for (size_t i = 0; i < results.size(); ++i) {
    const BatchResult& r = results[i];
    // Cancellation gets a status of its own, and every other failing code reads "failed".
    const char* status = r.converted() ? "converted" : r.code == kErrorCancelled ? "cancelled" : "failed";
    char seconds[32];
    // Three decimals: 1.23456 seconds prints as 1.235.
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    // The first object opens without a leading comma.
    out += i ? ",\n    {" : "\n    {";
    out += "\"input\": " + jsonString(pathText(r.input));
    out += ", \"status\": \"" + std::string(status) + "\"";
    out += ", \"errorCode\": " + std::to_string(r.code);
    out += ", \"error\": " + jsonString(r.errorText);
    out += ", \"output\": " + jsonString(pathText(r.projectFile));
    out += ", \"warnings\": [";
    for (size_t w = 0; w < r.warnings.size(); ++w) out += (w ? ", " : "") + jsonString(r.warnings[w]);
    out += "]";
    out += ", \"seconds\": " + std::string(seconds) + "}";
  }
  // An empty list closes on the same line as its bracket: "results": [].
  out += results.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace orvex::cli
