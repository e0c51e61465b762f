// One import, start to end: the steps that the import dialog's worker
// thread and the command line both run.
#pragma once

#include <filesystem>
#include <vector>

#include "model/client_proxy.h"
#include "model/import_options.h"
#include "base/string.h"
#include "platform/error_code.h"

namespace orvex {

struct ImportResult {
  ErrorCode code = kNoError;           // 0, a system error code or one of the importer's codes
  std::filesystem::path importFolder;  // the fresh folder below the output folder, once claimed
  std::filesystem::path projectFile;   // the project marker file, on success
  std::vector<String> warnings;        // what could not be decoded (WarningList::summary)
};

// Opens `swfPath`, claims a fresh import folder below `outputFolder` (which
// must exist), converts the movie and writes the project there. Progress and
// cancellation go through `client` (may be null). Files already written stay
// when a later step fails or is cancelled; a claimed folder that is still
// empty is removed again.
ImportResult importMovie(const std::filesystem::path& swfPath, const std::filesystem::path& outputFolder,
                         ClientProxy* client, const ImportOptions& options = {});

// The movie's name: the file name without folder and extension. A name that
// could not stand as a folder of its own ("." or "..") has its dots replaced.
String movieName(const std::filesystem::path& swfPath);

// Claims "<name>_import" below `outputFolder`, or the first free
// "<name>_import (n)", by creating it. Returns the folder, or an empty path
// with `error` set.
std::filesystem::path claimImportFolder(const std::filesystem::path& outputFolder, const String& name,
                                        ErrorCode& error);

}  // namespace orvex
