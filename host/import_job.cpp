#include "host/import_job.h"

#include "model/document.h"
#include "platform/file.h"
#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"
#include "xfl/xfl_writer.h"

namespace orvex {
namespace {

constexpr const char* kScratchFolder = ".tessaport-scratch";

// Removes the import's scratch files and folder however the import ends
// (before the folder of a failed import is removed when empty).
struct ScratchCleanup {
  Document& document;
  ~ScratchCleanup() { run(); }
  void run() {
    for (const std::filesystem::path& file : document.scratchFiles) platform::removeFile(file);
    document.scratchFiles.clear();
    platform::removeEmptyFolder(document.scratchFolder);
  }
};

}  // namespace

ImportResult importMovie(const std::filesystem::path& swfPath, const std::filesystem::path& outputFolder,
                         ClientProxy* client, const ImportOptions& options) {
  ImportResult result;
  FileInputStream file;
  if (const ErrorCode code = file.open(swfPath); code != kNoError) {
    result.code = code;
    return result;
  }
  const String name = movieName(swfPath);
  result.importFolder = claimImportFolder(outputFolder, name, result.code);
  if (result.code != kNoError) return result;

  Document document(name);
  // Large pieces are streamed into files of a scratch folder of the import
  // folder as they are read, and copied from there into the project.
  document.scratchFolder = result.importFolder / kScratchFolder;
  ScratchCleanup cleanup{document};
  SwfConverter converter(document, client, options);
  const bool converted = converter.readHeader(file) && converter.convert();
  result.warnings = document.warnings.summary();
  if (converted) {
    XflWriter writer(result.importFolder, client, options.singleFile);
    const bool written = writer.write(document);
    for (String& text : writer.warnings().summary()) result.warnings.push_back(std::move(text));
    if (written) {
      result.projectFile = writer.projectFile();
      return result;
    }
    result.code = writer.errorCode();
  } else {
    // A failed read of the file itself says more than the format error the
    // reader made of it.
    result.code = file.errorCode() != kNoError ? file.errorCode() : converter.errorCode();
  }
  if (result.code == kNoError) result.code = kErrorBadFormat;  // never report a failure as success
  cleanup.run();
  platform::removeEmptyFolder(result.importFolder);
  return result;
}

}  // namespace orvex
