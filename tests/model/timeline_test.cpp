/*
 * Tests the timeline model: a Layer's frame clips run back to back from frame 0, and a Timeline
 * holds layers as a tree linked through parent, child and sibling pointers, searched depth first
 * and freed even when very deep. MovieClip and FrameClip replace the parts they own but keep an
 * object handed back to them that they already own. The rest checks the defaults of Button, Scene,
 * ShapeTween and SoundInfo.
 */
#include "model/timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/movie_clip.h"
#include "model/scene.h"

namespace orvex {
namespace {

// Wraps a named layer in the unique_ptr that Timeline's insert methods take.
std::unique_ptr<Layer> layer(const char16_t* name) { return std::make_unique<Layer>(name); }

// Names of the whole tree in depth-first pre-order, children in brackets.
std::u16string outline(const Layer* first) {
  std::u16string out;
  for (const Layer* l = first; l; l = l->nextSibling()) {
    if (!out.empty()) out += u' ';
    out += l->name.view();
    // A layer's children follow its name in brackets, so "b[m1 m2 m3]" means m1 to m3 are b's
    // children.
    if (l->firstChild()) {
      out += u'[';
      out += outline(l->firstChild());
      out += u']';
    }
  }
  return out;
}

TEST(Layer, ClipsAreContiguousFromFrameZero) {
  Layer l(u"Layer 1");
  EXPECT_EQ(l.endFrame(), 0u);
  EXPECT_EQ(l.clipAt(0), nullptr);

  // The first clip starts at frame 0 and covers frames 0 to 4.
  FrameClip* first = l.appendClip(5);
  EXPECT_EQ(first->start, 0);
  EXPECT_EQ(first->duration, 5);
  EXPECT_TRUE(first->isBlank());
  EXPECT_EQ(first->tween, nullptr);
  EXPECT_EQ(first->labelKind, 0u);
  EXPECT_EQ(first->soundInfo, nullptr);

  // The next clip starts where the last one ended, 0 + 5 = 5, and endFrame becomes 5 + 1 = 6.
  FrameClip* second = l.appendClip(1, std::make_unique<ShapeTween>());
  EXPECT_EQ(second->start, 5);
  ASSERT_NE(second->tween, nullptr);
  EXPECT_EQ(second->tween->kind, Tween::kShapeTween);
  EXPECT_EQ(l.endFrame(), 6u);
  // clipAt takes a clip index, not a frame: index 1 is the second clip, and index 2 is past both
  // clips.
  EXPECT_EQ(l.clipAt(1), second);
  EXPECT_EQ(l.clipAt(2), nullptr);
  EXPECT_EQ(l.clipCount(), 2u);

  // The test expects a mask layer to show as flags 1.
  l.setKind(LayerKind::Mask);
  EXPECT_EQ(l.kind(), LayerKind::Mask);
  EXPECT_EQ(l.flags, 1);
}

TEST(Timeline, InsertPrependAndLinks) {
  Timeline t;
  EXPECT_EQ(t.firstLayer(), nullptr);
  // A null previous sibling at top level makes the first layer; later calls put the new layer
  // right after the one given.
  Layer* b = t.insertLayer(layer(u"b"), nullptr);
  Layer* d = t.insertLayer(layer(u"d"), b);
  // prependLayer puts a before b, so a becomes the first layer.
  Layer* a = t.prependLayer(layer(u"a"));
  // Inserting c after b splits the link between b and d, giving a b c d.
  Layer* c = t.insertLayer(layer(u"c"), b);
  EXPECT_EQ(outline(t.firstLayer()), u"a b c d");
  EXPECT_EQ(t.firstLayer(), a);
  EXPECT_EQ(t.lastLayer(), d);
  EXPECT_EQ(c->previousSibling(), b);
  EXPECT_EQ(c->nextSibling(), d);
  EXPECT_EQ(d->previousSibling(), c);

  // Children: no preceding sibling makes the first child; after the last
  // child moves the parent's last child.
  Layer* m2 = t.insertLayer(layer(u"m2"), nullptr, b);
  Layer* m1 = t.insertLayer(layer(u"m1"), nullptr, b);
  // m3 goes after m2, which was the last child, so it becomes b's new last child.
  Layer* m3 = t.insertLayer(layer(u"m3"), m2, b);
  EXPECT_EQ(outline(t.firstLayer()), u"a b[m1 m2 m3] c d");
  EXPECT_EQ(b->firstChild(), m1);
  EXPECT_EQ(b->lastChild(), m3);
  EXPECT_EQ(m3->parent(), b);
  EXPECT_EQ(m1->previousSibling(), nullptr);
  EXPECT_EQ(t.lastLayer(), d);  // top level unchanged
  // layerCount counts children too: four top-level layers and three children make 7.
  EXPECT_EQ(t.layerCount(), 7u);
}

TEST(Timeline, FindLayerVisitsChildrenBeforeTheNextSibling) {
  Timeline t;
  Layer* top = t.insertLayer(layer(u"x"), nullptr);
  Layer* sibling = t.insertLayer(layer(u"same"), top);
  Layer* child = t.insertLayer(layer(u"y"), nullptr, top);
  Layer* grandchild = t.insertLayer(layer(u"same"), nullptr, child);
  t.insertLayer(layer(u"z"), nullptr, grandchild);
  // Two layers are named "same"; the grandchild is found first because the search enters x's
  // children before it moves on to x's next sibling.
  EXPECT_EQ(t.findLayer(u"same"), grandchild);
  EXPECT_EQ(t.findLayer(u"z")->parent(), grandchild);
  EXPECT_EQ(t.findLayer(u"Same"), nullptr);  // case-sensitive
  EXPECT_EQ(t.findLayer(u"none"), nullptr);
  EXPECT_EQ(t.layerCount(), 5u);
  (void)sibling;
}

TEST(Timeline, EndFrameIsTheLongestTopLevelLayer) {
  Timeline t;
  EXPECT_EQ(t.endFrame(), 0u);
  Layer* a = t.prependLayer(layer(u"a"));
  Layer* b = t.insertLayer(layer(u"b"), a);
  a->appendClip(3);
  b->appendClip(7);
  // Only top-level layers count, so the child's 20 frames are ignored and b's 7 beats a's 3.
  t.insertLayer(layer(u"child"), nullptr, a)->appendClip(20);  // children do not count
  EXPECT_EQ(t.endFrame(), 7u);
}

TEST(Timeline, DeepLayerTreesAreDestroyedWithoutRecursion) {
  auto t = std::make_unique<Timeline>();
  Layer* parent = nullptr;
  // Each new layer becomes the only child of the one before, building a chain 200000 layers deep.
  for (int i = 0; i < 200000; ++i) parent = t->insertLayer(layer(u"l"), nullptr, parent);
  EXPECT_EQ(t->layerCount(), 200000u);
  t.reset();  // would exhaust the stack if each layer deleted its children recursively
}

TEST(MovieClip, TimelineReplacement) {
  MovieClip clip(SymbolKind::Graphic, u"Symbol 00001");
  EXPECT_EQ(clip.kind(), SymbolKind::Graphic);
  EXPECT_EQ(clip.timeline(), nullptr);
  EXPECT_FALSE(clip.hasScaleGrid());

  clip.setTimeline(std::make_unique<Timeline>());
  Timeline* first = clip.timeline();
  first->prependLayer(layer(u"kept"));
  // Setting the timeline it already owns keeps it (and frees it only once).
  clip.setTimeline(std::unique_ptr<Timeline>(first));
  EXPECT_EQ(clip.timeline(), first);
  EXPECT_EQ(clip.timeline()->findLayer(u"kept"), first->firstLayer());

  auto second = std::make_unique<Timeline>();
  Timeline* secondPtr = second.get();
  // Handing over a different timeline replaces the one held before.
  clip.setTimeline(std::move(second));
  EXPECT_EQ(clip.timeline(), secondPtr);

  Button button(u"Symbol 00002");
  EXPECT_EQ(button.kind(), SymbolKind::Button);
  EXPECT_TRUE(button.colorTransform.isIdentity());
  EXPECT_EQ(button.actions, nullptr);

  Scene scene(u"Scene 1");
  EXPECT_EQ(scene.name, u"Scene 1");
  EXPECT_EQ(scene.layerCount(), 0u);
}

TEST(FrameClip, OwnedPartsAreReplaced) {
  Layer l(u"l");
  FrameClip* clip = l.appendClip(1);
  clip->setShape(std::make_unique<Shape>(Rect{0, 20, 0, 20}));
  Shape* shape = clip->shape.get();
  // setShape must recognise the pointer it already owns and keep it, as setTimeline does above, or
  // the shape would be freed by two owners.
  clip->setShape(std::unique_ptr<Shape>(shape));  // the same shape: kept
  EXPECT_EQ(clip->shape.get(), shape);
  clip->setShape(std::make_unique<Shape>(Rect{}));
  EXPECT_NE(clip->shape.get(), shape);

  clip->setScript(std::make_unique<ActionScript>());
  clip->addElement(std::make_unique<Element>(3));
  clip->addElement(std::make_unique<Element>(4));
  ASSERT_EQ(clip->elements.size(), 2u);
  EXPECT_EQ(clip->elements[1]->symbolNumber, 4);
  // Elements make the clip non-blank, unlike the fresh clip in the first test.
  EXPECT_FALSE(clip->isBlank());

  ShapeTween tween;
  EXPECT_TRUE(tween.segments.empty());
  EXPECT_TRUE(tween.hints.empty());
  SoundInfo info;
  EXPECT_EQ(info.sync, SoundSync::Event);
  EXPECT_EQ(info.loopCount, 1);
}

}  // namespace
}  // namespace orvex
