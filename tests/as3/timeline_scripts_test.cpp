// Frame scripts of timeline classes back on their frames: the classes the
// tool generated, and the frame methods it put into classes the author
// named.
#include <gtest/gtest.h>

#include "as3/timeline_scripts.h"
#include "code/source_printer.h"
#include "code/statement.h"
#include "model/document.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "tests/as3/method_text.h"

namespace orvex {
namespace {

std::unique_ptr<Function> body(StatementPtr statement) {
  auto fn = std::make_unique<Function>();
  fn->body = makeBlock();
  if (statement) fn->body->appendChild(std::move(statement));
  return fn;
}

// package tiger_fla { class MainTimeline { ctor: addFrameScript(2, frame3);
// frame3: trace("three"); helper: stop(); } }
std::unique_ptr<ActionScript> timelineClass(const char16_t* package) {
  auto root = makeBlock();
  Statement* pkg = root->appendChild(makePackage(makeIdentifier(package, NameRole::PackageName)));
  Statement* cls = pkg->appendChild(makeClassDecl(nullptr, makeIdentifier(u"MainTimeline", NameRole::BuiltinName),
                                                  nullptr, nullptr, 0));
  cls->appendChild(makeMethodDecl(
      nullptr, makeIdentifier(u"MainTimeline", NameRole::MethodName),
      body(makeCallStmt(u"addFrameScript", makeInteger(2), makeIdentifier(u"frame3", NameRole::MethodName))), 0));
  cls->appendChild(makeMethodDecl(nullptr, makeIdentifier(u"frame3", NameRole::MethodName),
                                  body(makeCallStmt(u"trace", makeStringLiteral(u"three"))), 0));
  cls->appendChild(makeMethodDecl(nullptr, makeIdentifier(u"helper", NameRole::MethodName),
                                  body(makeCallStmt(u"stop")), 0));
  return std::make_unique<ActionScript>(package, u"MainTimeline", std::move(root));
}

// A one-scene movie whose document class is <package>.MainTimeline, after
// the frame scripts were placed.
std::unique_ptr<Document> placed(const char16_t* package) {
  auto document = std::make_unique<Document>(u"tiger");
  document->addScene(std::make_unique<Scene>(u"Scene 1"));
  document->addScriptFile(timelineClass(package));
  document->documentClass = String(package) + u".MainTimeline";
  as3::placeFrameScripts(*document);
  return document;
}

TEST(TimelineScripts, FrameMethodsOfTheGeneratedClassGoOnTheirFrames) {
  const auto owned = placed(u"tiger_fla");
  const Document& document = *owned;
  EXPECT_TRUE(document.scriptFiles.empty());
  EXPECT_TRUE(document.documentClass.empty());
  const Layer* layer = document.scenes[0]->firstLayer();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->clips().size(), 2u);  // frames 1-2 blank, frame 3 the script
  const FrameClip& clip = *layer->clips()[1];
  EXPECT_EQ(clip.start, 2);
  ASSERT_TRUE(clip.script);
  // The author's functions of the timeline come with the first script.
  EXPECT_EQ(test::lines(printSource(*clip.script->root)), "function helper() {\n\tstop();\n}\ntrace(\"three\");");
}

TEST(TimelineScripts, ClassesTheAuthorWroteStay) {
  const auto document = placed(u"game");
  EXPECT_EQ(document->scriptFiles.size(), 1u);
  EXPECT_EQ(document->scenes[0]->firstLayer(), nullptr);
}

// A class the author named for a symbol, extending `base` (imported from
// flash.display when MovieClip); its constructor registers frame1 and
// frame3 (the tool's: internal, named after their frames) and `extra`
// statements follow, or the class has `extra` members.
struct AuthorClass {
  const char16_t* base = u"MovieClip";
  bool fieldOfAnInstance = true;  // a declaration the tool makes for an instance on stage
  bool ownField = false;
  bool byHand = false;  // the author registered a private method with this.addFrameScript
};

std::unique_ptr<Document> placedAuthorClass(const AuthorClass& c) {
  auto document = std::make_unique<Document>(u"tiger");
  document->addScene(std::make_unique<Scene>(u"Scene 1"));
  auto clip = std::make_unique<MovieClip>(SymbolKind::MovieClip, u"Symbol 1");
  clip->setTimeline(std::make_unique<Timeline>());
  Layer* layer = clip->timeline()->prependLayer(std::make_unique<Layer>(u"Layer 1"));
  FrameClip* frame = layer->appendClip(3);
  auto ball = std::make_unique<Element>(LibraryNumber{2});
  ball->name = u"ball";
  frame->addElement(std::move(ball));
  clip->linkageClassName = u"game.Hero";
  document->addSymbol(1, std::move(clip));

  auto root = makeBlock();
  Statement* pkg = root->appendChild(makePackage(makeIdentifier(u"game", NameRole::PackageName)));
  if (std::u16string_view(c.base) == u"MovieClip")
    pkg->appendChild(makeImport(makeIdentifier(u"flash.display.MovieClip", NameRole::PackageName)));
  Statement* cls = pkg->appendChild(makeClassDecl(nullptr, makeIdentifier(u"Hero", NameRole::BuiltinName),
                                                  makeIdentifier(c.base, NameRole::BuiltinName), nullptr, 0));
  auto ctor = body(makeCallStmt(u"super"));
  std::vector<OperandPtr> args;
  args.push_back(makeInteger(0));
  args.push_back(makeIdentifier(u"frame1", NameRole::MethodName));
  if (!c.byHand) {
    args.push_back(makeInteger(2));
    args.push_back(makeIdentifier(u"frame3", NameRole::MethodName));
  }
  ctor->body->appendChild(makeCallStmt(u"addFrameScript", std::move(args)));
  cls->appendChild(makeMethodDecl(nullptr, makeIdentifier(u"Hero", NameRole::MethodName), std::move(ctor), 0));
  auto access = [&] { return makeAccessNamespace(String(), c.byHand ? AccessCode::Private : AccessCode::Internal); };
  if (c.fieldOfAnInstance)
    cls->appendChild(makeFieldDecl(nullptr, makeIdentifier(u"ball", NameRole::MethodName), nullptr, nullptr, 0));
  if (c.ownField)
    cls->appendChild(makeFieldDecl(nullptr, makeIdentifier(u"speed", NameRole::MethodName), makeInteger(3), nullptr, 0));
  cls->appendChild(makeMethodDecl(access(), makeIdentifier(u"frame1", NameRole::MethodName),
                                  body(makeCallStmt(u"trace", makeStringLiteral(u"one"))), 0));
  if (!c.byHand)
    cls->appendChild(makeMethodDecl(access(), makeIdentifier(u"frame3", NameRole::MethodName),
                                    body(makeCallStmt(u"stop")), 0));
  document->addScriptFile(std::make_unique<ActionScript>(u"game", u"Hero", std::move(root)));
  as3::placeFrameScripts(*document);
  return document;
}

// The frame scripts of symbol 1 as "frame: text" lines.
std::string frameScriptsOf(const Document& document) {
  std::string out;
  const auto* clip = dynamic_cast<const MovieClip*>(document.findSymbol(1));
  for (const Layer* layer = clip->timeline()->firstLayer(); layer; layer = layer->nextSibling())
    for (const auto& frame : layer->clips())
      if (frame->script)
        out += std::to_string(frame->start) + ": " + test::lines(printSource(*frame->script->root)) + "\n";
  return out;
}

TEST(TimelineScripts, FrameMethodsLeaveTheClassesTheAuthorNamed) {
  // Frame scripts go on their frames; what else the class holds stays.
  const auto kept = placedAuthorClass({.ownField = true});
  EXPECT_EQ(frameScriptsOf(*kept), "0: trace(\"one\");\n2: stop();\n");
  ASSERT_EQ(kept->scriptFiles.size(), 1u);
  const std::string text = test::lines(printSource(*kept->scriptFiles[0]->root));
  EXPECT_EQ(text.find("frame"), std::string::npos) << text;
  EXPECT_NE(text.find("speed"), std::string::npos) << text;

  // Nothing of the author's left (the declaration of a stage instance is
  // the tool's): the class is not written; the tool makes it again from
  // the linkage, with its base class when that is not the timeline's.
  for (const char16_t* base : {u"MovieClip", u"EventWatcher"}) {
    const auto dropped = placedAuthorClass({.base = base});
    EXPECT_EQ(frameScriptsOf(*dropped), "0: trace(\"one\");\n2: stop();\n");
    EXPECT_TRUE(dropped->scriptFiles.empty());
    const Symbol& symbol = *dropped->findSymbol(1);
    EXPECT_EQ(symbol.linkageClassName, u"game.Hero");
    EXPECT_EQ(symbol.linkageBaseClass, std::u16string_view(base) == u"MovieClip" ? u"" : u"game.EventWatcher");
  }

  // A method the author registered by hand is the author's code.
  const auto byHand = placedAuthorClass({.byHand = true});
  EXPECT_EQ(frameScriptsOf(*byHand), "");
  ASSERT_EQ(byHand->scriptFiles.size(), 1u);
  EXPECT_NE(test::lines(printSource(*byHand->scriptFiles[0]->root)).find("addFrameScript"), std::string::npos);
}

}  // namespace
}  // namespace orvex
