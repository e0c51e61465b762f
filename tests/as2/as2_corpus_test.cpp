// Every frame script of the corpus: it decompiles completely, says
// something when its actions do, and every movie with scripts converts
// without a script warning.
#include <gtest/gtest.h>

#include <string>

#include "as2/action_reader.h"
#include "tests/as2/action_writer.h"
#include "tests/as2/corpus_scripts.h"
#include "tests/support/convert_movie.h"

namespace orvex::test {
namespace {

// Whether the actions do anything that shows in source: more than
// pushing, popping and declaring constants.
bool doesSomething(const Bytes& actions, uint8_t swfVersion) {
  as2::ActionReader reader(actions, swfVersion);
  as2::RecordSet records;
  as2::ReadProblem problem;
  as2::readRecords(reader, records, problem);
  for (int32_t i = 0; i < records.size(); ++i) {
    switch (records[i].action()) {
      case as2::ActionCode::End: return false;
      case as2::ActionCode::Push:
      case as2::ActionCode::Pop:
      case as2::ActionCode::ConstantPool: continue;
      default: return true;
    }
  }
  return false;
}

TEST(As2Corpus, EveryFrameScriptDecompiles) {
  const std::vector<MovieScripts> movies = corpusScripts();
  if (movies.empty()) GTEST_SKIP() << "no corpus here";
  size_t count = 0;
  for (const MovieScripts& movie : movies) {
    for (const Bytes& actions : movie.scripts) {
      const Decompiled d = decompile(actions, movie.swfVersion);
      EXPECT_TRUE(d.complete) << movie.movie << ": " << d.problem;
      if (doesSomething(actions, movie.swfVersion)) {
        EXPECT_FALSE(d.source.empty()) << movie.movie;
      }
      ++count;
    }
    // Movies broken on purpose fail for their broken tags.
    if (!movie.intact) continue;
    Document document(u"movie");
    EXPECT_EQ(convertMovie(movie.movie, document), kNoError) << movie.movie;
    // Other parts of a movie (a damaged bitmap, say) may warn; scripts may not.
    for (const String& warning : document.warnings.summary()) {
      const std::string text = warning.toUtf8();
      EXPECT_EQ(text.find("script"), std::string::npos) << movie.movie << ": " << text;
    }
  }
  std::printf("%zu frame scripts in %zu movies\n", count, movies.size());
}

}  // namespace
}  // namespace orvex::test
