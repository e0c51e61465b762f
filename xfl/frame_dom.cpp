// "DOMFrame": one keyframe with its label, shape tween, sound, frame script
// and what is on stage.
#include "code/source_printer.h"
#include "code/statement.h"
#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

// A point of a morph: each coordinate as "<twips / 256>.<twips % 256>" in
// upper-case hex of its 32-bit two's complement, so -1 is FFFFFF.FF.
String morphPoint(const Point& point) {
  const auto x = static_cast<uint32_t>(point.x);
  const auto y = static_cast<uint32_t>(point.y);
  return String::format(u"#%X.%X, %X.%X", x >> 8, x & 0xFF, y >> 8, y & 0xFF);
}

std::u16string_view syncName(SoundSync sync) {
  switch (sync) {
    case SoundSync::Start: return u"start";
    case SoundSync::Stop: return u"stop";
    case SoundSync::Stream: return u"stream";
    default: return {};  // event sounds are the default
  }
}

}  // namespace

bool XflDOMWriter::writeFrame(const FrameClip& frame) {
  openElement(u"DOMFrame");
  formatAttribute(u"index", u"%d", frame.start);
  formatAttribute(u"duration", u"%d", frame.duration);
  if (!frame.label.empty()) {
    attribute(u"name", frame.label);
    attribute(u"labelType", frame.labelKind == FrameClip::kAnchorLabel ? u"anchor" : u"name");
  }
  const auto* shapeTween = dynamic_cast<const ShapeTween*>(frame.tween.get());
  if (shapeTween && shapeTween->kind != Tween::kShapeTween) shapeTween = nullptr;
  if (shapeTween) attribute(u"tweenType", u"shape");

  // A sound keyframe always has its play settings; should one come without
  // them, it plays with the defaults.
  const SoundInfo defaultSoundInfo;
  const SoundInfo& sound = frame.soundInfo ? *frame.soundInfo : defaultSoundInfo;
  if (frame.sound != 0) {
    if (const Symbol* symbol = findSymbol(frame.sound)) {
      attribute(u"soundName", symbol->name);
      if (const std::u16string_view sync = syncName(sound.sync); !sync.empty()) attribute(u"soundSync", sync);
      if (sound.loopCount == 0xFFFF)
        attribute(u"soundLoopMode", u"loop");
      else
        formatAttribute(u"soundLoop", u"%d", sound.loopCount);
      if (sound.inPoint != 0) formatAttribute(u"inPoint44", u"%u", sound.inPoint);
      if (sound.outPoint != 0) formatAttribute(u"outPoint44", u"%u", sound.outPoint);
    }
  }

  if (shapeTween) writeShapeTween(*shapeTween);
  if (frame.sound != 0) {
    // Written also when the sound itself is missing from the library.
    openElement(u"SoundEnvelope");
    for (const EnvelopePoint& point : sound.envelope) {
      if (!ok()) break;
      openElement(u"SoundEnvelopePoint");
      formatAttribute(u"mark44", u"%u", point.pos44);
      if (point.leftLevel != 0) formatAttribute(u"level0", u"%u", point.leftLevel);
      if (point.rightLevel != 0) formatAttribute(u"level1", u"%u", point.rightLevel);
      closeElement();
    }
    closeElement();
  }
  if (frame.script) {
    if (frame.script->root) {
      writeScript(*frame.script->root);
    } else {
      const Statement empty(StatementKind::Block);
      writeScript(empty);
    }
  }
  openElement(u"elements");
  if (frame.shape) writeShape(*frame.shape);
  for (const auto& element : frame.elements)
    if (!writeElement(*element)) break;
  closeElement();
  return closeElement();
}

bool XflDOMWriter::writeShapeTween(const ShapeTween& tween) {
  openElement(u"MorphShape");
  openElement(u"morphSegments");
  for (const MorphSegment& segment : tween.segments) {
    if (!ok()) break;
    openElement(u"MorphSegment");
    attribute(u"startPointA", morphPoint(segment.startPointA));
    attribute(u"startPointB", morphPoint(segment.startPointB));
    formatAttribute(u"strokeIndex1", u"%d", segment.strokeIndex1);
    formatAttribute(u"strokeIndex2", u"%d", segment.strokeIndex2);
    formatAttribute(u"fillIndex1", u"%d", segment.fillIndex1);
    formatAttribute(u"fillIndex2", u"%d", segment.fillIndex2);
    for (const MorphCurves& curve : segment.curves) {
      openElement(u"MorphCurves");
      attribute(u"controlPointA", morphPoint(curve.controlPointA));
      attribute(u"anchorPointA", morphPoint(curve.anchorPointA));
      attribute(u"controlPointB", morphPoint(curve.controlPointB));
      attribute(u"anchorPointB", morphPoint(curve.anchorPointB));
      closeElement();
    }
    closeElement();
  }
  closeElement();
  closeElement();
  // The hints follow the morph shape, as a further child of the frame.
  openElement(u"morphHintsList");
  for (const MorphHint& hint : tween.hints) {
    openElement(u"MorphHint");
    attribute(u"startPoint", morphPoint(hint.startPoint));
    attribute(u"endPoint", morphPoint(hint.endPoint));
    formatAttribute(u"key", u"%d", hint.key);
    closeElement();
  }
  return closeElement();
}

bool XflDOMWriter::writeScript(const Statement& root) {
  openElement(u"Actionscript");
  openElement(u"script");
  cdataStart();
  // The printer writes through this writer, which keeps any "]]>" of the
  // code from ending the CDATA section.
  SourcePrinter(*this).printStatement(root, true);
  cdataEnd();
  closeElement();
  return closeElement();
}

}  // namespace orvex
