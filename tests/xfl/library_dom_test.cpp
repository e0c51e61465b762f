// The library sections of DOMDocument.xml and the symbol item files, written
// through the whole project writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "model/movie_clip.h"
#include "model/scene.h"
#include "tests/xfl/dom_fixture.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;
using test::compact;

using Client = test::RecordingClient;
using test::movieDocument;

// Builds a symbol named after its number ("Symbol %05d", so 7 gives "Symbol 00007") and adds it to
// the document. It returns a raw pointer so that tests can change the symbol after ownership has
// passed to the document.
MovieClip* addClip(Document& doc, LibraryNumber number, SymbolKind kind, bool withTimeline = true) {
  // Button is picked first because its constructor takes only the name; every other kind goes to
  // MovieClip together with the kind given.
  auto clip = kind == SymbolKind::Button ? std::make_unique<Button>(String::format(u"Symbol %05d", number))
                                         : std::make_unique<MovieClip>(kind, String::format(u"Symbol %05d", number));
  // Without a timeline the writer has to supply the clip's content itself, which the test for
  // Symbol 00007 checks.
  if (withTimeline) {
    auto timeline = std::make_unique<Timeline>();
    timeline->prependLayer(std::make_unique<Layer>(u"Layer 1"))->appendClip(1);
    clip->setTimeline(std::move(timeline));
  }
  // Taken before the unique_ptr is moved into addSymbol, after which `clip` can no longer be used
  // to reach the symbol.
  MovieClip* raw = clip.get();
  doc.addSymbol(number, std::move(clip));
  return raw;
}

// Returns the element `name` from the compacted DOM exactly as written. That is "<name />" when it
// is empty, otherwise everything from the first "<name>" through the first "</name>". It gives
// "(missing)" when a tag is absent, so a failed comparison prints something readable.
std::string section(const std::string& dom, const std::string& name) {
  const std::string compacted = compact(dom);
  // The empty form is looked for first, so an empty section never falls through to the open/close
  // search.
  const size_t empty = compacted.find("<" + name + " />");
  if (empty != std::string::npos) return "<" + name + " />";
  const size_t begin = compacted.find("<" + name + ">");
  const size_t end = compacted.find("</" + name + ">");
  if (begin == std::string::npos || end == std::string::npos) return "(missing)";
  // The length runs past `end` by the closing tag's size: for "fonts" that is 5 + 3 characters,
  // covering the "</", the name and the ">".
  return compacted.substr(begin, end + name.size() + 3 - begin);
}

// The values of every attribute `name` in `xml`, in order.
std::vector<std::string> attributeValues(const std::string& xml, const std::string& name) {
  std::vector<std::string> values;
  // The leading space keeps a longer attribute whose name merely ends in `name` from matching.
  const std::string start = " " + name + "=\"";
  // Each next search starts one past the previous hit, so every occurrence is collected in
  // document order.
  for (size_t at = xml.find(start); at != std::string::npos; at = xml.find(start, at + 1)) {
    const size_t begin = at + start.size();
    // The value runs to the next double quote; entities are left as written.
    values.push_back(xml.substr(begin, xml.find('"', begin) - begin));
  }
  return values;
}

// Every file of the folder tree is well-formed XML (XML files only).
void expectWellFormed(const fs::path& folder) {
  // Walks the whole tree, so item files in LIBRARY and any other XML under the folder are checked;
  // xmlProblems gives an empty string for a file without problems.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".xml") {
      EXPECT_EQ(test::xmlProblems(entry.path()), "") << entry.path();
    }
}

// Seven library numbers, each showing one rule. Numbers 1 to 3 are a movie clip, a graphic and a
// button with timelines, 4 and 5 are a bitmap and a sound, 6 is an embedded asset and 7 a clip
// without timeline. Only 1, 2, 3 and 7 end up in the symbols section.
TEST(LibraryDom, SymbolsSectionAndItemFiles) {
  test::TempDir dir;
  auto doc = movieDocument();
  MovieClip* clip = addClip(*doc, 1, SymbolKind::MovieClip);
  // Places an element referring to library number 2 in the clip's first frame, so the item file of
  // Symbol 00001 must contain an instance of the graphic.
  clip->timeline()->firstLayer()->clipAt(0)->addElement(std::make_unique<Element>(2));
  addClip(*doc, 2, SymbolKind::Graphic);
  addClip(*doc, 3, SymbolKind::Button);
  doc->addSymbol(4, std::make_unique<Symbol>(SymbolKind::Bitmap, u"Symbol 00004"));
  doc->addSymbol(5, std::make_unique<Symbol>(SymbolKind::Sound, u"Symbol 00005"));
  addClip(*doc, 6, SymbolKind::MovieClip)->embeddedAsset = true;
  addClip(*doc, 7, SymbolKind::MovieClip, false);
  Client client;
  XflWriter writer(dir.path(), &client);
  ASSERT_TRUE(writer.write(*doc));

  const fs::path project = dir / "movie";
  // "assets" lies beside the project folder in the output directory, not inside it.
  for (const fs::path& folder : {project / "LIBRARY", project / "bin", dir / "assets"})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  expectWellFormed(dir.path());

  const std::string dom = test::readFile(project / "DOMDocument.xml");
  // The symbols section must follow an empty media section directly after the DOMDocument
  // attributes end.
  EXPECT_NE(compact(dom).find("playOptionsPlayFrameActions=\"false\"><media /><symbols>"), std::string::npos);
  // Graphics and buttons have an icon of their own; every item has its
  // identity (document "movie", no metadata: the default time).
  EXPECT_EQ(section(dom, "symbols"),
            "<symbols><Include href=\"Symbol 00001.xml\" loadImmediate=\"false\" itemID=\"4dbf4580-323c0001\" "
            "lastModified=\"1304380800\" />"
            "<Include href=\"Symbol 00002.xml\" itemIcon=\"1\" loadImmediate=\"false\" itemID=\"4dbf4580-323c0002\" "
            "lastModified=\"1304380800\" />"
            "<Include href=\"Symbol 00003.xml\" itemIcon=\"0\" loadImmediate=\"false\" itemID=\"4dbf4580-323c0003\" "
            "lastModified=\"1304380800\" />"
            "<Include href=\"Symbol 00007.xml\" loadImmediate=\"false\" itemID=\"4dbf4580-323c0007\" "
            "lastModified=\"1304380800\" /></symbols>");
  EXPECT_EQ(section(dom, "fonts"), "<fonts />");
  EXPECT_NE(compact(dom).find("<fonts /><timelines><DOMTimeline name=\"Scene 1\">"), std::string::npos);

  const std::string movieClip = test::readFile(project / "LIBRARY" / "Symbol 00001.xml");
  // The item file repeats the Include's itemID and lastModified. 0x4dbf4580 is 1304380800, so the
  // ID's first eight hex digits are the time, "323c" comes from the document name and the last
  // four are the library number. rfind(..., 0) == 0 is a starts-with test on the raw file, which
  // has CRLF line ends and four-space indentation.
  EXPECT_EQ(movieClip.rfind("<DOMSymbolItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xmlns=\"http://ns.adobe.com/xfl/2008/\" name=\"Symbol 00001\" itemID=\"4dbf4580-323c0001\" "
                            "lastModified=\"1304380800\">\r\n"
                            "    <timeline>\r\n"
                            "        <DOMTimeline name=\"Symbol 00001\">\r\n",
                            0),
            0u);
  // The instance of number 2 names its library item and carries symbolType "graphic" and loop
  // "loop".
  EXPECT_NE(compact(movieClip).find("<elements><DOMSymbolInstance libraryItemName=\"Symbol 00002\" "
                                    "symbolType=\"graphic\" loop=\"loop\">"),
            std::string::npos);
  // Graphic and button items put symbolType right before lastModified; the movie clip header
  // checked above has none.
  EXPECT_NE(test::readFile(project / "LIBRARY" / "Symbol 00002.xml")
                .find(" symbolType=\"graphic\" lastModified=\"1304380800\">"),
            std::string::npos);
  EXPECT_NE(test::readFile(project / "LIBRARY" / "Symbol 00003.xml")
                .find(" symbolType=\"button\" lastModified=\"1304380800\">"),
            std::string::npos);
  // A symbol without timeline gets the empty layer the tool gives an empty
  // clip.
  EXPECT_EQ(compact(test::readFile(project / "LIBRARY" / "Symbol 00007.xml")),
            "<DOMSymbolItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns=\"http://ns.adobe.com/xfl/2008/\" name=\"Symbol 00007\" itemID=\"4dbf4580-323c0007\" "
            "lastModified=\"1304380800\"><timeline><DOMTimeline name=\"Symbol 00007\"><layers>"
            "<DOMLayer name=\"Layer 1\" color=\"#FF0000\"><frames><DOMFrame index=\"0\" duration=\"1\" "
            "keyMode=\"9728\"><elements /></DOMFrame></frames></DOMLayer></layers></DOMTimeline></timeline>"
            "</DOMSymbolItem>");
  EXPECT_FALSE(fs::exists(project / "LIBRARY" / "Symbol 00006.xml")) << "embedded assets are no library items";

  // "Saving" comes before each file, the item files inside DOMDocument.xml's.
  auto saving = [](const fs::path& path) { return "Saving " + path.string(); };
  // Numbers 4, 5 and 6 produce no "Saving" text. The items are announced in library-number order,
  // after DOMDocument.xml and before movie.xfl.
  const std::vector<std::string> expected = {
      saving(project / "PublishSettings.xml"),          saving(project / "DOMDocument.xml"),
      saving(project / "LIBRARY" / "Symbol 00001.xml"), saving(project / "LIBRARY" / "Symbol 00002.xml"),
      saving(project / "LIBRARY" / "Symbol 00003.xml"), saving(project / "LIBRARY" / "Symbol 00007.xml"),
      saving(project / "movie.xfl"),
  };
  // An exact comparison, so an extra or reordered message fails as well.
  EXPECT_EQ(client.texts, expected);
}

// Each case changes one fresh clip, and its expected attributes must appear between itemID and
// lastModified in the item's opening tag. Every case runs once as a movie clip and once as a
// button.
TEST(LibraryDom, LinkageAndScalingGrid) {
  const struct {
    const char* what;
    std::function<void(MovieClip&)> change;
    std::string attributes;
  } cases[] = {
      {"no linkage", [](MovieClip&) {}, ""},
      {"URL alone is no linkage", [](MovieClip& s) { s.linkageURL = u"x.swf"; }, ""},
      {"identifier", [](MovieClip& s) { s.linkageIdentifier = u"Hero"; },
       " linkageIdentifier=\"Hero\" linkageExportForAS=\"true\" linkageExportInFirstFrame=\"true\""},
      {"class name, not in the first frame",
       [](MovieClip& s) {
         // A class name alone also brings linkageExportForAS "true"; the first-frame flag follows
         // the field, here "false".
         s.linkageClassName = u"game.Hero";
         s.linkageExportInFirstFrame = false;
       },
       " linkageExportForAS=\"true\" linkageExportInFirstFrame=\"false\" linkageClassName=\"game.Hero\""},
      {"everything",
       [](MovieClip& s) {
         // The "<" must come out as "&lt;". With an identifier present the URL is written too, and
         // linkageExportForAS follows the field even when it is false.
         s.linkageIdentifier = u"a<b";
         s.linkageClassName = u"C";
         s.linkageURL = u"lib.swf";
         s.linkageExportForAS = false;
       },
       " linkageIdentifier=\"a&lt;b\" linkageExportForAS=\"false\" linkageExportInFirstFrame=\"true\" "
       "linkageClassName=\"C\" linkageURL=\"lib.swf\""},
      {"a timeline class the tool generates is no linkage",
       [](MovieClip& s) { s.linkageClassName = u"movie_fla.Symbol1_1"; }, ""},
      {"... nor part of one", [](MovieClip& s) {
         // Only the generated class name is dropped; the identifier still gives its linkage
         // attributes.
         s.linkageIdentifier = u"Hero";
         s.linkageClassName = u"movie_fla.Symbol1_1";
       },
       " linkageIdentifier=\"Hero\" linkageExportForAS=\"true\" linkageExportInFirstFrame=\"true\""},
      {"a package that only starts so", [](MovieClip& s) { s.linkageClassName = u"movie_fla.x.Hero"; },
       " linkageExportForAS=\"true\" linkageExportInFirstFrame=\"true\" linkageClassName=\"movie_fla.x.Hero\""},
      {"scaling grid", [](MovieClip& s) { s.scaleGrid = {100, 2010, -20, 300}; },
       " scaleGridLeft=\"5\" scaleGridTop=\"-1\" scaleGridRight=\"100.5\" scaleGridBottom=\"15\""},
      {"grid with one side", [](MovieClip& s) { s.scaleGrid.yMax = 1; },
       " scaleGridLeft=\"0\" scaleGridTop=\"0\" scaleGridRight=\"0\" scaleGridBottom=\"0.05\""},
  };
  // Grid values are twentieths: {100, 2010, -20, 300} comes out as left 5, right 100.5, top -1 and
  // bottom 15, so the fields run xMin, xMax, yMin, yMax. One nonzero side (yMax 1, written 0.05)
  // is enough for all four attributes.
  for (const auto& c : cases) {
    for (SymbolKind kind : {SymbolKind::MovieClip, SymbolKind::Button}) {
      // A new directory and document for each run, so no earlier case's files or symbols carry
      // over.
      test::TempDir dir;
      auto doc = movieDocument();
      c.change(*addClip(*doc, 1, kind));
      // With a null client the write runs without progress messages.
      ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(*doc));
      const std::string item = test::readFile(dir / "movie" / "LIBRARY" / "Symbol 00001.xml");
      // The button's symbolType comes after the linkage and grid attributes, just before
      // lastModified.
      const std::string type = kind == SymbolKind::Button ? " symbolType=\"button\"" : "";
      // Only the opening tag, up to its first ">", is compared.
      EXPECT_EQ(item.substr(0, item.find('>') + 1),
                "<DOMSymbolItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                "xmlns=\"http://ns.adobe.com/xfl/2008/\" name=\"Symbol 00001\" itemID=\"4dbf4580-323c0001\"" +
                    c.attributes + type + " lastModified=\"1304380800\">")
          << c.what;
    }
  }
}

// Item names that would leave LIBRARY, hold reserved characters, clash with each other, name a
// device or are empty must still give files inside LIBRARY.
TEST(LibraryDom, ItemFilesStayInTheLibraryFolder) {
  test::TempDir dir;
  auto doc = movieDocument();
  // "/" becomes "_", so the name gives no path: ".._.._evil.xml".
  addClip(*doc, 1, SymbolKind::MovieClip)->name = u"../../evil";
  addClip(*doc, 2, SymbolKind::MovieClip)->name = u"a:b";
  // ":" and "*" both become "_", so the second name to arrive at "a_b" gets the suffix "_2".
  addClip(*doc, 3, SymbolKind::MovieClip)->name = u"a*b";
  // "A_B" clashes with "a_b" although the case differs, and as the third name it gets "_3".
  addClip(*doc, 4, SymbolKind::MovieClip)->name = u"A_B";
  // CON gets a trailing "_", and the empty name below becomes "_".
  addClip(*doc, 5, SymbolKind::Graphic)->name = u"CON";
  addClip(*doc, 6, SymbolKind::Graphic)->name = u"";
  ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(*doc));

  const fs::path library = dir / "movie" / "LIBRARY";
  std::vector<std::string> files;
  // Only files directly in LIBRARY are collected; the check below covers the rest of the tree.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    if (entry.path().parent_path() == library) files.push_back(entry.path().filename().string());
  // Byte order puts "." before upper case, then "_", then lower case, which the expected list
  // follows.
  std::sort(files.begin(), files.end());
  const std::vector<std::string> expected = {".._.._evil.xml", "A_B_3.xml", "CON_.xml", "_.xml", "a_b.xml",
                                             "a_b_2.xml"};
  EXPECT_EQ(files, expected);
  // Every path under the output directory must start with that directory's path.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string().rfind(dir.path().string(), 0), 0u);

  // Each item keeps its own name; the document includes the file written.
  EXPECT_NE(test::readFile(library / "a_b_2.xml").find("name=\"a*b\""), std::string::npos);
  // The hrefs come in library-number order, unlike the sorted file list, and each one is the file
  // name actually written.
  const std::vector<std::string> hrefs = {".._.._evil.xml", "a_b.xml", "a_b_2.xml", "A_B_3.xml", "CON_.xml", "_.xml"};
  EXPECT_EQ(attributeValues(test::readFile(dir / "movie" / "DOMDocument.xml"), "href"), hrefs);
  expectWellFormed(dir.path());
}

// The metadata's ModifyDate becomes both lastModified and the time in the ID:
// 2023-06-18T20:25:12+02:00 is 1687112712, which is 0x648f4c08.
TEST(LibraryDom, ItemsTakeTheirIdentityFromTheMovie) {
  auto doc = movieDocument();
  const std::string xmp = "<xmp:ModifyDate>2023-06-18T20:25:12+02:00</xmp:ModifyDate>";
  doc->metadata.assign(xmp.begin(), xmp.end());
  addClip(*doc, 1, SymbolKind::Graphic);
  addClip(*doc, 2, SymbolKind::MovieClip);
  std::string first;
  // Two writes of the same document into separate directories must give identical DOM and item
  // files.
  for (int run = 0; run < 2; ++run) {
    test::TempDir dir;
    ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(*doc));
    const std::string dom = test::readFile(dir / "movie" / "DOMDocument.xml");
    const std::string item = test::readFile(dir / "movie" / "LIBRARY" / "Symbol 00001.xml");
    // The item and its "Include" agree.
    EXPECT_EQ(attributeValues(dom, "itemID"), (std::vector<std::string>{"648f4c08-323c0001", "648f4c08-323c0002"}));
    EXPECT_EQ(attributeValues(item, "itemID"), std::vector<std::string>{"648f4c08-323c0001"});
    EXPECT_EQ(attributeValues(dom, "lastModified"), (std::vector<std::string>{"1687112712", "1687112712"}));
    EXPECT_EQ(attributeValues(item, "lastModified"), std::vector<std::string>{"1687112712"});
    // Byte for byte the same in every run.
    if (run == 0) first = dom + item;
    else EXPECT_EQ(dom + item, first);
  }
}

// A document without symbols still gets self-closing media, symbols and fonts sections, and all
// three folders.
TEST(LibraryDom, EmptyLibrary) {
  test::TempDir dir;
  auto doc = movieDocument();
  ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(*doc));
  const std::string dom = compact(test::readFile(dir / "movie" / "DOMDocument.xml"));
  EXPECT_NE(dom.find("><media /><symbols /><fonts /><timelines>"), std::string::npos);
  for (const fs::path& folder : {dir / "movie" / "LIBRARY", dir / "movie" / "bin", dir / "assets"})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

// Three ways a write fails. In each, the write must return false, set an error code and stop
// before the later files are written.
TEST(LibraryDom, FailuresStopTheWrite) {
  {
    // Cancelled at the second item file: the first stays, nothing follows.
    test::TempDir dir;
    auto doc = movieDocument();
    for (LibraryNumber n = 1; n <= 3; ++n) addClip(*doc, n, SymbolKind::MovieClip);
    Client client;
    client.stopAt = 4;  // PublishSettings, DOMDocument, Symbol 00001, Symbol 00002
    XflWriter writer(dir.path(), &client);
    EXPECT_FALSE(writer.write(*doc));
    // Cancellation by the client has its own code, kErrorCancelled.
    EXPECT_EQ(writer.errorCode(), kErrorCancelled);
    // The file whose message was cancelled is not written, the ones before it are, and movie.xfl,
    // announced last, is missing.
    EXPECT_TRUE(fs::exists(dir / "movie" / "LIBRARY" / "Symbol 00001.xml"));
    EXPECT_FALSE(fs::exists(dir / "movie" / "LIBRARY" / "Symbol 00002.xml"));
    EXPECT_FALSE(fs::exists(dir / "movie" / "movie.xfl"));
    EXPECT_EQ(client.texts.size(), 4u);
  }
  {
    // The assets folder cannot be made: a file has its name.
    test::TempDir dir;
    // A one-byte file named "assets" keeps the folder from being created.
    test::writeFile(dir / "assets", "x", 1);
    auto doc = movieDocument();
    addClip(*doc, 1, SymbolKind::MovieClip);
    XflWriter writer(dir.path(), nullptr);
    EXPECT_FALSE(writer.write(*doc));
    EXPECT_NE(writer.errorCode(), kNoError);
    // The code is not one of the writer's own, unlike the cancellation above.
    EXPECT_FALSE(isOwnErrorCode(writer.errorCode()));
    // The assets folder is made before any item file, so none exists after this failure.
    EXPECT_FALSE(fs::exists(dir / "movie" / "LIBRARY" / "Symbol 00001.xml"));
  }
  {
    // An item file that cannot be created: a folder has its name.
    test::TempDir dir;
    // A directory takes the place of the second item file.
    fs::create_directories(dir / "movie" / "LIBRARY" / "Symbol 00002.xml");
    auto doc = movieDocument();
    for (LibraryNumber n = 1; n <= 3; ++n) addClip(*doc, n, SymbolKind::MovieClip);
    XflWriter writer(dir.path(), nullptr);
    EXPECT_FALSE(writer.write(*doc));
    EXPECT_NE(writer.errorCode(), kNoError);
    // Writing stops at the failing item, so the third is never written.
    EXPECT_FALSE(fs::exists(dir / "movie" / "LIBRARY" / "Symbol 00003.xml"));
  }
}

}  // namespace
}  // namespace orvex
