// The Windows resource script carries the module's string table a second
// time; its texts must be those of string_table.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/codepage.h"
#include "resources/string_table.h"

namespace orvex {
namespace {

// The entries of the STRINGTABLE block: `  107, "text"` lines, with a
// doubled quote standing for one.
std::map<uint32_t, std::string> resourceStrings(const std::string& path) {
  std::ifstream in(path);
  std::map<uint32_t, std::string> entries;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line == "STRINGTABLE") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (line == "END") break;
    const size_t comma = line.find(',');
    const size_t open = line.find('"');
    if (comma == std::string::npos || open == std::string::npos || line.back() != '"') continue;
    std::string text;
    for (size_t i = open + 1; i + 1 < line.size(); ++i) {
      text += line[i];
      if (line[i] == '"') ++i;
    }
    entries[static_cast<uint32_t>(std::stoul(line.substr(0, comma)))] = text;
  }
  return entries;
}

TEST(StringResources, TheResourceScriptHasTheSameTexts) {
  const auto entries = resourceStrings(TESSAPORT_SOURCE_DIR "/resources/tessaport.rc");
  std::map<uint32_t, std::string> expected;
  for (const auto& e : stringTable()) expected[e.id] = platform::utf16ToUtf8(e.text);
  EXPECT_EQ(entries, expected);
}

}  // namespace
}  // namespace orvex
