// Writes a finished Document as an XFL project:
//
//   <output>/<name>/<name>.xfl            the project marker ("PROXY-CS5\0")
//   <output>/<name>/DOMDocument.xml       the document, library sections, timelines
//   <output>/<name>/PublishSettings.xml   the publish profile
//   <output>/<name>/META-INF/metadata.xml the movie's metadata, when it had any
//   <output>/<name>/LIBRARY/, bin/        library items and media
//   <output>/script/<package>/<Class>.as  decompiled class files
//   <output>/assets/                      assets bound to ActionScript 3 classes
//
// A single-file project is written so, then its folder is packed into
// <output>/<name>.fla and removed; script/ and assets/ stay beside it.
//
// Before every file it reports "Saving <path>" to the client, which can
// cancel. Files already written stay when a later step fails.
#pragma once

#include <filesystem>
#include <set>
#include <vector>

#include "model/client_proxy.h"
#include "model/document.h"
#include "model/warning_list.h"
#include "platform/error_code.h"

namespace orvex {

class FileOutputStream;

class XflWriter {
 public:
  // `outputFolder` is the import folder; `client` may be null. With
  // `singleFile` the project folder is packed into the archive
  // <output>/<name>.fla once written, and removed.
  XflWriter(std::filesystem::path outputFolder, ClientProxy* client, bool singleFile = false);
  virtual ~XflWriter();
  XflWriter(const XflWriter&) = delete;
  XflWriter& operator=(const XflWriter&) = delete;

  // Writes the whole project. False on the first failure, with the reason
  // in errorCode() (kErrorCancelled when the client cancelled).
  bool write(const Document& document);
  ErrorCode errorCode() const { return errorCode_; }

  // The file that opens the project: the project marker file, or the
  // archive of a single-file project.
  std::filesystem::path projectFile() const;
  // The folders of class files as the publish settings name them,
  // relative to the folder of projectFile().
  String classPath() const;

  // For the writers of the library and timelines:
  const Document& document() const { return *document_; }
  const std::filesystem::path& outputFolder() const { return outputFolder_; }
  std::filesystem::path projectFolder() const;
  std::filesystem::path libraryFolder() const { return projectFolder() / "LIBRARY"; }
  std::filesystem::path binFolder() const { return projectFolder() / "bin"; }
  std::filesystem::path metaFolder() const { return projectFolder() / "META-INF"; }
  std::filesystem::path scriptFolder() const { return outputFolder_ / "script"; }
  std::filesystem::path assetsFolder() const { return outputFolder_ / "assets"; }

  // Reports "Saving <path>"; false (with kErrorCancelled) when the client
  // asks to stop.
  bool saving(const std::filesystem::path& path);
  // Creates a folder with its parents; an existing one is fine.
  bool createFolder(const std::filesystem::path& folder);
  // Reports the file, then creates it for `file`.
  bool createFile(const std::filesystem::path& path, FileOutputStream& file);
  // Records the first failure.
  void fail(ErrorCode code) {
    if (errorCode_ == kNoError) errorCode_ = code;
  }
  // A piece that could not be written as it should (an item whose file
  // failed, ...) while the rest of the project could: the import goes on
  // and reports it.
  void warn(String text) { warnings_.add(std::move(text)); }
  const WarningList& warnings() const { return warnings_; }

 private:
  bool writeMetadata();
  bool writePublishSettings();
  bool writeDocument();
  bool writeClassFiles();
  bool writeProjectMarker();
  std::filesystem::path markerFile() const;
  // Packs the written project folder into projectFile() and removes it.
  bool packArchive();

  std::filesystem::path outputFolder_;
  ClientProxy* client_;
  bool singleFile_;
  const Document* document_ = nullptr;
  std::vector<std::filesystem::path> written_;  // every file created, in order
  ErrorCode errorCode_ = kNoError;
  WarningList warnings_;
};

}  // namespace orvex
