// A movie of the shared corpus's damaged/ folder whose Speex packets, stored
// one after the other, must decode whole. (Its neighbour that inflates to
// 256 MiB converts in the corpus sweep; memory_bench measures its memory.)
#include <gtest/gtest.h>

#include "model/document.h"
#include "model/sound.h"
#include "tests/support/convert_movie.h"
#include "tests/support/temp_dir.h"

namespace orvex {
namespace {

std::filesystem::path damaged(const char* name) {
  const std::filesystem::path corpus = test::corpusDir();
  return corpus.empty() ? std::filesystem::path() : corpus / "damaged" / name;
}

std::vector<std::string> warnings(const Document& document) {
  std::vector<std::string> out;
  for (const String& text : document.warnings.texts()) out.push_back(text.toUtf8());
  return out;
}

TEST(DamagedMedia, ASpeexSoundDecodesToItsWholeLength) {
  const auto movie = damaged("speex_stream_16k.swf");
  if (movie.empty() || !std::filesystem::exists(movie)) GTEST_SKIP() << "no corpus";
  Document document(u"movie");
  ASSERT_EQ(test::convertMovie(movie, document), kNoError);
  EXPECT_EQ(warnings(document), std::vector<std::string>());
  const auto* sound = dynamic_cast<const Sound*>(document.findSymbol(1));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->sampleCount(), 16000u);  // a second at 16 kHz: 50 frames of 70-byte packets
}

}  // namespace
}  // namespace orvex
