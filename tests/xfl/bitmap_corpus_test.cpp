// The bitmaps of the generated media movies decode to their reference
// pictures (corpus/generate/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "model/bitmap.h"
#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_dir.h"
#include "xfl/xfl_writer.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// The largest difference of a colour channel and of alpha between two RGBA
// pictures of the same size.
std::pair<int, int> largestDifferences(const test::Picture& a, const test::Picture& b) {
  int colour = 0, alpha = 0;
  for (size_t i = 0; i < a.samples.size(); ++i) {
    const int d = std::abs(int{a.samples[i]} - int{b.samples[i]});
    int& worst = i % 4 == 3 ? alpha : colour;
    worst = std::max(worst, d);
  }
  return {colour, alpha};
}

TEST(BitmapCorpus, GeneratedBitmapsMatchTheirReferences) {
  const fs::path generated = test::corpusDir() / "swf" / "generated";
  if (!fs::is_directory(generated)) GTEST_SKIP() << "no corpus";
  size_t checked = 0;
  for (const fs::path& movie : test::corpusMovies(generated)) {
    const std::string stem = movie.stem().string();
    if (stem.rfind("bits_", 0) != 0) continue;
    SCOPED_TRACE(stem);
    FileInputStream file;
    ASSERT_EQ(file.open(movie), kNoError);
    Document document(u"movie");
    SwfConverter converter(document, nullptr);
    ASSERT_TRUE(converter.readHeader(file) && converter.convert());
    test::TempDir out;
    XflWriter writer(out.path(), nullptr);
    ASSERT_TRUE(writer.write(document));

    // <stem>.ref.png for the movie's only bitmap, <stem>.ch<ID>.ref.png for
    // character ID.
    for (const auto& entry : fs::directory_iterator(generated)) {
      const std::string name = entry.path().filename().string();
      std::smatch match;
      if (!std::regex_match(name, match, std::regex(stem + R"((?:\.ch(\d+))?\.ref\.png)"))) continue;
      LibraryNumber number = 0;
      if (match[1].matched) {
        number = converter.lookupCharacter(static_cast<uint16_t>(std::stoi(match[1])));
      } else {
        for (const auto& [n, symbol] : document.library)
          if (symbol->kind() == SymbolKind::Bitmap) number = n;
      }
      const Symbol* bitmap = document.findSymbol(number);
      ASSERT_NE(bitmap, nullptr) << name;
      std::string error;
      const test::Picture written =
          test::readPngFile(out / "movie" / "LIBRARY" / (bitmap->name.toUtf8() + ".png"), &error);
      ASSERT_EQ(error, "") << name;
      const test::Picture reference = test::readPngFile(entry.path());
      ASSERT_EQ(written.width, reference.width) << name;
      ASSERT_EQ(written.height, reference.height) << name;
      // JPEGs decode as libjpeg does with its default settings; the 15-bit
      // colour of bits_lossless_rgb15 is widened by repeating the high bits,
      // the reference rounds c x 255 / 31: they differ by at most 1.
      const auto [colour, alpha] = largestDifferences(written, reference);
      EXPECT_LE(colour, stem == "bits_lossless_rgb15" ? 1 : 2) << name;
      EXPECT_EQ(alpha, 0) << name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 7u);
}

}  // namespace
}  // namespace orvex
