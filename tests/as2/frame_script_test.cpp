// DoAction tags through a whole import: the scripts of a frame print as
// one, and a script that cannot be decompiled keeps the movie and warns,
// naming its frame.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "code/source_printer.h"
#include "swf/tag_codes.h"
#include "tests/as2/action_writer.h"
#include "tests/swf/import_helpers.h"

namespace orvex::test {
namespace {

using C = as2::ActionCode;

// (frame, script) of every frame of `timeline` that has one.
std::vector<std::pair<int, std::string>> frameScripts(const Timeline& timeline) {
  // Walks the layers in allLayers order and then each layer's clips, pairing the clip's start
  // frame, counted from 0, with its printed script. A clip with no script, or with a script that
  // has no root, is left out, so a frame without code adds no entry.
  std::vector<std::pair<int, std::string>> out;
  for (const Layer* layer : allLayers(timeline))
    for (const auto& clip : layer->clips())
      if (clip->script && clip->script->root) out.emplace_back(clip->start, printSource(*clip->script->root).toUtf8());
  return out;
}

SwfWriter doAction(const Actions& actions) {
  Bytes body = actions.bytes();
  // A DoAction body is an action list closed by an End action, and Actions::bytes gives only the
  // actions, so the 0 is added here.
  body.push_back(0);  // End
  SwfWriter tag;
  tag.bytes(body);
  return tag;
}

Actions traceOf(std::string_view text) {
  Actions a;
  a.push({str(text)}).op(C::Trace);
  return a;
}

TEST(FrameScripts, TheScriptsOfAFrameJoin) {
  SwfWriter tags;
  // Both DoAction tags come before the first ShowFrame, so frame 0 gets a single script with the
  // two traces joined by a CRLF; the third tag falls in frame 1.
  tags.tag(kTagDoAction, doAction(traceOf("a"))).tag(kTagDoAction, doAction(traceOf("b"))).tag(kTagShowFrame, Bytes());
  tags.tag(kTagDoAction, doAction(traceOf("c"))).tag(kTagShowFrame, Bytes()).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(frameScripts(import.scene()),
            (std::vector<std::pair<int, std::string>>{{0, "trace(\"a\");\r\ntrace(\"b\");"}, {1, "trace(\"c\");"}}));
  EXPECT_TRUE(import.document.warnings.summary().empty());
}

TEST(FrameScripts, AScriptThatCannotBeDecompiledKeepsTheMovie) {
  Actions broken;
  broken.op(C::Play).op(static_cast<C>(0x02));
  SwfWriter sprite;
  sprite.u16(5).u16(1).tag(kTagDoAction, doAction(broken)).tag(kTagShowFrame, Bytes()).endTag();
  SwfWriter tags;
  // The broken script sits in the scene's second frame and again in sprite 5, which has one frame.
  // frameScripts only walks the scene's timeline, so the sprite's copy shows up only in the
  // warnings.
  tags.tag(kTagShowFrame, Bytes()).tag(kTagDoAction, doAction(broken)).tag(kTagDefineSprite, sprite);
  tags.tag(kTagShowFrame, Bytes()).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  const auto scripts = frameScripts(import.scene());
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_EQ(scripts[0].first, 1);
  EXPECT_EQ(scripts[0].second.substr(0, 9), "play();\r\n");
  // Action 0x02 has no length field, so everything from it on is listed as bytes: the code itself
  // and the End byte that doAction appends.
  EXPECT_NE(scripts[0].second.find("0x0001 bytes 02 00"), std::string::npos) << scripts[0].second;
  // Warnings count frames from 1 while frameScripts counts from 0, so the scene's frame 1 above is
  // "frame 2" here.
  EXPECT_EQ(import.document.warnings.summary(),
            (std::vector<String>{
                u"frame script of frame 2 of Scene 1: decompiling stopped at offset 0x0001: unknown action 0x02",
                u"frame script of frame 1 of symbol \"Symbol 00001\": decompiling stopped at offset 0x0001: unknown action 0x02"}));
}

}  // namespace
}  // namespace orvex::test
