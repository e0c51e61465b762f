// "DOMFrame": one keyframe with its label, shape tween, sound, frame script
// and what is on stage.
#include "code/source_printer.h"
#include "code/statement.h"
#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

// One coordinate of a morph point. The tool keeps these as 24.8 fixed point
// numbers of its own unit, so the 32-bit twips value reads as the integer
// part (all but the low byte) and a fraction of 256ths: 0x20BB twips is
// "#20.BB", 8 twips "#0.08", -220 twips "#FFFFFF.24". The fraction is
// written as hex digits after the point, so a trailing zero is dropped
// (0x2790 is "#27.9"), and a value without fraction is a plain decimal
// number of units (-512 twips is "-2").
String morphCoordinate(int32_t twips) {
  const auto raw = static_cast<uint32_t>(twips);
  const uint32_t fraction = raw & 0xFF;
  if (fraction == 0) return String::format(u"%d", twips / 256);
  if ((fraction & 0x0F) == 0) return String::format(u"#%X.%X", raw >> 8, fraction >> 4);
  return String::format(u"#%X.%02X", raw >> 8, fraction);
}

String morphPoint(const Point& point) {
  String text = morphCoordinate(point.x);
  text.append(std::u16string_view(u", "));
  text += morphCoordinate(point.y);
  return text;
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

bool XflDOMWriter::writeFrame(const FrameClip& frame, const FrameClip* next) {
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
  // The tool's keyframe modes: a shape tween and a plain keyframe.
  attribute(u"keyMode", shapeTween ? u"17922" : u"9728");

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

  if (shapeTween) writeShapeTween(*shapeTween, frame.shape.get(), next ? next->shape.get() : nullptr);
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

bool XflDOMWriter::writeShapeTween(const ShapeTween& tween, const Shape* start, const Shape* end) {
  const MorphStyleIndexes styles = morphStyleIndexes(start, end);
  openElement(u"MorphShape");
  openElement(u"morphSegments");
  for (const MorphSegment& segment : tween.segments) {
    if (!ok()) break;
    openElement(u"MorphSegment");
    attribute(u"startPointA", morphPoint(segment.startPointA));
    attribute(u"startPointB", morphPoint(segment.startPointB));
    const auto [strokeA, strokeB] = styles.strokes.of(segment.strokeIndex1);
    formatAttribute(u"strokeIndex1", u"%u", strokeA);
    formatAttribute(u"strokeIndex2", u"%u", strokeB);
    // A segment that only strokes has no fill indexes.
    if (segment.fillIndex1 != 0) {
      const auto [fillA, fillB] = styles.fills.of(segment.fillIndex1);
      formatAttribute(u"fillIndex1", u"%u", fillA);
      formatAttribute(u"fillIndex2", u"%u", fillB);
    }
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
  openElement(u"morphHintsList");
  for (const MorphHint& hint : tween.hints) {
    openElement(u"MorphHint");
    attribute(u"startPoint", morphPoint(hint.startPoint));
    attribute(u"endPoint", morphPoint(hint.endPoint));
    formatAttribute(u"key", u"%d", hint.key);
    closeElement();
  }
  closeElement();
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
