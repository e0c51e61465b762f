// Over the corpus: the projects written from movies with shapes, morph
// shapes, sprites and masks hold one graphic item per DefineShape, one movie
// clip item per DefineSprite (in definition order; unused ActionScript 2
// class clips are dropped), one bitmap item with a readable PNG file per
// bitmap definition (or an embedded asset, or a warning saying why not),
// and in every timeline a layer per depth where a character was shown,
// masks as mask layers, and at least as many frames as the timeline shows;
// every placed edit text's initial text is the text of a text element, and
// every font with glyphs or linkage has its font item.
// The movie's side is read by a scanner of its own, not by the converter.
#include <gtest/gtest.h>

#ifdef TESSAPORT_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "platform/codepage.h"

#include "host/import_job.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_dir.h"
#include "tests/xfl/movie_facts.h"

namespace orvex {
namespace {

#ifdef TESSAPORT_HAVE_LIBXML2
namespace fs = std::filesystem;

struct LayerFacts {
  std::string name;
  std::string type;
  uint32_t endFrame = 0;
};

std::string attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

bool named(xmlNodePtr node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

xmlNodePtr child(xmlNodePtr node, const char* name) {
  for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next)
    if (named(c, name)) return c;
  return nullptr;
}

// The layers of a "DOMTimeline" element.
std::vector<LayerFacts> layersOf(xmlNodePtr timeline) {
  std::vector<LayerFacts> layers;
  for (xmlNodePtr layer = child(child(timeline, "layers"), "DOMLayer"); layer; layer = layer->next) {
    if (!named(layer, "DOMLayer")) continue;
    LayerFacts facts{attribute(layer, "name"), attribute(layer, "layerType"), 0};
    for (xmlNodePtr frame = child(child(layer, "frames"), "DOMFrame"); frame; frame = frame->next)
      if (named(frame, "DOMFrame"))
        facts.endFrame = std::max<uint32_t>(facts.endFrame, std::stoul(attribute(frame, "index")) +
                                                                std::stoul(attribute(frame, "duration")));
    layers.push_back(facts);
  }
  return layers;
}

// Checks one timeline against what its tags say; `where` names it.
void checkTimeline(const std::vector<LayerFacts>& layers, const test::TimelineFacts& facts, const std::string& where) {
  std::map<uint16_t, std::vector<const LayerFacts*>> byDepth;
  uint32_t endFrame = 0;
  for (const LayerFacts& layer : layers) {
    endFrame = std::max(endFrame, layer.endFrame);
    unsigned depth = 0;
    char rest = 0;
    if (std::sscanf(layer.name.c_str(), "Layer %u%c", &depth, &rest) != 1) continue;  // a special layer
    byDepth[static_cast<uint16_t>(depth)].push_back(&layer);
    if (!facts.placedDepths.empty() || depth != 1) {  // "Layer 1" fills an empty timeline
      EXPECT_TRUE(facts.placedDepths.count(static_cast<uint16_t>(depth))) << where << ": " << layer.name;
    }
    if (layer.type == "mask") {
      EXPECT_TRUE(facts.maskDepths.count(static_cast<uint16_t>(depth))) << where;
    }
  }
  for (uint16_t depth : facts.placedDepths) EXPECT_TRUE(byDepth.count(depth)) << where << ": no layer " << depth;
  for (uint16_t depth : facts.maskDepths) {
    bool mask = false;
    for (const LayerFacts* layer : byDepth[depth]) mask |= layer->type == "mask";
    EXPECT_TRUE(mask) << where << ": no mask layer at depth " << depth;
  }
  EXPECT_GE(endFrame, facts.frames) << where;
}

TEST(XflCorpus, ProjectsMatchTheMovieDefinitionsAndDepths) {
  const auto movies = test::corpusMovies();
  if (movies.empty()) GTEST_SKIP() << "no corpus";
  size_t checked = 0, timelines = 0, masks = 0, totalBitmaps = 0;
  for (const fs::path& movie : movies) {
    const test::MovieFacts facts = test::scanMovie(movie);
    if (!facts.readable) continue;
    test::TempDir out;
    // Static texts as glyph graphics, which the count of graphics below
    // follows.
    const ImportResult result = importMovie(movie, out.path(), nullptr, ImportOptions{.staticTextAsShapes = true});
    if (result.code != kNoError) continue;
    SCOPED_TRACE(movie.filename().string());
    ++checked;
    const fs::path project = result.projectFile.parent_path();

    xmlDocPtr dom = xmlReadFile((project / "DOMDocument.xml").c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    ASSERT_NE(dom, nullptr);
    xmlNodePtr root = xmlDocGetRootElement(dom);
    uint32_t graphics = 0;
    size_t sprite = 0;
    for (xmlNodePtr include = child(child(root, "symbols"), "Include"); include; include = include->next) {
      if (!named(include, "Include")) continue;
      xmlDocPtr item = xmlReadFile((project / "LIBRARY" / attribute(include, "href")).c_str(), nullptr,
                                   XML_PARSE_NONET | XML_PARSE_HUGE);
      ASSERT_NE(item, nullptr) << attribute(include, "href");
      xmlNodePtr itemRoot = xmlDocGetRootElement(item);
      const std::string type = attribute(itemRoot, "symbolType");
      if (type == "graphic") ++graphics;
      if (type.empty()) {  // a movie clip: the next DefineSprite still in the library
        while (sprite < facts.sprites.size() && facts.sprites[sprite].packagesClip) ++sprite;
        ASSERT_LT(sprite, facts.sprites.size());
        checkTimeline(layersOf(child(child(itemRoot, "timeline"), "DOMTimeline")), facts.sprites[sprite],
                      attribute(itemRoot, "name"));
        masks += facts.sprites[sprite].maskDepths.size();
        ++sprite;
        ++timelines;
      }
      xmlFreeDoc(item);
    }
    // Static texts are graphics too, and so is every glyph they draw in a
    // colour of its own.
    EXPECT_EQ(graphics, facts.shapes + facts.staticTexts + facts.drawnGlyphs.size());
    uint32_t bitmaps = 0;
    for (xmlNodePtr item = child(child(root, "media"), "DOMBitmapItem"); item; item = item->next) {
      if (!named(item, "DOMBitmapItem")) continue;
      ++bitmaps;
      std::string error;
      const test::Picture png = test::readPngFile(project / "LIBRARY" / attribute(item, "href"), &error);
      EXPECT_EQ(error, "") << attribute(item, "href");
      EXPECT_GT(png.width * png.height, 0u) << attribute(item, "href");
    }
    if (fs::is_directory(result.importFolder / "assets"))
      for (const auto& entry : fs::directory_iterator(result.importFolder / "assets"))
        bitmaps += entry.path().extension() == ".png";
    for (const String& warning : result.warnings) bitmaps += warning.view().starts_with(u"bitmap ");
    EXPECT_EQ(bitmaps, facts.bitmaps);
    totalBitmaps += facts.bitmaps;
    // Unused ActionScript 2 class clips are dropped after the import.
    while (sprite < facts.sprites.size() && facts.sprites[sprite].packagesClip) ++sprite;
    EXPECT_EQ(sprite, facts.sprites.size());
    checkTimeline(layersOf(child(child(root, "timelines"), "DOMTimeline")), facts.main, "scene");
    masks += facts.main.maskDepths.size();
    ++timelines;
    xmlFreeDoc(dom);
  }
  std::printf("[ corpus   ] %zu movies checked against their tags: %zu timelines, %zu mask depths, %zu bitmaps\n",
              checked, timelines, masks, totalBitmaps);
}
// The characters of every text element below `node` into `texts`, of every
// "DOMStaticText" also into `statics`.
void collectTexts(xmlNodePtr node, std::multiset<std::string>& texts, std::set<std::string>& statics) {
  for (xmlNodePtr n = node; n; n = n->next) {
    const bool isStatic = named(n, "DOMStaticText");
    if (isStatic || named(n, "DOMDynamicText") || named(n, "DOMInputText")) {
      std::string characters;
      for (xmlNodePtr run = child(child(n, "textRuns"), "DOMTextRun"); run; run = run->next) {
        xmlChar* content = named(run, "DOMTextRun") ? xmlNodeGetContent(child(run, "characters")) : nullptr;
        if (content) characters += reinterpret_cast<const char*>(content);
        xmlFree(content);
      }
      // A field of static text in device fonts is written as static text.
      texts.insert(characters);
      if (isStatic) statics.insert(characters);
    } else if (n->type == XML_ELEMENT_NODE) {
      collectTexts(n->children, texts, statics);
    }
  }
}

// The text a reader sees in HTML: tags dropped, character references
// replaced.
std::u16string plainText(std::u16string_view html) {
  std::u16string text;
  bool inTag = false;
  for (char16_t c : html) {
    if (c == u'<') inTag = true;
    if (!inTag) text += c;
    if (c == u'>') inTag = false;
  }
  static const std::map<std::u16string, char16_t> kNamed = {
      {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '}};
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t semicolon = text[i] == u'&' ? text.find(u';', i) : std::u16string::npos;
    if (semicolon != std::u16string::npos && semicolon - i < 10) {
      std::u16string name = text.substr(i + 1, semicolon - i - 1);
      for (char16_t& c : name) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
      const auto known = kNamed.find(name);
      const bool number = name.size() > 1 && name[0] == u'#';
      if (known != kNamed.end() || number) {
        const std::string digits(name.begin() + (number ? 1 : 0), name.end());
        out += known != kNamed.end() ? known->second
                                     : static_cast<char16_t>(digits[0] == 'x' ? std::stoul(digits.substr(1), nullptr, 16)
                                                                                : std::stoul(digits));
        i = semicolon;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Without white space, in UTF-8.
std::string squeezed(std::u16string_view text) {
  std::u16string kept;
  for (char16_t c : text)
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != 0xA0) kept += c;
  return platform::utf16ToUtf8(kept);
}

std::string squeezed(const std::string& utf8) { return squeezed(platform::utf8ToUtf16(utf8)); }

TEST(XflCorpus, TextsAndFontsOfTheMovies) {
  const auto movies = test::corpusMovies();
  if (movies.empty()) GTEST_SKIP() << "no corpus";
  size_t texts = 0, fonts = 0, statics = 0;
  for (const fs::path& movie : movies) {
    const test::MovieFacts facts = test::scanMovie(movie);
    if (!facts.readable || (facts.editTexts.empty() && facts.fonts.empty())) continue;
    test::TempDir out;
    const ImportResult result = importMovie(movie, out.path(), nullptr);
    if (result.code != kNoError) continue;
    SCOPED_TRACE(movie.filename().string());
    const fs::path project = result.projectFile.parent_path();

    std::multiset<std::string> written;
    std::set<std::string> writtenStatics;
    std::multiset<std::string> fontItems;
    for (const auto& entry : fs::recursive_directory_iterator(project)) {
      if (entry.path().extension() != ".xml") continue;
      xmlDocPtr xml = xmlReadFile(entry.path().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
      ASSERT_NE(xml, nullptr) << entry.path();
      xmlNodePtr root = xmlDocGetRootElement(xml);
      collectTexts(root, written, writtenStatics);
      for (xmlNodePtr item = child(child(root, "fonts"), "DOMFontItem"); item; item = item->next)
        if (named(item, "DOMFontItem")) fontItems.insert(attribute(item, "font"));
      xmlFreeDoc(xml);
    }
    std::set<std::string> writtenTexts;
    for (const std::string& text : written) writtenTexts.insert(squeezed(text));

    std::set<uint16_t> placed = facts.main.placedCharacters;
    for (const test::TimelineFacts& sprite : facts.sprites)
      placed.insert(sprite.placedCharacters.begin(), sprite.placedCharacters.end());
    for (const test::EditTextFacts& text : facts.editTexts) {
      const std::string expected = squeezed(text.html ? plainText(text.text) : text.text);
      if (!placed.count(text.id) || expected.empty()) continue;
      EXPECT_TRUE(writtenTexts.count(expected)) << "edit text " << text.id << ": " << expected;
      ++texts;
    }
    // Every character of a static text whose characters are known, in
    // order, in the runs of a static text element (which may add spaces
    // and line breaks).
    // (A timeline that never shows a frame shows nothing it places.)
    std::set<uint16_t> shown;
    auto addShown = [&shown](const test::TimelineFacts& timeline) {
      if (timeline.frames > 0) shown.insert(timeline.placedCharacters.begin(), timeline.placedCharacters.end());
    };
    addShown(facts.main);
    for (const test::TimelineFacts& sprite : facts.sprites) addShown(sprite);
    std::vector<std::u16string> writtenStaticTexts;
    for (const std::string& text : writtenStatics) writtenStaticTexts.push_back(platform::utf8ToUtf16(text));
    for (const test::StaticTextFacts& text : facts.textsWithCharacters) {
      if (!shown.count(text.id)) continue;
      const bool found = std::any_of(writtenStaticTexts.begin(), writtenStaticTexts.end(), [&](const std::u16string& w) {
        size_t at = 0;
        for (char16_t c : w) at += at < text.characters.size() && c == text.characters[at];
        return at == text.characters.size();
      });
      EXPECT_TRUE(found) << "static text " << text.id << ": " << platform::utf16ToUtf8(text.characters);
      ++statics;
    }
    for (const auto& [id, font] : facts.fonts) {
      if (!facts.linked.count(id) && (font.drawn.empty() || font.name.empty())) continue;
      const auto item = fontItems.find(platform::utf16ToUtf8(font.name));
      EXPECT_NE(item, fontItems.end()) << "font " << id;
      if (item != fontItems.end()) fontItems.erase(item);
      ++fonts;
    }
  }
  std::printf("[ corpus   ] %zu placed edit texts, %zu placed static texts and %zu fonts found in the projects\n",
              texts, statics, fonts);
}
#endif  // TESSAPORT_HAVE_LIBXML2

}  // namespace
}  // namespace orvex
