// "DOMVideoItem": an embedded video, with its frames in bin/<name>.dat.
#include "model/video.h"
#include "xfl/file_output_stream.h"
#include "xfl/video_data_writer.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex {

bool XflDOMWriter::writeVideoItem(const Video& video) {
  openElement(u"DOMVideoItem");
  attribute(u"name", video.name);
  writeItemID(video);
  // Uniqueness is checked on the name before ".dat" is added.
  const std::u16string fileName = uniqueFileName(video.name) + u".dat";
  // The data file is written before "videoDataHRef" is set.
  if (!writeVideoFile(video, fileName)) return false;
  attribute(u"videoDataHRef", fileName);
  writeLastModified();
  closeElement();
  return ok();
}

bool XflDOMWriter::writeVideoFile(const Video& video, std::u16string_view fileName) {
  FileOutputStream file;
  // The file goes in the bin folder; createFile reports "Saving" and records its own failures.
  if (!project_.createFile(project_.binFolder() / std::filesystem::path(std::u16string(fileName)), file)) return false;
  if (writeVideoData(video, file)) return true;
  // Passes the file's error code to the project when writeVideoData fails.
  project_.fail(file.errorCode());
  return false;
}

}  // namespace orvex
