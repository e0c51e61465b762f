/*
 * Tests XflWriter, which writes a Document as a project folder named "movie" under a given
 * directory, or as a single file. The project holds an .xfl marker, DOMDocument.xml,
 * PublishSettings.xml and, when there is metadata, META-INF. Class files go to a "script" folder
 * beside the project and embedded binary data to "assets". The tests check header values taken
 * from the movie, the publish settings layout, class file names made safe and unique inside the
 * output folder, and class paths that resolve from the project file. They also check progress
 * texts and cancelling through a RecordingClient, and that folder failures keep the system error
 * code.
 */
#include "xfl/xfl_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "code/statement.h"
#include "model/binary_data.h"
#include "model/scene.h"
#include "platform/file.h"
#include "tests/support/fla_archive.h"
#include "tests/support/temp_dir.h"
#include "tests/xfl/dom_fixture.h"
#include "tests/support/xml_check.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

using Client = test::RecordingClient;

// Uses SWF version 10, which the header cases map to player text "FlashPlayer10".
std::unique_ptr<Document> smallDocument() {
  auto doc = test::movieDocument();
  doc->swfVersion = 10;
  return doc;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(XflWriter, WritesTheProjectFilesInOrder) {
  test::TempDir dir;
  auto doc = smallDocument();
  Client client;
  XflWriter writer(dir.path(), &client);
  ASSERT_TRUE(writer.write(*doc));
  EXPECT_EQ(writer.errorCode(), kNoError);

  const fs::path project = dir / "movie";
  EXPECT_EQ(writer.projectFile(), project / "movie.xfl");
  // The length 10 keeps the trailing NUL in the expected bytes.
  EXPECT_EQ(test::readFile(project / "movie.xfl"), std::string("PROXY-CS5\0", 10));
  // Without metadata or class files, neither META-INF nor the script folder is created.
  EXPECT_FALSE(fs::exists(project / "META-INF"));
  EXPECT_FALSE(fs::exists(dir / "script"));
  for (const char* name : {"DOMDocument.xml", "PublishSettings.xml"})
    EXPECT_EQ(test::xmlProblems(project / name), "") << name;

  const std::string dom = test::readFile(project / "DOMDocument.xml");
  // rfind at position 0 is a starts-with check, so these must be the first attributes in this
  // exact order.
  EXPECT_EQ(dom.rfind("<DOMDocument xmlns=\"http://ns.adobe.com/xfl/2008/\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" width=\"550\" height=\"400\" "
                      "frameRate=\"24\" backgroundColor=\"#FFFFFF\"",
                      0),
            0u);
  EXPECT_TRUE(contains(dom, "nextSceneIdentifier=\"2\""));
  EXPECT_TRUE(contains(dom, "<DOMTimeline name=\"Scene 1\""));
  // The document uses CRLF line ends and four-space indentation.
  EXPECT_TRUE(contains(dom, "\r\n    <timelines>"));

  const std::string publish = test::readFile(project / "PublishSettings.xml");
  EXPECT_TRUE(contains(publish, "<IncludeXMP>0</IncludeXMP>"));
  EXPECT_TRUE(contains(publish, "<DocumentClass></DocumentClass>"));
  // The class path points at the script folder beside the project, with a Windows separator.
  EXPECT_TRUE(contains(publish, "<PackagePaths>..\\script\\</PackagePaths>"));
  EXPECT_TRUE(contains(publish, "<ActionScriptVersion>2</ActionScriptVersion>"));

  // One "Saving" text per file, with the .xfl marker written last.
  const std::vector<std::string> expected = {
      "Saving " + (project / "PublishSettings.xml").string(),
      "Saving " + (project / "DOMDocument.xml").string(),
      "Saving " + (project / "movie.xfl").string(),
  };
  EXPECT_EQ(client.texts, expected);
}

TEST(XflWriter, HeaderValuesFromTheMovie) {
  struct Case {
    uint8_t version;
    uint16_t frameRate;
    int32_t width;
    const char* player;  // the text of the ExternalPlayer element
    const char* rateText;
    const char* widthText;
  };
  // The frame rate reads back as the movie's 8.8 value; the player is the
  // one the tool names for the SWF version.
  const Case cases[] = {
      {9, 0x0C80, 10, "", "frameRate=\"12.5\"", "width=\"0\""},
      {10, 0x1DF8, 11000, "FlashPlayer10", "frameRate=\"29.96875\"", "width=\"550\""},
      {11, 0x8000, 11019, "FlashPlayer10.2", "frameRate=\"128\"", "width=\"550\""},
      {12, 0x0001, 20, "FlashPlayer10.3", "frameRate=\"0.00390625\"", "width=\"1\""},
      {13, 0x1800, 20, "FlashPlayer11.0", "frameRate=\"24\"", "width=\"1\""},
      {15, 0x1800, 20, "FlashPlayer11.2", "frameRate=\"24\"", "width=\"1\""},
      {22, 0x1800, 20, "FlashPlayer11.9", "frameRate=\"24\"", "width=\"1\""},
      {23, 0x1800, 20, "FlashPlayer12.0", "frameRate=\"24\"", "width=\"1\""},
      {43, 0x1800, 20, "FlashPlayer32.0", "frameRate=\"24\"", "width=\"1\""},
      {50, 0x1800, 20, "FlashPlayer32.0", "frameRate=\"24\"", "width=\"1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    test::TempDir dir;
    auto doc = smallDocument();
    doc->swfVersion = c.version;
    doc->frameRate = c.frameRate;
    doc->stage.xMax = c.width;
    // The colour's alpha is not written; only #12AB0F appears.
    doc->backgroundColor = {0x12, 0xAB, 0x0F, 255};
    doc->hasBackgroundColor = true;
    ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(*doc));
    const std::string dom = test::readFile(dir / "movie" / "DOMDocument.xml");
    const std::string publish = test::readFile(dir / "movie" / "PublishSettings.xml");
    EXPECT_TRUE(contains(dom, c.rateText));
    EXPECT_TRUE(contains(dom, c.widthText));
    EXPECT_TRUE(contains(dom, "backgroundColor=\"#12AB0F\""));
    EXPECT_TRUE(contains(publish, "<Version>" + std::to_string(c.version) + "</Version>"));
    EXPECT_TRUE(contains(publish, std::string("<ExternalPlayer>") + c.player + "</ExternalPlayer>"));
  }
}

// The element names of the children of `element`'s first occurrence in
// `xml`, and their texts when they have no children.
std::vector<std::string> children(const std::string& xml, const std::string& element) {
  // Works on the compacted text and looks for "<element " with a space, so an element written
  // without attributes is not found. The end is the first closing tag of that name. Only the child
  // names are collected.
  const std::string compacted = test::compact(xml);
  size_t at = compacted.find("<" + element + " ");
  const size_t end = compacted.find("</" + element + ">");
  std::vector<std::string> names;
  if (at == std::string::npos || end == std::string::npos) return names;
  at = compacted.find('>', at) + 1;
  int depth = 0;
  while (at < end) {
    const size_t close = compacted.find('>', at);
    const std::string tag = compacted.substr(at, close + 1 - at);
    // Depth tracking records tags opened at depth 0 only. For "<b/><c><d/></c>", b raises then
    // lowers the depth on "/>", c is recorded, d is nested, and the result is {b, c}.
    if (tag.rfind("</", 0) == 0) --depth;
    else if (depth++ == 0) names.push_back(tag.substr(1, tag.find_first_of(" />") - 1));
    if (tag.ends_with("/>")) --depth;
    // Jumping to the next '<' skips any text between tags.
    at = compacted.find('<', close);
  }
  return names;
}

TEST(XflWriter, PublishSettingsAsTheToolWritesThem) {
  test::TempDir dir;
  auto doc = smallDocument();
  // 6400 by 4000 twips is 320 by 200 pixels, and that Width/Height pair appears four times below.
  doc->stage = {0, 6400, 0, 4000};
  doc->actionScriptVersion = 3;
  doc->documentClass = u"movie_fla.MainTimeline";
  ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(*doc));
  const std::string publish = test::readFile(dir / "movie" / "PublishSettings.xml");
  EXPECT_EQ(children(publish, "flash_profile"),
            (std::vector<std::string>{"PublishFormatProperties", "PublishHtmlProperties", "PublishFlashProperties",
                                      "PublishJpegProperties", "PublishGifProperties", "PublishPNGProperties"}));
  // The movie and its page are published under the document's name.
  EXPECT_TRUE(contains(publish, "<flash>1</flash>"));
  EXPECT_TRUE(contains(publish, "<html>1</html>"));
  EXPECT_TRUE(contains(publish, "<gif>0</gif>"));
  EXPECT_TRUE(contains(publish, "<flashFileName>movie.swf</flashFileName>"));
  EXPECT_TRUE(contains(publish, "<ContentFilename>movie_content.html</ContentFilename>"));
  // Page and images take the stage's size.
  const std::string compacted = test::compact(publish);
  size_t sized = 0;
  // The search resumes at at+1, so each pair is counted once.
  for (size_t at = compacted.find("<Width>320</Width><Height>200</Height>"); at != std::string::npos;
       at = compacted.find("<Width>320</Width><Height>200</Height>", at + 1))
    ++sized;
  EXPECT_EQ(sized, 4u);
  // The tool makes its timeline classes again: no document class. Stage
  // instances are declared by the tool; strict mode as it sets it.
  EXPECT_TRUE(contains(publish, "<DocumentClass></DocumentClass>"));
  EXPECT_TRUE(contains(publish, "<AS3AutoDeclare>4096</AS3AutoDeclare>"));
  EXPECT_TRUE(contains(publish, "<AS3Strict>2</AS3Strict>"));

  // Classes of the project's own do declare their instances.
  doc->documentClass = u"game.Main";
  doc->autoDeclareStageInstances = false;
  test::TempDir again;
  ASSERT_TRUE(XflWriter(again.path(), nullptr).write(*doc));
  const std::string own = test::readFile(again / "movie" / "PublishSettings.xml");
  EXPECT_TRUE(contains(own, "<DocumentClass>game.Main</DocumentClass>"));
  EXPECT_TRUE(contains(own, "<AS3AutoDeclare>0</AS3AutoDeclare>"));
}

TEST(XflWriter, MetadataAndClassFilesStayInsideTheProject) {
  test::TempDir dir;
  auto doc = smallDocument();
  // The metadata bytes are copied as they are to META-INF/metadata.xml, and their presence sets
  // IncludeXMP to 1.
  doc->metadata = {'<', 'x', '/', '>'};
  doc->actionScriptVersion = 3;
  doc->documentClass = u"a.b.Main";
  doc->addScriptFile(std::make_unique<ActionScript>(u"a.b", u"Main", std::make_unique<Statement>(StatementKind::Block)));
  doc->addScriptFile(std::make_unique<ActionScript>(u"", u"Top", std::make_unique<Statement>(StatementKind::Block)));
  // The package uses backslashes and ".." and the class name holds slashes, so both must be
  // rewritten to stay inside the script folder.
  doc->addScriptFile(
      std::make_unique<ActionScript>(u"..\\..", u"../../evil", std::make_unique<Statement>(StatementKind::Block)));
  doc->addScriptFile(std::make_unique<ActionScript>(u"x..y", u"a:b", std::make_unique<Statement>(StatementKind::Block)));
  doc->addScriptFile(std::make_unique<ActionScript>(u"x..y", u"a*b", std::make_unique<Statement>(StatementKind::Block)));
  // Names that differ only in case are one file where case is not told apart.
  doc->addScriptFile(std::make_unique<ActionScript>(u"p", u"Cls", std::make_unique<Statement>(StatementKind::Block)));
  doc->addScriptFile(std::make_unique<ActionScript>(u"P", u"cls", std::make_unique<Statement>(StatementKind::Block)));
  ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(*doc));

  EXPECT_EQ(test::readFile(dir / "movie" / "META-INF" / "metadata.xml"), "<x/>");
  const std::string publish = test::readFile(dir / "movie" / "PublishSettings.xml");
  EXPECT_TRUE(contains(publish, "<IncludeXMP>1</IncludeXMP>"));
  EXPECT_TRUE(contains(publish, "<DocumentClass>a.b.Main</DocumentClass>"));
  EXPECT_TRUE(fs::is_regular_file(dir / "script" / "a" / "b" / "Main.as"));
  EXPECT_TRUE(fs::is_regular_file(dir / "script" / "Top.as"));
  // Each part of package "..\\.." becomes "_"; the class name loses its slashes.
  EXPECT_TRUE(fs::is_regular_file(dir / "script" / "_" / "_" / "_" / "_" / ".._.._evil.as"));
  // Two names made equal by the safe form both survive.
  EXPECT_TRUE(fs::is_regular_file(dir / "script" / "x" / "_" / "y" / "a_b.as"));
  // The second name that maps to "x/_/y/a_b" gets the suffix "_2".
  EXPECT_TRUE(fs::is_regular_file(dir / "script" / "x" / "_" / "y" / "a_b_2.as"));
  EXPECT_TRUE(fs::is_regular_file(dir / "script" / "p" / "Cls.as"));
  // "P/cls" follows "p/Cls" and is given "_2". The path checked works whether or not the file
  // system tells "p" and "P" apart.
  EXPECT_TRUE(fs::is_regular_file(dir / "script" / "P" / "cls_2.as"));
  // Every file and folder made must have the output directory's path as a prefix.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string().rfind(dir.path().string(), 0), 0u);
}

// The text of element `name` in `xml`.
std::string elementText(const std::string& xml, const std::string& name) {
  const size_t begin = xml.find("<" + name + ">");
  const size_t end = xml.find("</" + name + ">");
  if (begin == std::string::npos || end == std::string::npos) return "<none>";
  return xml.substr(begin + name.size() + 2, end - begin - name.size() - 2);
}

TEST(XflWriter, ClassPathsResolveFromTheProjectFile) {
  // The tool resolves the class paths of the publish settings from the
  // folder of the file it opened (.xfl or .fla), with Windows separators
  // and ";" between paths; every class file must be found through them.
  for (const bool singleFile : {false, true}) {
    SCOPED_TRACE(singleFile ? "one file" : "folder");
    test::TempDir dir;
    auto doc = smallDocument();
    doc->actionScriptVersion = 3;
    doc->addScriptFile(std::make_unique<ActionScript>(u"a.b", u"Main", std::make_unique<Statement>(StatementKind::Block)));
    doc->addScriptFile(std::make_unique<ActionScript>(u"", u"Top", std::make_unique<Statement>(StatementKind::Block)));
    XflWriter writer(dir.path(), nullptr, singleFile);
    ASSERT_TRUE(writer.write(*doc));
    const std::string publish = singleFile ? test::readFlaArchive(writer.projectFile())["PublishSettings.xml"]
                                           : test::readFile(dir / "movie" / "PublishSettings.xml");
    for (const char* element : {"PackagePaths", "AS3PackagePaths"}) {
      SCOPED_TRACE(element);
      std::string paths = elementText(publish, element);
      // Backslashes are turned into slashes so fs::path splits the paths the same way on every
      // platform.
      std::replace(paths.begin(), paths.end(), '\\', '/');
      std::vector<fs::path> roots;
      // `<=` lets the part after the last ';' be read, and end > start drops empty parts. For
      // "a;b": "a" covers 0..1, "b" covers 2..3, then start becomes 4 and the loop stops.
      for (size_t start = 0; start <= paths.size();) {
        const size_t end = std::min(paths.find(';', start), paths.size());
        // Roots are relative to the project file's folder, and weakly_canonical resolves ".." even
        // through paths that do not exist.
        if (end > start) roots.push_back(fs::weakly_canonical(writer.projectFile().parent_path() / paths.substr(start, end - start)));
        start = end + 1;
      }
      ASSERT_FALSE(roots.empty()) << paths;
      for (const char* file : {"a/b/Main.as", "Top.as"}) {
        const bool found = std::any_of(roots.begin(), roots.end(), [&](const fs::path& root) { return fs::is_regular_file(root / file); });
        EXPECT_TRUE(found) << file << " through " << paths;
      }
    }
  }
}

TEST(XflWriter, EmbeddedBinaryDataFromMemoryOrFromItsFile) {
  test::TempDir dir;
  auto doc = smallDocument();
  auto held = std::make_unique<BinaryData>(std::vector<uint8_t>{'a', 'b', 'c'});
  held->linkageClassName = u"a.Held";
  // Streamed to a file while the movie was read: copied, a piece at a time.
  std::string big(200000, 'x');
  // Every 997th byte becomes a digit, so a lost or reordered piece changes the content.
  for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('0' + i % 10);
  test::writeFile(dir / "scratch.dat", big.data(), big.size());
  auto streamed = std::make_unique<BinaryData>(dir / "scratch.dat", big.size());
  streamed->linkageClassName = u"a.Streamed";
  // Both items go to an assets folder, each named by its linkage class name plus ".dat".
  for (auto* item : {held.get(), streamed.get()}) item->embeddedAsset = true;
  doc->addSymbol(0, std::move(held));
  doc->addSymbol(0, std::move(streamed));
  // The output goes to a subfolder, so the assets land beside the project folder and away from
  // scratch.dat.
  ASSERT_TRUE(XflWriter(dir / "out", nullptr).write(*doc));
  EXPECT_EQ(test::readFile(dir / "out" / "assets" / "a.Held.dat"), "abc");
  EXPECT_EQ(test::readFile(dir / "out" / "assets" / "a.Streamed.dat"), big);
}

TEST(XflWriter, CancelBeforeTheFirstFileStopsAtOnce) {
  test::TempDir dir;
  auto doc = smallDocument();
  // With metadata present, META-INF is the first folder made.
  doc->metadata = {1};
  Client client;
  // The client asks to stop after its first text, so only one text is recorded.
  client.stopAt = 1;
  XflWriter writer(dir.path(), &client);
  EXPECT_FALSE(writer.write(*doc));
  EXPECT_EQ(writer.errorCode(), kErrorCancelled);
  // The folder exists but is empty, because the cancel is seen before the first file is written.
  EXPECT_TRUE(fs::is_directory(dir / "movie" / "META-INF"));
  EXPECT_TRUE(fs::is_empty(dir / "movie" / "META-INF"));
  EXPECT_EQ(client.texts.size(), 1u);
}

TEST(XflWriter, FolderFailuresKeepTheSystemCode) {
  test::TempDir dir;
  // A plain file named "taken" stands where the writer must make its folder.
  test::writeFile(dir / "taken", "x", 1);
  auto doc = smallDocument();
  XflWriter writer(dir / "taken", nullptr);
  EXPECT_FALSE(writer.write(*doc));
  EXPECT_NE(writer.errorCode(), kNoError);
  // The code is the operating system's own, not one of the writer's codes.
  EXPECT_FALSE(isOwnErrorCode(writer.errorCode()));
}

}  // namespace
}  // namespace orvex
