/*
 * Turns command-line arguments into the list of movies. Anything that is not a directory,
 * including a missing path, passes on as given. Each directory is searched recursively for regular
 * files whose extension is .swf in any letter case. The finds of each folder are sorted, and the
 * arguments keep their order.
 */
#include "cli/input_list.h"

#include <algorithm>
#include <cctype>

namespace orvex::cli {
namespace {

bool hasSwfExtension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".swf";
}

}  // namespace

std::vector<std::filesystem::path> expandInputs(const std::vector<std::filesystem::path>& arguments) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& arg : arguments) {
    std::error_code ec;
    if (!std::filesystem::is_directory(arg, ec)) {
      inputs.push_back(arg);
      continue;
    }
    std::vector<std::filesystem::path> found;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(arg, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && hasSwfExtension(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
  }
  return inputs;
}

}  // namespace orvex::cli
