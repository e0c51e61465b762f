/*
 * Writes a document as a project folder and, in single-file mode, packs it into one archive. write
 * runs the steps in order and stops at the first failure, recorded with fail. Each file goes
 * through createFile, which reports "Saving" to the client, where a refusal is a cancellation, and
 * records the path in written_ for packArchive. document_ is set by write, and every path function
 * reads it, so they need write to have started.
 */
#include "xfl/xfl_writer.h"

#include "base/safe_file_name.h"
#include "code/source_printer.h"
#include "code/statement.h"
#include "model/scene.h"
#include "platform/file.h"
#include "resources/string_ids.h"
#include "xfl/file_output_stream.h"
#include "xfl/fla_archive.h"
#include "xfl/utf8_output_stream.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_namespaces.h"
#include "xfl/xml_writer.h"

namespace orvex {
namespace {

// The ten bytes of the project marker file.
constexpr char kProjectMarker[10] = {'P', 'R', 'O', 'X', 'Y', '-', 'C', 'S', '5', '\0'};

// The folder of a script file: script/ plus one folder per package part.
std::filesystem::path packageFolder(const std::filesystem::path& scriptFolder, std::u16string_view package) {
  // Each dot-separated part becomes one safe folder: "a.b" gives script/a/b, and an empty package
  // gives the script folder itself.
  std::filesystem::path folder = scriptFolder;
  while (!package.empty()) {
    const size_t dot = package.find(u'.');
    folder /= std::filesystem::path(safeFileName(package.substr(0, dot)));
    if (dot == std::u16string_view::npos) break;
    package.remove_prefix(dot + 1);
  }
  return folder;
}

}  // namespace

XflWriter::XflWriter(std::filesystem::path outputFolder, ClientProxy* client, bool singleFile)
    : outputFolder_(std::move(outputFolder)), client_(client), singleFile_(singleFile) {}

XflWriter::~XflWriter() = default;

std::filesystem::path XflWriter::projectFolder() const {
  return outputFolder_ / std::filesystem::path(document_->name.view());
}

std::filesystem::path XflWriter::markerFile() const {
  return projectFolder() / std::filesystem::path((document_->name + u".xfl").view());
}

std::filesystem::path XflWriter::projectFile() const {
  // A single-file project is the ".fla" beside the project folder; otherwise the marker file
  // stands for it.
  if (singleFile_) return outputFolder_ / std::filesystem::path((document_->name + u".fla").view());
  return markerFile();
}

String XflWriter::classPath() const {
  // The script folder sits beside the project folder, and beside the
  // archive of a single-file project.
  return String(singleFile_ ? u".\\script\\" : u"..\\script\\");
}

bool XflWriter::saving(const std::filesystem::path& path) {
  // Without a client nothing can cancel the write.
  if (!client_) return true;
  const String text = String::formatEntry(ids::kSaving, path.u16string());
  if (client_->progress(0, 0, &text)) return true;
  fail(kErrorCancelled);
  return false;
}

bool XflWriter::createFolder(const std::filesystem::path& folder) {
  const ErrorCode code = platform::createFolders(folder);
  if (code == kNoError) return true;
  fail(code);
  return false;
}

bool XflWriter::createFile(const std::filesystem::path& path, FileOutputStream& file) {
  if (!saving(path)) return false;
  // Paths are recorded in creation order before the file is opened.
  written_.push_back(path);
  if (file.open(path)) return true;
  fail(file.errorCode());
  return false;
}

bool XflWriter::write(const Document& document) {
  document_ = &document;
  // The && chain short-circuits, so a failure skips all later steps; the archive is packed only in
  // single-file mode and only after the marker is written.
  return createFolder(projectFolder()) && writeMetadata() && writePublishSettings() && writeDocument() &&
         writeClassFiles() && writeProjectMarker() && (!singleFile_ || packArchive());
}

bool XflWriter::packArchive() {
  if (!saving(projectFile())) return false;
  if (const ErrorCode code = packProjectArchive(projectFolder(), document_->name, written_, projectFile());
      code != kNoError) {
    fail(code);
    return false;
  }
  // The folder held only what this writer wrote into it.
  std::error_code ignored;
  // Removal errors are ignored; the archive is already complete.
  std::filesystem::remove_all(projectFolder(), ignored);
  return true;
}

bool XflWriter::writeMetadata() {
  // Empty metadata means no meta folder and no file.
  if (document_->metadata.empty()) return true;
  if (!createFolder(metaFolder())) return false;
  FileOutputStream file;
  if (!createFile(metaFolder() / "metadata.xml", file)) return false;
  if (file.write(document_->metadata.data(), document_->metadata.size())) return true;
  fail(file.errorCode());
  return false;
}

bool XflWriter::writeDocument() {
  FileOutputStream file;
  if (!createFile(projectFolder() / "DOMDocument.xml", file)) return false;
  const Document& doc = *document_;
  XflDOMWriter dom(file, *this);
  dom.openElement(u"DOMDocument");
  dom.attribute(u"xmlns", kXflNamespace);
  dom.attribute(u"xmlns:xsi", kSchemaInstanceNamespace);
  // The stage is in twips and the integer division truncates: 11000 twips gives 550.
  dom.formatAttribute(u"width", u"%d", (doc.stage.xMax - doc.stage.xMin) / 20);
  dom.formatAttribute(u"height", u"%d", (doc.stage.yMax - doc.stage.yMin) / 20);
  // The rate is 8.8 fixed point: 6144 / 256 gives 24.
  dom.decimalAttribute(u"frameRate", doc.frameRate / 256.0);
  // A movie without SetBackgroundColor plays on white.
  const Color background = doc.hasBackgroundColor ? doc.backgroundColor : Color{255, 255, 255, 255};
  // Only red, green and blue are written; alpha is dropped.
  dom.formatAttribute(u"backgroundColor", u"#%02X%02X%02X", background.red, background.green, background.blue);
  dom.attribute(u"currentTimeline", u"1");
  dom.attribute(u"xflVersion", u"2.1");
  dom.attribute(u"creatorInfo", u"Adobe Flash Professional CS5.5");
  dom.attribute(u"platform", u"Windows");
  dom.attribute(u"versionInfo", u"Saved by Adobe Flash Windows 11.5 Build 325");
  dom.attribute(u"majorVersion", u"11");
  dom.attribute(u"minorVersion", u"5");
  dom.attribute(u"buildNumber", u"325");
  // One past the scene count: two scenes give 3.
  dom.formatAttribute(u"nextSceneIdentifier", u"%d", static_cast<int>(doc.scenes.size() + 1));
  dom.attribute(u"playOptionsPlayLoop", u"false");
  dom.attribute(u"playOptionsPlayPages", u"false");
  dom.attribute(u"playOptionsPlayFrameActions", u"false");

  if (!dom.writeLibrarySections()) {
    // The DOM writer's error is preferred, then the file's.
    fail(dom.errorCode() ? dom.errorCode() : file.errorCode());
    return false;
  }
  dom.openElement(u"timelines");
  for (const auto& scene : doc.scenes) {
    if (!dom.writeTimeline(*scene, scene->name)) {
      fail(dom.errorCode() ? dom.errorCode() : file.errorCode());
      return false;
    }
  }
  dom.closeElement();
  dom.openElement(u"PrinterSettings");
  dom.closeElement();
  dom.openElement(u"publishHistory");
  dom.closeElement();
  dom.closeElement();  // DOMDocument: flushes
  // The final close flushed the output, so both error codes are checked again here.
  if (const ErrorCode code = dom.errorCode() ? dom.errorCode() : file.errorCode(); code != kNoError) {
    fail(code);
    return false;
  }
  return true;
}

bool XflWriter::writeClassFiles() {
  if (document_->scriptFiles.empty()) return true;
  if (!createFolder(scriptFolder())) return false;
  // Two names that only became equal by being made safe, or that differ
  // only in case (one file on a case-insensitive file system), must not
  // overwrite each other's file.
  std::set<std::u16string> written;
  // Lower-cases ASCII letters so the set compares paths regardless of case.
  auto key = [](const std::filesystem::path& path) {
    std::u16string text = path.u16string();
    for (char16_t& c : text)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return text;
  };
  for (const auto& script : document_->scriptFiles) {
    const std::filesystem::path folder = packageFolder(scriptFolder(), script->packageName.view());
    if (!createFolder(folder)) return false;
    const std::u16string base = safeFileName(script->className.view());
    std::filesystem::path path = folder / std::filesystem::path(base + u".as");
    // Example: classes "Foo" and "foo" in one package become Foo.as and foo_2.as.
    for (int n = 2; written.count(key(path)); ++n)
      path = folder / std::filesystem::path(base + u"_" + String::format(u"%d", n).toStdString() + u".as");
    written.insert(key(path));
    FileOutputStream file;
    if (!createFile(path, file)) return false;
    Utf8OutputStream text(file);
    // A script without a root gives an empty file.
    if (script->root) SourcePrinter(text).printStatement(*script->root, true);
    // The final flush turns a trailing lone high surrogate into U+FFFD; errors are read right
    // after.
    text.flush();
    if (const ErrorCode code = text.errorCode() ? text.errorCode() : file.errorCode(); code != kNoError) {
      fail(code);
      return false;
    }
  }
  return true;
}

bool XflWriter::writeProjectMarker() {
  FileOutputStream file;
  if (!createFile(markerFile(), file)) return false;
  // sizeof writes all ten bytes, the trailing '\0' included.
  if (file.write(kProjectMarker, sizeof kProjectMarker)) return true;
  fail(file.errorCode());
  return false;
}

}  // namespace orvex
