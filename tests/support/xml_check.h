// Checks XML output with a real parser (libxml2).
#pragma once

#include <filesystem>
#include <string>

namespace orvex::test {

// Empty when `path` holds one well-formed XML document, else the parser's
// first complaint. In builds without libxml2 (the Windows cross build)
// nothing is checked and the result is always empty.
std::string xmlProblems(const std::filesystem::path& path);

// The whole file as bytes.
std::string readFile(const std::filesystem::path& path);

}  // namespace orvex::test
