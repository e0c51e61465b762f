// Frame scripts of generated timeline classes back on their frames.
#include <gtest/gtest.h>

#include "as3/timeline_scripts.h"
#include "code/source_printer.h"
#include "code/statement.h"
#include "model/document.h"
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

}  // namespace
}  // namespace orvex
