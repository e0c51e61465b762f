// The whole import of a movie file held in memory: the reader, every tag
// decoder and the timeline playback, then the project writer.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::Document document(u"fuzz");
  if (orvex::fuzz::convert({data, size}, document)) orvex::fuzz::writeProject(document);
  return 0;
}
