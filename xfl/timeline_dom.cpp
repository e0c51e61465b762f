// "DOMTimeline": the layers of a timeline as one flat list in pre-order (a
// layer, then its children), each child naming its parent by the parent's
// position in that list. Masked layers are children of their mask layer,
// the contents of a folder children of the folder.
#include <vector>

#include "xfl/xfl_dom_writer.h"

namespace orvex {

bool XflDOMWriter::writeTimeline(const Timeline& timeline, const String& name) {
  openElement(u"DOMTimeline");
  attribute(u"name", name);
  openElement(u"layers");
  // The walk keeps the positions of the layers it is inside of, so every
  // layer is visited once and no recursion depends on the tree's depth.
  std::vector<uint32_t> parents;
  uint32_t index = 0;
  if (!timeline.firstLayer()) {
    // The tool never writes a timeline without layers: an empty one has a
    // layer with one blank keyframe.
    Layer empty(u"Layer 1");
    empty.appendClip(1);
    writeLayer(empty, kNoParentLayer);
  }
  for (const Layer* layer = timeline.firstLayer(); layer && ok(); ++index) {
    if (!writeLayer(*layer, parents.empty() ? kNoParentLayer : parents.back())) break;
    if (layer->firstChild()) {
      parents.push_back(index);
      layer = layer->firstChild();
      continue;
    }
    while (layer && !layer->nextSibling()) {
      layer = layer->parent();
      if (layer && !parents.empty()) parents.pop_back();
    }
    if (layer) layer = layer->nextSibling();
  }
  closeElement();
  return closeElement();
}

bool XflDOMWriter::writeLayer(const Layer& layer, uint32_t parentIndex) {
  openElement(u"DOMLayer");
  attribute(u"name", layer.name);
  if (parentIndex != kNoParentLayer) formatAttribute(u"parentLayerIndex", u"%u", parentIndex);
  attribute(u"color", u"#FF0000");
  switch (layer.kind()) {
    case LayerKind::Folder: attribute(u"layerType", u"folder"); break;
    case LayerKind::Guide: attribute(u"layerType", u"guide"); break;
    case LayerKind::Mask: attribute(u"layerType", u"mask"); break;
    default: break;
  }
  // A folder only groups its children; it has no frames of its own.
  if (layer.kind() != LayerKind::Folder) {
    openElement(u"frames");
    const auto& clips = layer.clips();
    for (size_t i = 0; i < clips.size(); ++i)
      if (!writeFrame(*clips[i], i + 1 < clips.size() ? clips[i + 1].get() : nullptr)) break;
    closeElement();
  }
  return closeElement();
}

}  // namespace orvex
