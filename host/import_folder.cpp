#include <algorithm>

#include "host/import_job.h"
#include "platform/file.h"
#include "platform/system_error.h"

namespace orvex {

String movieName(const std::filesystem::path& swfPath) {
  std::u16string name = swfPath.filename().u16string();
  if (const auto dot = name.rfind(u'.'); dot != std::u16string::npos && dot > 0) name.resize(dot);
  if (name.empty() || std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u'.'; }))
    std::replace(name.begin(), name.end(), u'.', u'_');
  if (name.empty()) name = u"movie";
  return String(name);
}

std::filesystem::path claimImportFolder(const std::filesystem::path& outputFolder, const String& name,
                                        ErrorCode& error) {
  error = kNoError;
  // Taken names are skipped one by one; creating the folder is the claim, so
  // two imports of equally named movies never share a folder.
  for (int n = 0; n < 100000; ++n) {
    String folderName = n == 0 ? String::format(u"%s_import", name) : String::format(u"%s_import (%d)", name, n);
    std::filesystem::path folder = outputFolder / std::filesystem::path(folderName.view());
    const ErrorCode code = platform::createFolder(folder);
    if (code == kNoError) return folder;
    if (code != platform::kSystemAlreadyExists) {
      error = code;
      return {};
    }
  }
  error = platform::kSystemAlreadyExists;
  return {};
}

}  // namespace orvex
