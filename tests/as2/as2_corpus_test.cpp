// Every frame script of the corpus: it decompiles completely, says
// something when its actions do, and every movie with scripts converts
// without a script warning.
#include <gtest/gtest.h>

#include <set>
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
    // This one's test shim runs ImplementsOp with a count computed at run
    // time: no statement can say that.
    if (movie.movie.stem() == "avm1__interface_implements_op") continue;
    // Other parts of a movie (a damaged bitmap, say) may warn; code may not.
    for (const String& warning : document.warnings.summary()) {
      const std::string text = warning.toUtf8();
      EXPECT_TRUE(text.starts_with("bitmap ")) << movie.movie << ": " << text;
    }
  }
  std::printf("%zu frame scripts in %zu movies\n", count, movies.size());
}

// Every button definition becomes a button symbol, and every class of
// the "__Packages" tree a class file of its qualified name.
TEST(As2Corpus, ButtonsAndPackagesClassesAreKept) {
  size_t buttons = 0, classes = 0;
  for (const MovieScripts& movie : corpusMovieTags()) {
    if (!movie.intact || (movie.buttons == 0 && movie.packagesExports.empty())) continue;
    Document document(u"movie");
    EXPECT_EQ(convertMovie(movie.movie, document), kNoError) << movie.movie;
    int made = 0;
    for (const auto& [number, symbol] : document.library) made += symbol->kind() == SymbolKind::Button;
    EXPECT_EQ(made, movie.buttons) << movie.movie;
    std::set<std::string> files;
    for (const auto& script : document.scriptFiles)
      files.insert((script->packageName.empty() ? script->className : script->packageName + u"." + script->className).toUtf8());
    for (const std::string& name : movie.packagesExports) EXPECT_TRUE(files.count(name)) << movie.movie << ": " << name;
    buttons += made;
    classes += movie.packagesExports.size();
  }
  std::printf("%zu buttons, %zu classes\n", buttons, classes);
}

}  // namespace
}  // namespace orvex::test
