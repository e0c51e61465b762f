// The files of a project that the authoring tool saved as one archive
// (.fla): a zip whose central directory misstates its own size, so common
// readers refuse it. This one walks the local file headers from the start.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace orvex::test {

// Every file of the archive by its path inside it ("DOMDocument.xml",
// "LIBRARY/Symbol 1.xml", ...); folders are left out. Stops at the first
// entry that cannot be read; empty when the file cannot be opened.
std::map<std::string, std::string> readFlaArchive(const std::filesystem::path& path);

}  // namespace orvex::test
