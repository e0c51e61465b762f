// The inputs of a command line: files as given, folders searched for movies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::cli {

// Files are taken as they are (a missing one fails later with the system's
// message); a folder stands for every ".swf" file below it, in sorted order.
std::vector<std::filesystem::path> expandInputs(const std::vector<std::filesystem::path>& arguments);

}  // namespace orvex::cli
