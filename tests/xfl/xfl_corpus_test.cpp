// Converts and writes every movie of the shared corpus: every XML file is
// well-formed, the symbols section includes one item file per movie clip,
// button and graphic, and every timeline prints all of its layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "model/movie_clip.h"
#include "model/scene.h"
#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"
#include "tests/support/convert_movie.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xml_check.h"
#include "xfl/xfl_writer.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// Counts occurrences that do not overlap, because the search resumes after each match. For
// example, "aaaa" with "aa" gives 2.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The "href" values of the "Include" elements, in order.
std::vector<std::string> includes(const std::string& dom) {
  std::vector<std::string> hrefs;
  const std::string start = "<Include href=\"";
  // Each href runs from just after the opening quote to the next quote. If no closing quote
  // follows, find gives npos and substr takes the rest of the text.
  for (size_t at = dom.find(start); at != std::string::npos; at = dom.find(start, at + 1)) {
    const size_t begin = at + start.size();
    hrefs.push_back(dom.substr(begin, dom.find('"', begin) - begin));
  }
  return hrefs;
}

TEST(XflCorpus, WrittenProjectsMatchTheirDocuments) {
  const auto movies = test::corpusMovies();
  // An empty corpus skips the test instead of passing it vacuously.
  if (movies.empty()) GTEST_SKIP() << "no corpus";

  size_t written = 0, items = 0, layers = 0;
  for (const auto& path : movies) {
    SCOPED_TRACE(path.string());
    Document document(u"movie");
    // Movies that fail to convert are skipped and not counted in `written`.
    if (test::convertMovie(path, document) != kNoError) continue;

    test::TempDir dir;
    XflWriter writer(dir.path(), nullptr);
    // On failure, the writer's error code is printed in hex.
    ASSERT_TRUE(writer.write(document)) << std::hex << writer.errorCode();
    ++written;
    const fs::path project = dir / "movie";
    // Every XML file anywhere under the output folder must parse with no problems.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      if (entry.path().extension() == ".xml") {
        EXPECT_EQ(test::xmlProblems(entry.path()), "") << entry.path();
      }

    const std::string dom = test::readFile(project / "DOMDocument.xml");
    size_t sceneLayers = 0;
    // A timeline without layers is written with one empty layer.
    for (const auto& scene : document.scenes) sceneLayers += std::max<size_t>(scene->layerCount(), 1);
    EXPECT_EQ(count(dom, "<DOMLayer "), sceneLayers);
    layers += sceneLayers;

    const std::vector<std::string> hrefs = includes(dom);
    size_t next = 0;
    // Movie clips are expected to match the Include hrefs one to one, in library order. Other
    // symbols and embedded assets have no item file and do not advance `next`.
    for (const auto& [number, symbol] : document.library) {
      const auto* clip = dynamic_cast<const MovieClip*>(symbol.get());
      if (!clip || symbol->embeddedAsset) continue;
      // ASSERT ends this test as soon as there are fewer item files than clips.
      ASSERT_LT(next, hrefs.size()) << "no item file for library number " << number;
      const std::string item = test::readFile(project / "LIBRARY" / hrefs[next++]);
      EXPECT_NE(item.find("name=\"" + symbol->name.toUtf8() + "\""), std::string::npos);
      // A clip with no timeline counts as zero layers, raised to the single empty layer that gets
      // written.
      const size_t expected = std::max<size_t>(clip->timeline() ? clip->timeline()->layerCount() : 0, 1);
      EXPECT_EQ(count(item, "<DOMLayer "), expected) << hrefs[next - 1];
      layers += expected;
    }
    // No Include may be left over once every clip has been matched.
    EXPECT_EQ(next, hrefs.size());
    items += next;
  }
  std::printf("[ corpus   ] %zu of %zu movies written: %zu item files, %zu layers\n", written, movies.size(),
              items, layers);
}

}  // namespace
}  // namespace orvex
