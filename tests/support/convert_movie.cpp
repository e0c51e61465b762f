/*
 * Reads the movie's header, then converts it, with SwfConverter; a stream error is returned ahead
 * of the converter's own code, so a failed read is reported as a read error.
 */
#include "tests/support/convert_movie.h"

#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"

namespace orvex::test {

ErrorCode convertMovie(const std::filesystem::path& swf, Document& document) {
  FileInputStream file;
  if (const ErrorCode code = file.open(swf); code != kNoError) return code;
  SwfConverter converter(document, nullptr);
  const bool ok = converter.readHeader(file) && converter.convert();
  if (file.errorCode() != kNoError) return file.errorCode();
  return ok ? kNoError : converter.errorCode();
}

}  // namespace orvex::test
