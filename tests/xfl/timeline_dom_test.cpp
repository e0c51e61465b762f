// Timelines in XFL form: layers in pre-order with parent indexes, frames
// with labels, tweens, sounds and scripts, and the instances on them.
#include <gtest/gtest.h>

#include <functional>

#include "code/statement.h"
#include "model/filter_list.h"
#include "model/movie_clip.h"
#include "model/video.h"
#include "tests/code/tree_builders.h"
#include "tests/xfl/dom_fixture.h"

namespace orvex {
namespace {

using test::compact;

// Inserts a layer after `after` inside `parent` and gives it one one-frame clip. Folder layers
// still print as self-closing tags, as the first test expects.
Layer* addLayer(Timeline& timeline, const char16_t* name, LayerKind kind, Layer* after, Layer* parent = nullptr) {
  Layer* layer = timeline.insertLayer(std::make_unique<Layer>(String(name), kind), after, parent);
  layer->appendClip(1);
  return layer;
}

// The "DOMLayer" start tags of a timeline, one per line.
std::string layerTags(const std::string& xml) {
  std::string tags;
  // Each tag runs from "<DOMLayer " to the next '>', so a self-closing folder tag keeps its " />".
  for (size_t at = xml.find("<DOMLayer "); at != std::string::npos; at = xml.find("<DOMLayer ", at + 1))
    tags += xml.substr(at, xml.find('>', at) + 1 - at) + "\n";
  return tags;
}

TEST(TimelineDom, LayersInPreOrderWithParentIndexes) {
  test::DomFixture f;
  Timeline timeline;
  // The tree: Mask holds Masked 1 and Masked 2. Plain and Folder follow at the top level. Folder
  // holds Inner folder, which holds Guide, and Last ends the top level. Pre-order numbers these 0
  // to 7, so parentLayerIndex 0, 4 and 5 refer to Mask, Folder and Inner folder.
  Layer* mask = addLayer(timeline, u"Mask", LayerKind::Mask, nullptr);
  Layer* masked1 = addLayer(timeline, u"Masked 1", LayerKind::Normal, nullptr, mask);
  // Inserted after a child of Mask with no parent given, it still ends up under Mask, as its
  // parentLayerIndex 0 below shows.
  addLayer(timeline, u"Masked 2", LayerKind::Normal, masked1);
  Layer* plain = addLayer(timeline, u"Plain", LayerKind::Normal, mask);
  Layer* folder = addLayer(timeline, u"Folder", LayerKind::Folder, plain);
  Layer* inner = addLayer(timeline, u"Inner folder", LayerKind::Folder, nullptr, folder);
  addLayer(timeline, u"Guide", LayerKind::Guide, nullptr, inner);
  addLayer(timeline, u"Last", LayerKind::Normal, folder);

  EXPECT_TRUE(f.dom.writeTimeline(timeline, u"Scene 1"));
  const std::string xml = f.text();
  // rfind from position 0 can only match at the start, so this checks that the output begins with
  // the timeline, then the layers.
  EXPECT_EQ(xml.rfind("<DOMTimeline name=\"Scene 1\"><layers><DOMLayer", 0), 0u);
  EXPECT_EQ(layerTags(xml),
            "<DOMLayer name=\"Mask\" color=\"#FF0000\" layerType=\"mask\">\n"
            "<DOMLayer name=\"Masked 1\" parentLayerIndex=\"0\" color=\"#FF0000\">\n"
            "<DOMLayer name=\"Masked 2\" parentLayerIndex=\"0\" color=\"#FF0000\">\n"
            "<DOMLayer name=\"Plain\" color=\"#FF0000\">\n"
            "<DOMLayer name=\"Folder\" color=\"#FF0000\" layerType=\"folder\" />\n"
            "<DOMLayer name=\"Inner folder\" parentLayerIndex=\"4\" color=\"#FF0000\" layerType=\"folder\" />\n"
            "<DOMLayer name=\"Guide\" parentLayerIndex=\"5\" color=\"#FF0000\" layerType=\"guide\">\n"
            "<DOMLayer name=\"Last\" color=\"#FF0000\">\n");
  // A layer that is not a folder writes its one frame, starting at index 0, inside its own tag.
  EXPECT_NE(xml.find("<DOMLayer name=\"Plain\" color=\"#FF0000\"><frames><DOMFrame index=\"0\" duration=\"1\" "
                     "keyMode=\"9728\"><elements /></DOMFrame></frames></DOMLayer>"),
            std::string::npos);

  // A timeline without layers gets the one empty layer of an empty clip.
  Timeline empty;
  // The ampersand in the timeline name must come out escaped in the attribute.
  EXPECT_TRUE(f.dom.writeTimeline(empty, u"a & b"));
  EXPECT_EQ(f.text(),
            "<DOMTimeline name=\"a &amp; b\"><layers><DOMLayer name=\"Layer 1\" color=\"#FF0000\"><frames>"
            "<DOMFrame index=\"0\" duration=\"1\" keyMode=\"9728\"><elements /></DOMFrame></frames></DOMLayer>"
            "</layers></DOMTimeline>");
}

TEST(TimelineDom, DeeplyNestedLayersNeedNoRecursion) {
  test::DomFixture f;
  Timeline timeline;
  Layer* parent = nullptr;
  // Each folder is the only child of the one before, so the chain is as deep as it is long.
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i)
    parent = timeline.insertLayer(std::make_unique<Layer>(String(u"L"), LayerKind::Folder), nullptr, parent);
  // Inserted after the top folder with no parent, it follows the whole chain at the top level.
  timeline.insertLayer(std::make_unique<Layer>(String(u"After")), timeline.firstLayer());
  EXPECT_TRUE(f.dom.writeTimeline(timeline, u"deep"));
  const std::string xml = f.raw();
  // Pre-order puts the deepest folder at index 99,999, whose parent is at index 99,998.
  EXPECT_NE(xml.find("parentLayerIndex=\"99998\""), std::string::npos);
  EXPECT_NE(xml.find("<DOMLayer name=\"After\" color=\"#FF0000\">"), std::string::npos);
}

TEST(TimelineDom, AWriteFailureStopsTheTimeline) {
  // Fails every write, counting the attempts.
  struct FailingStream : OutputStream {
    bool write(const void*, size_t) override {
      ++attempts;
      // The code passed to fail is the one dom.errorCode() is expected to report below.
      fail(kErrorCancelled);
      return false;
    }
    int attempts = 0;
  };
  Document document(u"movie");
  document.addSymbol(1, std::make_unique<MovieClip>(SymbolKind::MovieClip, u"Symbol 00001"));
  Timeline timeline;
  Layer* last = nullptr;
  // 1,000 layers of 100 one-element frames make 100,000 frames, so 50 attempts is far fewer than
  // writing every frame would take.
  for (int i = 0; i < 1000; ++i) {
    last = timeline.insertLayer(std::make_unique<Layer>(String(u"Layer")), last);
    for (int frame = 0; frame < 100; ++frame) last->appendClip(1)->addElement(std::make_unique<Element>(1));
  }
  test::TempDir dir;
  XflWriter project(dir.path(), nullptr);
  FailingStream stream;
  XflDOMWriter dom(stream, project, document);
  EXPECT_FALSE(dom.writeTimeline(timeline, u"Scene 1"));
  EXPECT_EQ(dom.errorCode(), kErrorCancelled);
  // The frame being written is closed; the other 99,999 are not tried.
  EXPECT_LT(stream.attempts, 50);
}

TEST(TimelineDom, FrameAttributesAndChildren) {
  test::DomFixture f;
  f.document.addSymbol(7, std::make_unique<Symbol>(SymbolKind::Sound, u"Symbol 00007"));
  Layer layer(u"Layer 1");

  // Frame indexes add up the earlier durations: 1 + 3 + 2 puts the first sound clip at index 6.
  FrameClip* plain = layer.appendClip(1);
  FrameClip* named = layer.appendClip(3);
  named->label = u"intro";
  FrameClip* anchor = layer.appendClip(2);
  anchor->label = u"top";
  anchor->labelKind = FrameClip::kAnchorLabel;

  // Gives a new one-frame clip a sound number and its play settings.
  auto withSound = [&](LibraryNumber number, SoundInfo info) {
    FrameClip* clip = layer.appendClip(1);
    clip->sound = number;
    clip->soundInfo = std::make_unique<SoundInfo>(std::move(info));
    return clip;
  };
  FrameClip* eventSound = withSound(7, SoundInfo{});
  // The expected XML reads the SoundInfo fields as sync, loop count, in point, out point and
  // envelope points. A loop count of 0xFFFF prints soundLoopMode="loop" instead of a count, and
  // each envelope level of zero is left out.
  FrameClip* startSound =
      withSound(7, SoundInfo{SoundSync::Start, 0xFFFF, 44100, 88200, {{0, 32768, 0}, {1000, 0, 16384}}});
  // Stop sync still prints soundLoop, here "0".
  FrameClip* stopSound = withSound(7, SoundInfo{SoundSync::Stop, 0, 0, 0, {}});
  // A zero in point is left out, while the out point of 5 prints.
  FrameClip* streamSound = withSound(7, SoundInfo{SoundSync::Stream, 3, 0, 5, {}});
  // Symbol 9 is not in the library, so the frame has no sound attributes but still writes the
  // envelope.
  FrameClip* missingSound = withSound(9, SoundInfo{SoundSync::Start, 2, 0, 0, {{10, 1, 2}}});
  FrameClip* bareSound = layer.appendClip(1);
  // Without play settings the frame prints like the default SoundInfo: soundLoop="1" and an empty
  // envelope.
  bareSound->sound = 7;  // without play settings

  const struct {
    const FrameClip* clip;
    std::string expected;
  } cases[] = {
      {plain, "<DOMFrame index=\"0\" duration=\"1\" keyMode=\"9728\"><elements /></DOMFrame>"},
      {named, "<DOMFrame index=\"1\" duration=\"3\" name=\"intro\" labelType=\"name\" keyMode=\"9728\"><elements /></DOMFrame>"},
      {anchor, "<DOMFrame index=\"4\" duration=\"2\" name=\"top\" labelType=\"anchor\" keyMode=\"9728\"><elements /></DOMFrame>"},
      {eventSound,
       "<DOMFrame index=\"6\" duration=\"1\" keyMode=\"9728\" soundName=\"Symbol 00007\" soundLoop=\"1\"><SoundEnvelope />"
       "<elements /></DOMFrame>"},
      {startSound,
       "<DOMFrame index=\"7\" duration=\"1\" keyMode=\"9728\" soundName=\"Symbol 00007\" soundSync=\"start\" soundLoopMode=\"loop\" "
       "inPoint44=\"44100\" outPoint44=\"88200\"><SoundEnvelope><SoundEnvelopePoint mark44=\"0\" level0=\"32768\" />"
       "<SoundEnvelopePoint mark44=\"1000\" level1=\"16384\" /></SoundEnvelope><elements /></DOMFrame>"},
      {stopSound,
       "<DOMFrame index=\"8\" duration=\"1\" keyMode=\"9728\" soundName=\"Symbol 00007\" soundSync=\"stop\" soundLoop=\"0\">"
       "<SoundEnvelope /><elements /></DOMFrame>"},
      {streamSound,
       "<DOMFrame index=\"9\" duration=\"1\" keyMode=\"9728\" soundName=\"Symbol 00007\" soundSync=\"stream\" soundLoop=\"3\" "
       "outPoint44=\"5\"><SoundEnvelope /><elements /></DOMFrame>"},
      {missingSound,
       "<DOMFrame index=\"10\" duration=\"1\" keyMode=\"9728\"><SoundEnvelope><SoundEnvelopePoint mark44=\"10\" level0=\"1\" "
       "level1=\"2\" /></SoundEnvelope><elements /></DOMFrame>"},
      {bareSound,
       "<DOMFrame index=\"11\" duration=\"1\" keyMode=\"9728\" soundName=\"Symbol 00007\" soundLoop=\"1\"><SoundEnvelope />"
       "<elements /></DOMFrame>"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(f.dom.writeFrame(*c.clip));
    EXPECT_EQ(f.text(), c.expected);
  }
}

// The "MorphSegment" start tags and "MorphCurves" tags of a frame.
std::string morphTags(const std::string& xml) {
  std::string tags;
  for (size_t at = xml.find("<Morph"); at != std::string::npos; at = xml.find("<Morph", at + 1))
    if (xml.compare(at, 11, "<MorphShape") != 0) tags += xml.substr(at, xml.find('>', at) + 1 - at) + "\n";
  return tags;
}

TEST(TimelineDom, ShapeTweens) {
  test::DomFixture f;
  Layer layer(u"Layer 1");
  auto tween = std::make_unique<ShapeTween>();
  MorphSegment segment;
  // In 24.8 notation 0x20BB prints #20.BB and 8 prints #0.08. -220 is 0xFFFFFF24 in two's
  // complement, so it prints #FFFFFF.24.
  segment.startPointA = {0x20BB, 8};
  segment.startPointB = {-220, 0};
  // Style indexes 1 and 2 come out below as 0 and 1, their zero-based places in the start shape.
  segment.strokeIndex1 = segment.strokeIndex2 = 1;
  segment.fillIndex1 = segment.fillIndex2 = 2;
  // 20 and 40 print as #0.14 and #0.28, and -256 has no fraction, so it prints in decimal as -1.
  // INT32_MIN prints -8388608 and INT32_MAX prints #7FFFFF.FF.
  segment.curves.push_back({{20, 40}, {255, 0}, {-256, 0}, {INT32_MIN, INT32_MAX}});
  tween->segments.push_back(segment);
  // Start point, end point and key of one hint, printed with the same notation.
  tween->hints.push_back({{1, 2}, {3, 4}, 5});
  FrameClip* morph = layer.appendClip(10, std::move(tween));
  auto shape = std::make_unique<Shape>(Rect{});
  shape->addRecord(ShapeRecord::straightEdge(20, 0));
  morph->setShape(std::move(shape));
  EXPECT_TRUE(f.dom.writeFrame(*morph));
  // The hints are part of the morph shape. Without the end keyframe each
  // style keeps its place in the start shape.
  EXPECT_EQ(f.text(),
            "<DOMFrame index=\"0\" duration=\"10\" tweenType=\"shape\" keyMode=\"17922\"><MorphShape><morphSegments>"
            "<MorphSegment startPointA=\"#20.BB, #0.08\" startPointB=\"#FFFFFF.24, 0\" strokeIndex1=\"0\" "
            "strokeIndex2=\"0\" fillIndex1=\"1\" fillIndex2=\"1\">"
            "<MorphCurves controlPointA=\"#0.14, #0.28\" anchorPointA=\"#0.FF, 0\" "
            "controlPointB=\"-1, 0\" anchorPointB=\"-8388608, #7FFFFF.FF\" /></MorphSegment></morphSegments>"
            "<morphHintsList><MorphHint startPoint=\"#0.01, #0.02\" endPoint=\"#0.03, #0.04\" key=\"5\" />"
            "</morphHintsList></MorphShape>"
            "<elements><DOMShape><fills /><strokes /><edges><Edge edges=\"!0 0|20 0\" /></edges></DOMShape>"
            "</elements></DOMFrame>");

  // A tween without segments or hints still prints both lists; a tween of
  // another kind prints nothing.
  FrameClip* empty = layer.appendClip(1, std::make_unique<ShapeTween>());
  EXPECT_TRUE(f.dom.writeFrame(*empty));
  EXPECT_EQ(f.text(),
            "<DOMFrame index=\"10\" duration=\"1\" tweenType=\"shape\" keyMode=\"17922\"><MorphShape>"
            "<morphSegments /><morphHintsList /></MorphShape><elements /></DOMFrame>");
  // Tween(2) is not a shape tween, so there is no tweenType and the frame gets the plain keyMode.
  // Index 11 follows the clips of 10 and 1 frames.
  FrameClip* other = layer.appendClip(1, std::make_unique<Tween>(2));
  EXPECT_TRUE(f.dom.writeFrame(*other));
  EXPECT_EQ(f.text(), "<DOMFrame index=\"11\" duration=\"1\" keyMode=\"9728\"><elements /></DOMFrame>");
}

TEST(TimelineDom, MorphPointsInTheToolsNotation) {
  // Each coordinate is read as 24.8 fixed point: hex with its own "#" and
  // the fraction's hex digits, or a decimal number when there is no
  // fraction.
  const std::pair<int32_t, const char*> cases[] = {
      {0x20BB, "#20.BB"}, {8, "#0.08"},        {0x2790, "#27.9"},        {960, "#3.C"},
      {0, "0"},           {512, "2"},          {-512, "-2"},             {-220, "#FFFFFF.24"},
      {-1, "#FFFFFF.FF"}, {INT32_MIN, "-8388608"}, {INT32_MAX, "#7FFFFF.FF"},
  };
  for (const auto& [twips, text] : cases) {
    test::DomFixture f;
    auto tween = std::make_unique<ShapeTween>();
    // Only startPointA is set; startPointB stays at "0, 0", which the search string relies on.
    tween->segments.emplace_back().startPointA = {twips, twips};
    FrameClip clip(0, 2, std::move(tween));
    EXPECT_TRUE(f.dom.writeFrame(clip));
    EXPECT_NE(f.text().find("startPointA=\"" + std::string(text) + ", " + text + "\" startPointB=\"0, 0\""),
              std::string::npos)
        << twips;
  }
}

TEST(TimelineDom, MorphStyleIndexesCountDistinctStyles) {
  // The start shape's styles are numbered first, then the end shape's
  // styles that are new: a style that keeps its look keeps its index.
  auto shapeWith = [](std::initializer_list<Color> fills, uint16_t strokeWidth) {
    auto shape = std::make_unique<Shape>(Rect{});
    for (const Color& color : fills) shape->addFill(std::make_unique<SolidFill>(color));
    shape->addStroke(std::make_unique<Stroke>(strokeWidth, Color{0, 0, 0, 255}));
    return shape;
  };
  const Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  auto tween = std::make_unique<ShapeTween>();
  auto addSegment = [&](uint16_t stroke, uint16_t fill) {
    MorphSegment& segment = tween->segments.emplace_back();
    segment.strokeIndex1 = segment.strokeIndex2 = stroke;
    segment.fillIndex1 = segment.fillIndex2 = fill;
  };
  // Segment indexes are one-based into the shapes' style lists, and 0 means no style.
  addSegment(1, 1);
  addSegment(1, 2);
  addSegment(1, 3);
  addSegment(1, 0);  // only stroked: no fill indexes
  // A zero stroke index still prints, as "0" on both sides.
  addSegment(0, 2);  // not stroked
  test::DomFixture f;
  Layer layer(u"Layer 1");
  FrameClip* start = layer.appendClip(5, std::move(tween));
  // Start fills are red, blue, red and end fills red, green, blue, so distinct fills number red 0,
  // blue 1, green 2, and the repeated red shares 0. Fill index 2 therefore becomes 1 at the start
  // and 2 at the end. The 20-wide and 40-wide strokes differ, so they number 0 and 1.
  start->setShape(shapeWith({red, blue, red}, 20));
  layer.appendClip(1)->setShape(shapeWith({red, green, blue}, 40));
  // The clip after the tween is passed as the end keyframe, so the end shape's new styles are
  // counted.
  EXPECT_TRUE(f.dom.writeFrame(*start, layer.clipAt(1)));
  EXPECT_EQ(morphTags(f.text()),
            "<MorphSegment startPointA=\"0, 0\" startPointB=\"0, 0\" strokeIndex1=\"0\" strokeIndex2=\"1\" "
            "fillIndex1=\"0\" fillIndex2=\"0\" />\n"
            "<MorphSegment startPointA=\"0, 0\" startPointB=\"0, 0\" strokeIndex1=\"0\" strokeIndex2=\"1\" "
            "fillIndex1=\"1\" fillIndex2=\"2\" />\n"
            "<MorphSegment startPointA=\"0, 0\" startPointB=\"0, 0\" strokeIndex1=\"0\" strokeIndex2=\"1\" "
            "fillIndex1=\"0\" fillIndex2=\"1\" />\n"
            "<MorphSegment startPointA=\"0, 0\" startPointB=\"0, 0\" strokeIndex1=\"0\" strokeIndex2=\"1\" />\n"
            "<MorphSegment startPointA=\"0, 0\" startPointB=\"0, 0\" strokeIndex1=\"0\" strokeIndex2=\"0\" "
            "fillIndex1=\"1\" fillIndex2=\"2\" />\n");
}

TEST(TimelineDom, FrameScriptsInCdata) {
  test::DomFixture f;
  Layer layer(u"Actions");
  FrameClip* clip = layer.appendClip(1);
  clip->setScript(std::make_unique<ActionScript>(
      test::block(makeCallStmt(u"stop"), makeAssign(test::str(u"]]> & <tag>"), test::id(u"text")))));
  clip->label = u"go";
  clip->sound = 7;  // no such symbol: only the envelope
  EXPECT_TRUE(f.dom.writeFrame(*clip));
  const std::string xml = f.raw();
  EXPECT_EQ(test::fragmentProblems(xml), "");
  // The "]]>" is written as "]]]]><![CDATA[>", which closes and reopens the section around the
  // ">". The envelope comes before the script, and the script before the elements.
  EXPECT_EQ(compact(xml),
            "<DOMFrame index=\"0\" duration=\"1\" name=\"go\" labelType=\"name\" keyMode=\"9728\"><SoundEnvelope />"
            "<Actionscript><script><![CDATA[stop();"
            "text = \"]]]]><![CDATA[> & <tag>\";]]></script></Actionscript><elements /></DOMFrame>");

  FrameClip* empty = layer.appendClip(1);
  // An empty script still writes an empty CDATA section.
  empty->setScript(std::make_unique<ActionScript>());
  EXPECT_TRUE(f.dom.writeFrame(*empty));
  EXPECT_EQ(f.text(),
            "<DOMFrame index=\"1\" duration=\"1\" keyMode=\"9728\"><Actionscript><script><![CDATA[]]></script></Actionscript>"
            "<elements /></DOMFrame>");
}

// ---------------------------------------------------------------------------
// Instances

struct InstanceFixture : test::DomFixture {
  // Library numbers 1 to 5 hold a movie clip, a graphic, a button, a 320 by 240 video and a
  // dynamic text symbol; the instance tests refer to them by number.
  InstanceFixture() {
    document.addSymbol(1, std::make_unique<MovieClip>(SymbolKind::MovieClip, u"Symbol 00001"));
    document.addSymbol(2, std::make_unique<MovieClip>(SymbolKind::Graphic, u"Symbol 00002"));
    auto button = std::make_unique<Button>(u"Symbol 00003");
    // Kept so that tests can change the button's colour transform and actions after the document
    // takes ownership.
    buttonSymbol = button.get();
    document.addSymbol(3, std::move(button));
    auto video = std::make_unique<Video>(u"Symbol 00004");
    video->width = 320;
    video->height = 240;
    document.addSymbol(4, std::move(video));
    document.addSymbol(5, std::make_unique<Symbol>(SymbolKind::DynamicText, u"Symbol 00005"));
  }
  // Wraps the element in an elements tag, as a frame would, and returns the text written.
  std::string write(const Element& element) {
    dom.openElement(u"elements");
    EXPECT_TRUE(dom.writeElement(element));
    dom.closeElement();
    return text();
  }
  Button* buttonSymbol;
};

// The children of an untransformed instance: an empty matrix and point, followed by an empty
// colour.
const std::string kPlacement = "<matrix><Matrix /></matrix><transformationPoint><Point /></transformationPoint>";
const std::string kPlainColor = "<color><Color /></color>";
const std::string kPlainChildren = kPlacement + kPlainColor;

TEST(InstanceDom, SymbolInstanceAttributes) {
  InstanceFixture f;
  const struct {
    const char* what;
    LibraryNumber symbol;
    std::function<void(Element&)> change;
    std::string expected;
  } cases[] = {
      {"movie clip", 1, [](Element&) {},
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\">" + kPlainChildren},
      {"named graphic", 2, [](Element& e) { e.name = u"hero"; },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00002\" name=\"hero\" symbolType=\"graphic\" loop=\"loop\">" +
           kPlainChildren},
      {"button", 3, [](Element&) {},
       "<DOMSymbolInstance libraryItemName=\"Symbol 00003\" symbolType=\"button\" loop=\"loop\">" + kPlainChildren},
      {"cached with a background, hidden", 1,
       [](Element& e) {
         // A matte colour needs cacheAsBitmap together with noBackground false. It prints without
         // its alpha, as #336699, and caching adds bits32="false".
         e.cacheAsBitmap = true;
         e.noBackground = false;
         e.backgroundColor = {0x33, 0x66, 0x99, 0x80};
         e.visible = false;
       },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\" cacheAsBitmap=\"true\" bits32=\"false\" "
       "isVisible=\"false\">" + kPlainChildren + "<MatteColor color=\"#336699\" />"},
      {"exported as bitmap without a background", 1, [](Element& e) { e.exportAsBitmap = true; },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\" exportAsBitmap=\"true\">" + kPlainChildren},
      {"a background alone is no matte", 1, [](Element& e) { e.noBackground = false; },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\">" + kPlainChildren},
      {"placed", 1,
       [](Element& e) {
         // 0x20000 prints as 2. The translation and point are divided by 20, so 100, 200 give 5,
         // 10 and 40, -20 give 2, -1. A multiplier of 128 prints as 128/256 = 0.5.
         e.matrix = {0x20000, 0x20000, 0, 0, 100, 200};
         e.transformationPoint = {40, -20};
         e.colorTransform.alphaMultiplier = 128;
         e.colorTransform.redAddend = 10;
       },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\"><matrix><Matrix a=\"2\" d=\"2\" tx=\"5\" "
       "ty=\"10\" /></matrix><transformationPoint><Point x=\"2\" y=\"-1\" /></transformationPoint><color><Color "
       "alphaMultiplier=\"0.5\" redOffset=\"10\" /></color>"},
      {"filters", 1,
       [](Element& e) {
         e.filters = std::make_unique<FilterList>();
         auto blur = std::make_unique<BlurFilter>();
         // One pass shows as quality 1. The convolution filter writes no tag, and the filters sit
         // between the placement and the colour.
         blur->passes = 1;
         e.filters->add(std::move(blur));
         e.filters->add(std::make_unique<ConvolutionFilter>());
         e.filters->add(std::make_unique<GlowFilter>());
       },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\">" + kPlacement +
           "<filters><BlurFilter blurX=\"0\" blurY=\"0\" quality=\"1\" /><GlowFilter color=\"#000000\" blurX=\"0\" "
           "blurY=\"0\" strength=\"0\" quality=\"0\" hideObject=\"true\" /></filters>" + kPlainColor},
      {"everything: matrix, script, filters, colour, matte colour", 1,
       [](Element& e) {
         // Expected child order: placement, script, filters, colour, then matte colour.
         e.clipActions = std::make_unique<ActionScript>(test::block(makeCallStmt(u"stop")));
         e.filters = std::make_unique<FilterList>();
         e.filters->add(std::make_unique<BlurFilter>());
         e.cacheAsBitmap = true;
         e.noBackground = false;
       },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\" cacheAsBitmap=\"true\" bits32=\"false\">" +
           kPlacement + "<Actionscript><script><![CDATA[stop();]]></script></Actionscript><filters><BlurFilter "
           "blurX=\"0\" blurY=\"0\" quality=\"0\" /></filters>" + kPlainColor + "<MatteColor color=\"#000000\" />"},
      {"an empty filter list", 1, [](Element& e) { e.filters = std::make_unique<FilterList>(); },
       "<DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\">" + kPlainChildren},
  };
  for (const auto& c : cases) {
    Element element(c.symbol);
    c.change(element);
    EXPECT_EQ(f.write(element), "<elements>" + c.expected + "</DOMSymbolInstance></elements>") << c.what;
  }
}

TEST(InstanceDom, BlendModes) {
  InstanceFixture f;
  const char* names[] = {"layer", "multiply", "screen", "lighten", "darken", "difference", "add",
                         "subtract", "invert", "alpha", "erase", "overlay", "hardlight"};
  // Modes 2 to 14 map to names[mode - 2], so 2 gives "layer" and 14 gives "hardlight". -1, 0, 1,
  // 15 and 16 write no attribute.
  for (int mode = -1; mode <= 16; ++mode) {
    Element element(1);
    element.blendMode = mode;
    const std::string expected = mode >= 2 && mode <= 14 ? std::string(" blendMode=\"") + names[mode - 2] + "\"" : "";
    EXPECT_EQ(f.write(element), "<elements><DOMSymbolInstance libraryItemName=\"Symbol 00001\" loop=\"loop\"" +
                                    expected + ">" + kPlainChildren + "</DOMSymbolInstance></elements>")
        << mode;
  }
}

TEST(InstanceDom, ButtonColourTransformAndScripts) {
  InstanceFixture f;
  Element element(3);
  // 128 prints as redMultiplier 0.5 while the instance keeps its own transform.
  element.colorTransform.redMultiplier = 128;

  // Scaling alone does not replace the instance's transform...
  f.buttonSymbol->colorTransform.greenMultiplier = 0;
  EXPECT_NE(f.write(element).find("<color><Color redMultiplier=\"0.5\" /></color>"), std::string::npos);
  // ...an offset does.
  f.buttonSymbol->colorTransform.alphaAddend = -20;
  // Once the button's transform has an offset, it replaces the instance's whole colour: the zero
  // green multiplier prints, and the instance's red 0.5 is gone.
  EXPECT_NE(f.write(element).find("<color><Color greenMultiplier=\"0\" alphaOffset=\"-20\" /></color>"),
            std::string::npos);

  // The button's handlers come before the placement's clip actions.
  f.buttonSymbol->actions = std::make_unique<ActionScript>(test::block(makeCallStmt(u"play")));
  EXPECT_NE(f.write(element).find("</transformationPoint><Actionscript><script><![CDATA[play();]]></script>"
                                  "</Actionscript><color>"),
            std::string::npos);
  // Button handlers and clip actions share one CDATA section, the handlers first.
  element.clipActions = std::make_unique<ActionScript>(test::block(makeCallStmt(u"stop"), makeCallStmt(u"trace")));
  const std::string xml = f.write(element);
  EXPECT_NE(xml.find("<![CDATA[play();stop();trace();]]>"), std::string::npos) << xml;
  // Without button handlers only the clip actions remain.
  f.buttonSymbol->actions.reset();
  EXPECT_NE(f.write(element).find("<![CDATA[stop();trace();]]>"), std::string::npos);

  // Clip actions on a movie clip; a movie clip never takes a button's
  // transform.
  Element clip(1);
  clip.clipActions = std::make_unique<ActionScript>(test::block(makeCallStmt(u"gotoAndPlay", test::num(2))));
  EXPECT_NE(f.write(clip).find("<Actionscript><script><![CDATA[gotoAndPlay(2);]]></script></Actionscript>"
                               "<color><Color /></color>"),
            std::string::npos);
}

TEST(InstanceDom, VideoMissingAndTextInstances) {
  InstanceFixture f;
  Element video(4);
  video.name = u"screen";
  video.matrix.translateX = 20;
  video.transformationPoint = {200, 100};
  video.colorTransform.redAddend = 5;  // not written for videos
  // The frame is the video's size times 20, so 320 and 240 give 6400 and 4800. The matrix and
  // point are scaled as for symbol instances, and no colour child is written.
  EXPECT_EQ(f.write(video),
            "<elements><DOMVideoInstance frameRight=\"6400\" frameBottom=\"4800\" libraryItemName=\"Symbol 00004\" "
            "name=\"screen\"><matrix><Matrix tx=\"1\" /></matrix><transformationPoint><Point x=\"10\" y=\"5\" />"
            "</transformationPoint></DOMVideoInstance></elements>");

  // Number 0, a number with no symbol, and kNoSymbol each write nothing, leaving the list empty.
  for (LibraryNumber missing : {LibraryNumber{0}, LibraryNumber{99}, kNoSymbol})
    EXPECT_EQ(f.write(Element(missing)), "<elements />") << missing;
  // Text instances come with the text writer; until then they are left out.
  EXPECT_EQ(f.write(Element(5)), "<elements />");
}

}  // namespace
}  // namespace orvex
