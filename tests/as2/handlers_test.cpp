// Buttons and clip events through a whole import: the button's four state
// frames and layers, its sounds and colour transform, its condition
// handlers, and the clip-event handlers of placed instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "as2/event_handlers.h"
#include "code/source_printer.h"
#include "swf/tag_codes.h"
#include "tests/as2/action_writer.h"
#include "tests/swf/import_helpers.h"

namespace orvex::test {
namespace {

using C = as2::ActionCode;

// An empty one-frame sprite with character id `id`.
SwfWriter emptySprite(uint16_t id) {
  SwfWriter sprite;
  // DefineSprite body: the character id, a frame count of 1, one ShowFrame, then End.
  sprite.u16(id).u16(1).tag(kTagShowFrame, Bytes()).endTag();
  return sprite;
}

// A BUTTONRECORD of DefineButton2 with an identity matrix and colour
// transform.
void buttonRecord(SwfWriter& w, uint8_t states, uint16_t character, uint16_t depth) {
  // `states` is the set of state bits the record shows in; the comments in the tests name 0x01 up,
  // 0x02 over, 0x04 down and 0x08 hit.
  w.u8(states).u16(character).u16(depth).matrix(Matrix{}).cxform(ColorTransform{}, true);
}

Bytes withEnd(const Actions& actions) {
  // Action lists in button condition records and clip-event records end with an End action, which
  // Actions::bytes does not write.
  Bytes out = actions.bytes();
  out.push_back(0);
  return out;
}

// A null script prints as "(none)", so a test can state that a button has no handlers.
std::string printed(const ActionScript* script) { return script ? printSource(*script->root).toUtf8() : "(none)"; }

Button* button(const Import& import, LibraryNumber number) {
  // The number is the library number, which follows the order of definition and not the character
  // id. In SoundsAndColourTransform, the sound (character 7) is defined first and becomes 1, so
  // button character 1 is found as 2.
  return dynamic_cast<Button*>(import.document.findSymbol(number));
}

// Layer names from the top, each with the element count of its clips.
using Layout = std::vector<std::pair<std::string, std::vector<size_t>>>;
Layout stateLayout(const Timeline& timeline) {
  // The list runs from the top layer down. A button timeline's clips are its up, over, down and
  // hit frames in that order, so each count is the number of elements in one state.
  Layout out;
  for (const Layer* layer : allLayers(timeline)) {
    std::vector<size_t> counts;
    for (const auto& clip : layer->clips()) counts.push_back(clip->elements.size());
    out.emplace_back(layer->name.toUtf8(), counts);
  }
  return out;
}

TEST(Buttons, RecordsBecomeLayersByDepthAndStatesBecomeFrames) {
  // Sprite 1; records: depth 1 up+hit, depth 3 over, depth 2 down, depth 1
  // up again, and one record for an undefined character.
  SwfWriter body;
  // Button id 2, a flags byte of 0 and an action offset of 0. With an offset of 0 no condition
  // records follow, which is why b->actions stays null.
  body.u16(2).u8(0).u16(0);
  buttonRecord(body, 0x09, 1, 1);
  buttonRecord(body, 0x02, 1, 3);
  buttonRecord(body, 0x04, 1, 2);
  buttonRecord(body, 0x01, 1, 1);
  buttonRecord(body, 0x08, 99, 4);
  body.u8(0);
  SwfWriter tags;
  tags.tag(kTagDefineSprite, emptySprite(1)).tag(kTagDefineButton2, body).tag(kTagShowFrame, Bytes()).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  Button* b = button(import, 2);
  ASSERT_TRUE(b);
  // Each depth becomes one layer, and the highest depth is on top. The two up records at depth 1
  // share one frame, giving 2. A layer's clip list stops after its last filled state, so depth 3,
  // which is only filled in over, has two entries.
  EXPECT_EQ(stateLayout(*b->timeline()),
            (Layout{{"Layer 4", {0, 0, 0, 1}}, {"Layer 3", {0, 1}}, {"Layer 2", {0, 0, 1}}, {"Layer 1", {2, 0, 0, 1}}}));
  // The record for undefined character 99 is still kept as an element in the hit frame of the top
  // layer, with no symbol, and without a warning.
  EXPECT_EQ(b->timeline()->firstLayer()->clipAt(3)->elements[0]->symbolNumber, kNoSymbol);
  EXPECT_EQ(b->actions, nullptr);
  EXPECT_TRUE(import.document.warnings.summary().empty());
}

TEST(Buttons, ConditionHandlersAndVersionOneActions) {
  Actions play;
  play.op(C::Play);
  Actions stop;
  stop.op(C::Stop);
  const Bytes first = withEnd(play);
  // DefineButton2: a record for press and rollOut, then the last record
  // for the key <Enter> (13).
  SwfWriter body;
  body.u16(1).u8(0);
  SwfWriter records;
  buttonRecord(records, 0x01, 0, 1);
  records.u8(0);
  // The action offset counts from its own first byte. Adding its two bytes to the length of the
  // records makes it land on the first condition record.
  body.u16(static_cast<uint16_t>(2 + records.size())).bytes(records.data());
  // The record size covers its own 2 bytes, the 2 condition bytes and the actions. The conditions
  // 0x0006 set both the press and the rollOut bits, and they print under one on() head.
  body.u16(static_cast<uint16_t>(4 + first.size())).u16(0x0006).bytes(first);
  // A size of 0 marks the last record. The key code sits in bits 9 and up, so 13 << 9 gives
  // 0x1A00.
  body.u16(0).u16(13 << 9).bytes(withEnd(stop));
  // DefineButton: one record, then a plain action list.
  SwfWriter v1;
  // DefineButton: id 2, one record (states 0x01, character 0, depth 1, a matrix and no colour
  // transform), the end byte 0, and then the actions with no condition records.
  v1.u16(2).u8(0x01).u16(0).u16(1).matrix(Matrix{}).u8(0).bytes(withEnd(stop));
  SwfWriter tags;
  tags.tag(kTagDefineButton2, body).tag(kTagDefineButton, v1).tag(kTagShowFrame, Bytes()).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(printed(button(import, 1)->actions.get()),
            "on(press, rollOut) {\r\n\tplay();\r\n}\r\non(keyPress \"<Enter>\") {\r\n\tstop();\r\n}");
  // A plain DefineButton action list prints with no on() head around it.
  EXPECT_EQ(printed(button(import, 2)->actions.get()), "stop();");
}

TEST(Buttons, ConditionRecordsThatRunPastTheTagKeepWhatDecompiled) {
  Actions play;
  play.op(C::Play);
  SwfWriter body;
  // An action offset of 3 covers the offset field's own two bytes plus the single end-of-records
  // byte, because this button has no records.
  body.u16(1).u8(0).u16(3).u8(0);
  body.u16(0).u16(0x0008).bytes(withEnd(play));
  Import good(SwfWriter().tag(kTagDefineButton2, body).endTag());
  ASSERT_TRUE(good.run());
  EXPECT_EQ(printed(button(good, 1)->actions.get()), "on(release) {\r\n\tplay();\r\n}");

  SwfWriter broken;
  broken.u16(1).u8(0).u16(3).u8(0);
  // A size of 200 claims bytes past the tag end. The actions are still read and print exactly as
  // with size 0; only the warning, which names handler 1, tells the two cases apart.
  broken.u16(200).u16(0x0008).bytes(withEnd(play));
  Import import(SwfWriter().tag(kTagDefineButton2, broken).endTag());
  ASSERT_TRUE(import.run());
  EXPECT_EQ(printed(button(import, 1)->actions.get()), "on(release) {\r\n\tplay();\r\n}");
  EXPECT_EQ(import.document.warnings.summary(),
            (std::vector<String>{u"button \"Symbol 00001\" (character 1): handler 1: the record's size (200 bytes) "
                                 u"runs past the tag"}));
}

TEST(Buttons, ConditionFlags) {
  const struct {
    uint16_t conditions;
    uint32_t flags;
  } cases[] = {
      {0x0001, EventFlag::RollOver},
      {0x0006, EventFlag::Press | EventFlag::RollOut},
      {0x0008, EventFlag::Release},
      {0x0110, EventFlag::DragOut},
      {0x00A0, EventFlag::DragOver},
      {0x0040, EventFlag::ReleaseOutside},
      {uint16_t((37 << 9) | 0x0008), EventFlag::Release | EventFlag::KeyPress | (37u << 24)},
  };
  for (const auto& c : cases) EXPECT_EQ(as2::buttonEventFlags(c.conditions), c.flags) << c.conditions;
}

TEST(Buttons, SoundsAndColourTransform) {
  SwfWriter sound;
  sound.u16(7).u8(0x02).u32(0);  // uncompressed 5.5 kHz 8-bit mono, no samples
  SwfWriter definition;
  // DefineButton2 with character id 1, no records and no action offset, so the sound and colour
  // tags have a button to refer to.
  definition.u16(1).u8(0).u16(0).u8(0);
  SwfWriter silent;
  // DefineButtonSound for button 1 with a sound id of 0 for each of the four states, so no sound
  // info follows. It still adds a layer of four empty clips.
  silent.u16(1).u16(0).u16(0).u16(0).u16(0);
  SwfWriter sounds;
  // State 0 has no sound and state 1 has sound 7, followed by a sound info whose flags byte is 0;
  // states 2 and 3 have no sound. This second tag's layer goes on top.
  sounds.u16(1).u16(0).u16(7).u8(0).u16(0).u16(0);
  SwfWriter cxform;
  cxform.u16(1).cxform(ColorTransform{256, 256, 256, 256, 10, 0, 0, 0}, false);
  SwfWriter notAButton;
  notAButton.u16(7).u16(0).u16(0).u16(0).u16(0);
  SwfWriter tags;
  tags.tag(kTagDefineSound, sound).tag(kTagDefineButton2, definition).tag(kTagDefineButtonSound, silent);
  tags.tag(kTagDefineButtonSound, sounds).tag(kTagDefineButtonCxform, cxform);
  tags.tag(kTagDefineButtonSound, notAButton).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  Button* b = button(import, 2);
  ASSERT_TRUE(b);
  EXPECT_EQ(stateLayout(*b->timeline()),
            (Layout{{"Event Sound Layer 2", {0, 0, 0, 0}}, {"Event Sound Layer 1", {0, 0, 0, 0}}}));
  const Layer& top = *b->timeline()->firstLayer();
  // Clip 1, the over state, refers to library number 1, which is the sound, while clip 0 holds 0.
  EXPECT_EQ(top.clipAt(0)->sound, 0u);
  EXPECT_EQ(top.clipAt(1)->sound, 1u);
  EXPECT_TRUE(top.clipAt(1)->soundInfo);
  // The sound is counted once, for its single use in the button.
  EXPECT_EQ(import.document.findSymbol(1)->useCount, 1u);
  EXPECT_EQ(b->colorTransform.redAddend, 10);
  EXPECT_EQ(import.document.warnings.summary(),
            (std::vector<String>{u"DefineButtonSound: character 7 is not a button; the tag is skipped"}));
}

// PlaceObject2 of sprite 1 at depth 1 with the given CLIPACTIONS.
SwfWriter placeWithClipActions(const SwfWriter& clipActions) {
  SwfWriter place;
  // The flags byte 0x82, then depth 1 and character 1, then the raw clip actions that the caller
  // supplies.
  place.u8(0x82).u16(1).u16(1).bytes(clipActions.data());
  SwfWriter tags;
  tags.tag(kTagDefineSprite, emptySprite(1)).tag(kTagPlaceObject2, place).tag(kTagShowFrame, Bytes()).endTag();
  return tags;
}

std::string placedClipActions(const Import& import) {
  const Layer* layer = import.scene().firstLayer();
  // Looks only at the first element of frame 0 on the scene's top layer; anything missing returns
  // "(no instance)".
  if (!layer || !layer->clipAt(0) || layer->clipAt(0)->elements.empty()) return "(no instance)";
  return printed(layer->clipAt(0)->elements[0]->clipActions.get());
}

TEST(ClipEvents, FlagWidthFollowsTheVersionAndKeyPressCarriesItsCode) {
  Actions play;
  play.op(C::Play);
  const Bytes actions = withEnd(play);
  // SWF 5: 16-bit flags.
  SwfWriter v5;
  // Reserved u16, the all-events flags, then one record with flags 0x0003, its size and its
  // actions, and a u16 of 0 to end the list.
  v5.u16(0).u16(0x0003).u16(0x0003).u32(static_cast<uint32_t>(actions.size())).bytes(actions).u16(0);
  MovieHeader header;
  header.version = 5;
  // Only this import sets version 5. The import of v6 below passes no header, and its flags are
  // read as 32 bits.
  Import five(buildMovie(header, placeWithClipActions(v5)));
  ASSERT_TRUE(five.run());
  // onClipEvent names one event: a record for two runs under two heads.
  EXPECT_EQ(placedClipActions(five),
            "onClipEvent(load) {\r\n\tplay();\r\n}\r\nonClipEvent(enterFrame) {\r\n\tplay();\r\n}");

  // SWF 6 and later: 32-bit flags; a key press names its key (1, <Left>)
  // in a byte counted in the record's size.
  SwfWriter v6;
  // The record's size counts the key-code byte (1, printed as <Left>) together with the actions.
  // Under these flags the byte comes before the actions.
  v6.u16(0).u32(0x20000).u32(0x20000).u32(static_cast<uint32_t>(actions.size() + 1)).u8(1).bytes(actions);
  // A second record with flags 0x0800, which prints as on(release), then a u32 of 0 to end the
  // list.
  v6.u32(0x0800).u32(static_cast<uint32_t>(actions.size())).bytes(actions).u32(0);
  Import ten(placeWithClipActions(v6));
  ASSERT_TRUE(ten.run());
  EXPECT_EQ(placedClipActions(ten),
            "on(keyPress \"<Left>\") {\r\n\tplay();\r\n}\r\non(release) {\r\n\tplay();\r\n}");
  EXPECT_TRUE(ten.document.warnings.summary().empty());
}

TEST(ClipEvents, ARecordThatRunsPastTheTagWarnsAndKeepsTheInstance) {
  Actions play;
  play.op(C::Play).op(C::Stop);
  const Bytes actions = play.bytes();
  SwfWriter cut;
  cut.u16(0).u32(1).u32(1).u32(100).bytes(actions);
  Import import(placeWithClipActions(cut));
  ASSERT_TRUE(import.run());
  EXPECT_EQ(placedClipActions(import), "onClipEvent(load) {\r\n\tplay();\r\n\tstop();\r\n}");
  EXPECT_EQ(import.document.warnings.summary(),
            (std::vector<String>{u"clip actions of the instance at depth 1 in frame 1 of Scene 1: handler 1: the "
                                 u"record's size (100 bytes) runs past the clip actions"}));
}

// ActionExtends has no syntax outside a class: in handlers, as in frame
// scripts, it stays as a comment that says what it did.
TEST(Handlers, ClassPlumbingIsKeptAsAComment) {
  Actions plumbing;
  plumbing.push({str("Sub")}).op(C::GetVariable).push({str("Base")}).op(C::GetVariable).op(C::Extends);
  const Bytes actions = withEnd(plumbing);
  const std::string comment = "//  ActionExtends: Sub extends Base";

  SwfWriter clipActions;
  // A single record with flag 1, which prints as onClipEvent(load).
  clipActions.u16(0).u32(1).u32(1).u32(static_cast<uint32_t>(actions.size())).bytes(actions).u32(0);
  Import clip(placeWithClipActions(clipActions));
  ASSERT_TRUE(clip.run());
  EXPECT_EQ(placedClipActions(clip), "onClipEvent(load) {\r\n\t" + comment + "\r\n}");

  // DefineButton2 with one condition record (release), and DefineButton.
  SwfWriter conditions;
  conditions.u16(1).u8(0);
  SwfWriter records;
  buttonRecord(records, 0x01, 0, 1);
  records.u8(0);
  conditions.u16(static_cast<uint16_t>(2 + records.size())).bytes(records.data());
  // The last (size 0) condition record, with the release bit 0x0008, reusing the same action
  // bytes.
  conditions.u16(0).u16(0x0008).bytes(actions);
  SwfWriter v1;
  v1.u16(2).u8(0x01).u16(0).u16(1).matrix(Matrix{}).u8(0).bytes(actions);
  SwfWriter tags;
  tags.tag(kTagDefineButton2, conditions).tag(kTagDefineButton, v1).tag(kTagShowFrame, Bytes()).endTag();
  Import buttons(tags);
  ASSERT_TRUE(buttons.run());
  EXPECT_EQ(printed(button(buttons, 1)->actions.get()), "on(release) {\r\n\t" + comment + "\r\n}");
  // With no on() head, the whole script is just the comment line.
  EXPECT_EQ(printed(button(buttons, 2)->actions.get()), comment);
}

}  // namespace
}  // namespace orvex::test
