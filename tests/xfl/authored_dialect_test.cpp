// Projects the authoring tool saved beside the movies it published
// (corpus/authored): converting the movie must give what the tool writes
// itself, element by element, for keyframe modes, shape tweens (point
// notation, style indexes, children), item identity and icons, timelines
// without layers, matrix values and the publish profile. Content may differ
// (a project can have been edited after publishing); form may not.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "tests/support/convert_movie.h"
#include "tests/support/fla_archive.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xml_check.h"
#include "tests/support/xml_tree.h"
#include "xfl/xfl_writer.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;
using test::XmlNode;

// The timeline and library files of a project, parsed.
using Project = std::map<std::string, XmlNode>;

Project authoredProject(const fs::path& fla) {
  Project project;
  for (const auto& [name, bytes] : test::readFlaArchive(fla))
    if (name == "DOMDocument.xml" || name == "PublishSettings.xml" || name.rfind("LIBRARY/", 0) == 0)
      if (auto root = test::parseXml(bytes)) project.emplace(name, std::move(*root));
  return project;
}

Project writtenProject(const fs::path& folder) {
  Project project;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".xml" || entry.path().parent_path().filename() == "META-INF") continue;
    if (auto root = test::parseXml(test::readFile(entry.path())))
      project.emplace(fs::relative(entry.path(), folder).generic_string(), std::move(*root));
  }
  return project;
}

void forEach(const Project& project, const std::string& element, const std::function<void(const XmlNode&)>& visit) {
  for (const auto& [name, root] : project)
    if (name != "PublishSettings.xml") root.forEach(element, visit);
}

std::string valueOf(const XmlNode& node, const std::string& key) {
  const std::string* value = node.attribute(key);
  return value ? *value : "(none)";
}

// Whether `text` is `count` characters of `allowed` (any count when 0).
bool allOf(std::string_view text, std::string_view allowed, size_t count = 0) {
  return !text.empty() && (count == 0 || text.size() == count) &&
         text.find_first_not_of(allowed) == std::string_view::npos;
}

// A coordinate of a morph point in twips, as the tool reads it: "#" and
// 24.8 fixed point in hex (fraction digits after the point), or a decimal
// number of the same unit.
std::optional<int64_t> morphTwips(std::string text) {
  constexpr std::string_view kHex = "0123456789ABCDEF", kDigits = "0123456789";
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (!whole.empty() && whole[0] == '#') {
    if (!allOf(whole.substr(1), kHex) || whole.size() > 7 || !allOf(fraction, kHex) || fraction.size() > 2)
      return std::nullopt;
    const auto raw = static_cast<int64_t>(std::stoul(whole.substr(1), nullptr, 16) << 8 |
                                          std::stoul((fraction + "0").substr(0, 2), nullptr, 16));
    return raw >= (int64_t{1} << 31) ? raw - (int64_t{1} << 32) : raw;
  }
  const std::string digits = !whole.empty() && whole[0] == '-' ? whole.substr(1) : whole;
  if (!allOf(digits, kDigits) || (point != std::string::npos && !allOf(fraction, kDigits))) return std::nullopt;
  return std::llround(std::stod(text) * 256);
}

struct Pair {
  const char* name;
  bool hasShapeTween;
};

void PrintTo(const Pair& pair, std::ostream* out) { *out << pair.name; }

class AuthoredDialect : public ::testing::TestWithParam<Pair> {};

TEST_P(AuthoredDialect, ConvertedProjectWritesTheToolsDialect) {
  const fs::path corpus = test::corpusDir();
  const fs::path fla = corpus / "authored" / (std::string(GetParam().name) + ".fla");
  if (corpus.empty() || !fs::exists(fla)) GTEST_SKIP() << "no authored projects";
  if (!test::haveXmlParser()) GTEST_SKIP() << "no XML parser in this build";

  const Project theirs = authoredProject(fla);
  ASSERT_TRUE(theirs.count("DOMDocument.xml") && theirs.count("PublishSettings.xml"));
  Document document(u"movie");
  ASSERT_EQ(test::convertMovie(corpus / "authored" / (std::string(GetParam().name) + ".swf"), document), kNoError);
  test::TempDir dir;
  ASSERT_TRUE(XflWriter(dir.path(), nullptr).write(document));
  const Project ours = writtenProject(dir / "movie");
  ASSERT_TRUE(ours.count("DOMDocument.xml") && ours.count("PublishSettings.xml"));

  // Keyframe modes: what the tool writes for each kind of frame we write.
  std::map<std::string, std::set<std::string>> modes;
  forEach(theirs, "DOMFrame", [&](const XmlNode& f) { modes[valueOf(f, "tweenType")].insert(valueOf(f, "keyMode")); });
  size_t frames = 0;
  forEach(ours, "DOMFrame", [&](const XmlNode& f) {
    ++frames;
    const std::string kind = valueOf(f, "tweenType");
    ASSERT_TRUE(modes.count(kind)) << "a kind of frame the tool does not write: " << kind;
    EXPECT_TRUE(modes[kind].count(valueOf(f, "keyMode"))) << kind << " " << valueOf(f, "keyMode");
    EXPECT_EQ(f.child("morphHintsList"), nullptr) << "hints belong to the morph shape";
  });
  EXPECT_GT(frames, 0u);

  // Shape tweens: the same children, segments with the same style indexes
  // (and the same absence of fill indexes), points the tool can read at
  // the same places.
  // The tool ends a tween on a keyframe of its own, which it publishes as a
  // separate shape; the movie shows the last tweened frame at its ratio,
  // so our tween ends a frame earlier on that shape, and only the start
  // points of such a tween can match.
  std::vector<const XmlNode*> theirMorphs, ourMorphs, theirFrames, ourFrames;
  auto morphFrames = [](const XmlNode& frame, std::vector<const XmlNode*>& morphs,
                        std::vector<const XmlNode*>& frames) {
    for (const XmlNode& child : frame.children)
      if (child.name == "MorphShape") {
        morphs.push_back(&child);
        frames.push_back(&frame);
      }
  };
  forEach(theirs, "DOMFrame", [&](const XmlNode& f) { morphFrames(f, theirMorphs, theirFrames); });
  forEach(ours, "DOMFrame", [&](const XmlNode& f) { morphFrames(f, ourMorphs, ourFrames); });
  EXPECT_EQ(ourMorphs.empty(), !GetParam().hasShapeTween);
  if (!ourMorphs.empty() && !theirMorphs.empty()) {
    const XmlNode& a = *theirMorphs.front();
    const XmlNode& b = *ourMorphs.front();
    const bool sameEnd = valueOf(*theirFrames.front(), "duration") == valueOf(*ourFrames.front(), "duration");
    EXPECT_EQ(b.childNames(), a.childNames());
    std::vector<const XmlNode*> segmentsA, segmentsB;
    a.forEach("MorphSegment", [&](const XmlNode& s) { segmentsA.push_back(&s); });
    b.forEach("MorphSegment", [&](const XmlNode& s) { segmentsB.push_back(&s); });
    ASSERT_EQ(segmentsB.size(), segmentsA.size());
    for (size_t i = 0; i < segmentsA.size(); ++i) {
      for (const char* key : {"strokeIndex1", "strokeIndex2", "fillIndex1", "fillIndex2"})
        EXPECT_EQ(valueOf(*segmentsB[i], key), valueOf(*segmentsA[i], key)) << "segment " << i << " " << key;
      std::vector<std::string> pointsA, pointsB;
      auto points = [sameEnd](const XmlNode& segment, std::vector<std::string>& out) {
        auto compared = [sameEnd](const std::string& key) {
          return key.find("Point") != std::string::npos && (sameEnd || key.back() == 'A');
        };
        for (const auto& [key, value] : segment.attributes)
          if (compared(key)) out.push_back(value);
        for (const XmlNode& curve : segment.children)
          for (const auto& [key, value] : curve.attributes)
            if (compared(key)) out.push_back(value);
      };
      points(*segmentsA[i], pointsA);
      points(*segmentsB[i], pointsB);
      ASSERT_EQ(pointsB.size(), pointsA.size());
      for (size_t p = 0; p < pointsA.size(); ++p) {
        const size_t commaA = pointsA[p].find(','), commaB = pointsB[p].find(',');
        ASSERT_NE(commaB, std::string::npos) << pointsB[p];
        for (int half = 0; half < 2; ++half) {
          const auto theirs = morphTwips(half ? pointsA[p].substr(commaA + 1) : pointsA[p].substr(0, commaA));
          const auto ours = morphTwips(half ? pointsB[p].substr(commaB + 1) : pointsB[p].substr(0, commaB));
          ASSERT_TRUE(ours) << "not in the tool's notation: " << pointsB[p];
          ASSERT_TRUE(theirs) << pointsA[p];
          // Control points of straight edges may round the other way.
          EXPECT_LE(std::abs(*ours - *theirs), 3) << pointsB[p] << " vs " << pointsA[p];
        }
      }
    }
  }

  // Library items: identity after the name, the time last; the same in
  // the "Include"; the icon by symbol type, as the tool gives it.
  std::map<std::string, std::string> typeOfItem;
  std::map<std::string, std::string> lastModifiedOfItem;
  for (const auto& [name, root] : ours) {
    if (root.name != "DOMSymbolItem") continue;
    const std::vector<std::string> names = root.attributeNames();
    ASSERT_GE(names.size(), 3u) << name;
    EXPECT_EQ(names[0], "name") << name;
    EXPECT_EQ(names[1], "itemID") << name;
    EXPECT_EQ(names.back(), "lastModified") << name;
    const std::string id = valueOf(root, "itemID");
    EXPECT_TRUE(id.size() == 17 && id[8] == '-' && allOf(id.substr(0, 8), "0123456789abcdef", 8) &&
                allOf(id.substr(9), "0123456789abcdef", 8))
        << name << " " << id;
    EXPECT_TRUE(allOf(valueOf(root, "lastModified"), "0123456789", 10)) << name;
    EXPECT_EQ(root.attribute("itemIcon"), nullptr) << "the icon is the Include's";
    typeOfItem[valueOf(root, "itemID")] = valueOf(root, "symbolType");
    lastModifiedOfItem[valueOf(root, "itemID")] = valueOf(root, "lastModified");
  }
  std::map<std::string, std::set<std::vector<std::string>>> theirIncludes;  // by symbol type
  std::map<std::string, std::string> theirTypes;  // by href
  for (const auto& [name, root] : theirs)
    if (root.name == "DOMSymbolItem") theirTypes[name.substr(8)] = valueOf(root, "symbolType");
  theirs.at("DOMDocument.xml").forEach("Include", [&](const XmlNode& include) {
    theirIncludes[theirTypes[valueOf(include, "href")]].insert(include.attributeNames());
  });
  size_t includes = 0;
  ours.at("DOMDocument.xml").forEach("Include", [&](const XmlNode& include) {
    ++includes;
    const std::string id = valueOf(include, "itemID");
    ASSERT_TRUE(typeOfItem.count(id)) << valueOf(include, "href");
    EXPECT_EQ(valueOf(include, "lastModified"), lastModifiedOfItem[id]);
    const std::string type = typeOfItem[id];
    if (theirIncludes.count(type)) {
      EXPECT_TRUE(theirIncludes[type].count(include.attributeNames())) << type << ": " << valueOf(include, "href");
    }
    const std::string icon = type == "button" ? "0" : type == "graphic" ? "1" : "(none)";
    EXPECT_EQ(valueOf(include, "itemIcon"), icon) << type;
  });
  EXPECT_EQ(includes, typeOfItem.size());

  // The tool never writes a timeline without layers; matrix values read
  // back as the movie's 16.16 and twips values, without exponents.
  forEach(ours, "layers", [](const XmlNode& layers) { EXPECT_FALSE(layers.children.empty()); });
  forEach(ours, "Matrix", [](const XmlNode& matrix) {
    for (const auto& [key, value] : matrix.attributes) {
      EXPECT_EQ(value.find_first_of("eE"), std::string::npos) << key << "=" << value;
      const double scaled = std::stod(value) * (key == "tx" || key == "ty" ? 20 : 65536);
      EXPECT_EQ(scaled, std::round(scaled)) << key << "=" << value;
    }
  });

  // Publish profile: the tool's sections in its order, the values it takes
  // from the movie, and only elements it writes itself.
  const XmlNode& profileA = *theirs.at("PublishSettings.xml").child("flash_profile");
  const XmlNode& profileB = *ours.at("PublishSettings.xml").child("flash_profile");
  std::vector<std::string> sections;
  for (const std::string& section : profileA.childNames())
    if (section == "PublishFormatProperties" || section == "PublishHtmlProperties" ||
        section == "PublishFlashProperties" || section == "PublishJpegProperties" ||
        section == "PublishGifProperties" || section == "PublishPNGProperties")
      sections.push_back(section);
  EXPECT_EQ(profileB.childNames(), sections);
  const XmlNode& flashA = *profileA.child("PublishFlashProperties");
  const XmlNode& flashB = *profileB.child("PublishFlashProperties");
  for (const char* key : {"Version", "ExternalPlayer", "ActionScriptVersion", "DocumentClass", "AS3AutoDeclare",
                          "AS3Strict", "HardwareAcceleration"}) {
    ASSERT_NE(flashB.child(key), nullptr) << key;
    EXPECT_EQ(flashB.child(key)->text, flashA.child(key) ? flashA.child(key)->text : "(none)") << key;
  }
  // Later versions of the tool (format versions from 2.9 on) dropped some
  // image settings; compare with the versions whose profile is written.
  const std::string* version = theirs.at("DOMDocument.xml").attribute("xflVersion");
  if (version && std::stod(*version) < 2.9) {
    for (const XmlNode& section : profileB.children) {
      const XmlNode* theirSection = profileA.child(section.name);
      ASSERT_NE(theirSection, nullptr);
      for (const XmlNode& element : section.children)
        EXPECT_NE(theirSection->child(element.name), nullptr) << section.name << "/" << element.name;
    }
  }
}

// Small vector movies: shape tweens (one with strokes, one in an
// ActionScript 3 movie with its own document class), nested clips,
// filters, buttons, and a document class the tool generated.
INSTANTIATE_TEST_SUITE_P(Pairs, AuthoredDialect,
                         ::testing::Values(Pair{"r_visual_cache_as_bitmap_morph_test", true},
                                           Pair{"r_avm1_click_block_test", true},
                                           Pair{"r_avm2_morph_shape_test", true},
                                           Pair{"r_visual_filters_glow_test", false},
                                           Pair{"r_avm2_mouse_pick_loader_avm1_avm1", false},
                                           Pair{"s_hittesting_hittesting", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvex
