// "DOMBitmapItem" and the PNG file of a bitmap.
#include "model/bitmap.h"
#include "platform/file.h"
#include "xfl/file_output_stream.h"
#include "xfl/png_encoder.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex {

// Only Bitmap symbols get an item. The PNG file is written first and the element only after it is
// Written, so a Skipped file leaves no element behind while the export goes on.
bool XflDOMWriter::writeBitmapItem(const Symbol& symbol) {
  const auto* bitmap = dynamic_cast<const Bitmap*>(&symbol);
  // Returning ok() still stops the caller when an error was recorded earlier.
  if (!bitmap) return ok();  // no pixels, no item
  const std::u16string fileName = uniqueFileName(symbol.name) + u".png";
  switch (writeBitmapFile(*bitmap, project_.libraryFolder() / std::filesystem::path(fileName))) {
    case FileResult::Failed:
      return false;
    case FileResult::Skipped:
      return ok();
    case FileResult::Written:
      break;
  }
  openElement(u"DOMBitmapItem");
  attribute(u"name", symbol.name);
  writeItemID(symbol);
  attribute(u"href", fileName);
  writeLinkageAttributes(symbol);
  writeLastModified();
  return closeElement();
}

// Failed means the file could not be created or the stream reported an error; that error is passed
// to project_.fail. Skipped means the encoder gave up with no stream error: the file is removed
// and a warning names the bitmap and the reason.
XflDOMWriter::FileResult XflDOMWriter::writeBitmapFile(const Bitmap& bitmap, const std::filesystem::path& path) {
  FileOutputStream file;
  if (!project_.createFile(path, file)) return FileResult::Failed;
  std::string why;
  if (encodePng(bitmap, file, why)) return FileResult::Written;
  if (file.errorCode() != kNoError) {
    project_.fail(file.errorCode());
    return FileResult::Failed;
  }
  // libpng itself gave up: no half-written picture is left behind.
  file.close();
  platform::removeFile(path);
  project_.warn(String::format(u"bitmap \"%s\": the PNG file could not be written (%s)", bitmap.name, why));
  return FileResult::Skipped;
}

}  // namespace orvex
