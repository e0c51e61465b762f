// "DOMSoundItem": a sound of the library, with its samples in
// LIBRARY/<name>.wav.
#include "model/sound.h"
#include "xfl/file_output_stream.h"
#include "xfl/wav_writer.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex {

bool XflDOMWriter::writeSoundItem(const Sound& sound) {
  // If the wave file fails, this returns before href is written, leaving the element open.
  openElement(u"DOMSoundItem");
  attribute(u"name", sound.name);
  writeItemID(sound);
  const std::u16string fileName = uniqueFileName(sound.name) + u".wav";
  if (!writeSoundFile(sound, fileName)) return false;
  attribute(u"href", fileName);
  writeLinkageAttributes(sound);
  writeLastModified();
  closeElement();
  return ok();
}

bool XflDOMWriter::writeSoundFile(const Sound& sound, std::u16string_view fileName) {
  FileOutputStream file;
  if (!project_.createFile(project_.libraryFolder() / std::filesystem::path(std::u16string(fileName)), file))
    return false;
  if (writeWave(sound, file)) return true;
  // A failed write passes the stream's error code on to the project.
  project_.fail(file.errorCode());
  return false;
}

}  // namespace orvex
