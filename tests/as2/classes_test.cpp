// Init clips and ActionScript 2 classes through a whole import: the
// "__Packages" init clips built back into class files, interfaces found
// after the last tag, Object.registerClass read into the symbol's linkage,
// and init clips that are not class code kept as frame scripts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "code/source_printer.h"
#include "swf/tag_codes.h"
#include "tests/as2/action_writer.h"
#include "tests/swf/import_helpers.h"

namespace orvex::test {
namespace {

using C = as2::ActionCode;

// Pushes the object and member name of a dotted path ("_global.a.b.Cls"
// pushes _global.a.b and "Cls"), ready for a value and SetMember.
Actions& pathOf(Actions& a, std::string_view path) {
  size_t dot = path.find('.');
  a.push({str(path.substr(0, dot))}).op(C::GetVariable);
  while (dot != std::string_view::npos) {
    const size_t next = path.find('.', dot + 1);
    const std::string_view part = path.substr(dot + 1, next == std::string_view::npos ? next : next - dot - 1);
    a.push({str(part)});
    if (next != std::string_view::npos) a.op(C::GetMember);
    dot = next;
  }
  return a;
}

// path = function (parameters) { body };
Actions& assignFunction(Actions& a, std::string_view path, std::initializer_list<std::string_view> parameters,
                        const Actions& body) {
  return pathOf(a, path).function("", parameters, body).op(C::SetMember);
}

Actions traceOf(std::string_view text) {
  Actions a;
  a.push({str(text)}).op(C::Trace);
  return a;
}

// An empty sprite (id `id`), its linkage name, and an init clip for it.
SwfWriter initClipMovie(uint16_t id, std::string_view linkage, const Actions& code) {
  SwfWriter sprite;
  sprite.u16(id).u16(1).tag(kTagShowFrame, Bytes()).endTag();
  SwfWriter exports;
  exports.u16(1).u16(id).string(linkage);
  SwfWriter init;
  Bytes body = code.bytes();
  body.push_back(0);
  init.u16(id).bytes(body);
  SwfWriter tags;
  tags.tag(kTagDefineSprite, sprite).tag(kTagExportAssets, exports).tag(kTagDoInitAction, init);
  return tags;
}

// Places sprite 1, so that its "__Packages" clip is kept, and ends the movie.
const SwfWriter& placeAndEnd(SwfWriter& tags) {
  SwfWriter place;
  place.u8(0x02).u16(1).u16(1);
  return tags.tag(kTagPlaceObject2, place).tag(kTagShowFrame, Bytes()).endTag();
}

// Class files by "package/name", printed.
std::map<std::string, std::string> classFiles(const Document& document) {
  std::map<std::string, std::string> out;
  for (const auto& script : document.scriptFiles)
    out[(script->packageName + u"/" + script->className).toUtf8()] = printSource(*script->root).toUtf8();
  return out;
}

TEST(Classes, APackagesInitClipBecomesAClassFile) {
  Actions constructor;
  constructor.push({num(1), num(1), str("super")}).op(C::CallFunction).op(C::Pop).append(traceOf("made"));
  Actions getter;
  getter.push({num(1)}).op(C::Return);
  Actions code;
  assignFunction(code, "_global.a.b.Cls", {"n"}, constructor);
  assignFunction(code, "_global.a.b.Cls.prototype.m", {}, traceOf("m"));
  assignFunction(code, "_global.a.b.Cls.prototype.__get__x", {}, getter);
  pathOf(code, "_global.a.b.Cls.s").push({num(5)}).op(C::SetMember);
  // A setter that sets the superclass's property: super.__set__y(v); the
  // compiler's own return of the getter's value ends it.
  Actions setter;
  setter.push({str("v")}).op(C::GetVariable).push({num(1), str("super")}).op(C::GetVariable);
  setter.push({str("__set__y")}).op(C::CallMethod).op(C::Pop);
  setter.push({num(0), str("this")}).op(C::GetVariable).push({str("__get__y")}).op(C::CallMethod).op(C::Return);
  assignFunction(code, "_global.a.b.Cls.prototype.__set__y", {"v"}, setter);
  // A constructor that only calls super() is left out.
  Actions superOnly;
  superOnly.push({num(0), str("super")}).op(C::CallFunction).op(C::Pop);
  assignFunction(code, "_global.a.b.Plain", {}, superOnly);
  SwfWriter tags = initClipMovie(1, "__Packages.a.b.Cls", code);
  tags.tag(kTagShowFrame, Bytes()).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(classFiles(import.document),
            (std::map<std::string, std::string>{
                {"a.b/Cls",
                 "dynamic class a.b.Cls {\r\n\tstatic var s = 5;\r\n\tfunction Cls(n) {\r\n\t\tsuper(1);\r\n\t\ttrace(\"made\");"
                 "\r\n\t}\r\n\tfunction m() {\r\n\t\ttrace(\"m\");\r\n\t}\r\n\tfunction get x() {\r\n\t\treturn 1;\r\n\t}"
                 "\r\n\tfunction set y(v) {\r\n\t\tsuper.y = v;\r\n\t}\r\n}"},
                {"a.b/Plain", "dynamic class a.b.Plain {\r\n}"}}));
  EXPECT_TRUE(import.document.warnings.summary().empty());
  // The unused "__Packages" clip itself is gone.
  EXPECT_EQ(import.document.findSymbol(1), nullptr);
}

TEST(Classes, ImplementedClassesBecomeInterfaces) {
  Actions empty;
  Actions code;
  for (const char* path : {"_global.a.I", "_global.I", "_global.a.C", "_global.b.D"})
    assignFunction(code, path, {}, empty);
  // a.C implements a.I; b.D implements I and J, which no class defines.
  code.push({str("a")}).op(C::GetVariable).push({str("I")}).op(C::GetMember).push({num(1)});
  code.push({str("a")}).op(C::GetVariable).push({str("C")}).op(C::GetMember).op(C::ImplementsOp);
  code.push({str("J")}).op(C::GetVariable).push({str("I")}).op(C::GetVariable).push({num(2)});
  code.push({str("b")}).op(C::GetVariable).push({str("D")}).op(C::GetMember).op(C::ImplementsOp);
  SwfWriter tags = initClipMovie(1, "__Packages.all", code);
  tags.tag(kTagShowFrame, Bytes()).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  const auto files = classFiles(import.document);
  EXPECT_EQ(files.at("a/I"), "interface a.I {\r\n}");
  EXPECT_EQ(files.at("/I"), "interface I {\r\n}");
  EXPECT_EQ(files.at("a/C"), "dynamic class a.C implements a.I {\r\n}");
  EXPECT_EQ(files.size(), 4u);
}

// The frame scripts of a symbol's timeline, printed.
std::vector<std::string> scriptsOf(const Import& import, LibraryNumber number) {
  std::vector<std::string> out;
  if (MovieClip* clip = import.clip(number); clip && clip->timeline())
    for (const Layer* layer : allLayers(*clip->timeline()))
      for (const auto& frame : layer->clips())
        if (frame->script) out.push_back(layer->name.toUtf8() + ": " + printSource(*frame->script->root).toUtf8());
  return out;
}

TEST(Classes, GuardsNestedWithoutEndBuildNothingAndKeepTheCode) {
  // if (!a) { if (!a) { ... } } far deeper than any compiled class.
  Actions code;
  std::vector<Actions::Label> ends;
  for (int i = 0; i < 400; ++i) {
    code.push({str("a")}).op(C::GetVariable).op(C::Not).op(C::Not);
    ends.push_back(code.ifForward());
  }
  for (auto it = ends.rbegin(); it != ends.rend(); ++it) code.land(*it);
  SwfWriter tags = initClipMovie(1, "__Packages.deep", code);
  Import import(placeAndEnd(tags));
  ASSERT_TRUE(import.run());
  EXPECT_TRUE(import.document.scriptFiles.empty());
  EXPECT_EQ(scriptsOf(import, 1).size(), 1u);
  const auto warnings = import.document.warnings.summary();
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().toUtf8().find("nested too deeply"), std::string::npos) << warnings.back().toUtf8();
}

TEST(InitClips, RegisterClassBindsTheSymbolAndOtherCodeStays) {
  // Object.registerClass("thing", pkg.Thing); then other code.
  Actions code;
  code.push({str("pkg")}).op(C::GetVariable).push({str("Thing")}).op(C::GetMember);
  code.push({str("thing"), num(2), str("Object")}).op(C::GetVariable).push({str("registerClass")});
  code.op(C::CallMethod).op(C::Pop);
  SwfWriter tags = initClipMovie(1, "thing", code);
  Actions more = traceOf("init");
  SwfWriter init;
  Bytes body = more.bytes();
  body.push_back(0);
  init.u16(1).bytes(body);
  tags.tag(kTagDoInitAction, init).tag(kTagShowFrame, Bytes()).endTag();
  Import import(tags);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.clip(1)->linkageClassName, u"pkg.Thing");
  EXPECT_EQ(scriptsOf(import, 1), (std::vector<std::string>{"Action Layer: #initclip\r\ntrace(\"init\");\r\n#endinitclip"}));
  EXPECT_TRUE(import.document.scriptFiles.empty());
}

TEST(InitClips, CodeThatIsNotAClassStaysAsAFrameScriptWithAWarning) {
  Actions code;
  code.push({str("not a class")}).op(C::Throw);
  SwfWriter tags = initClipMovie(1, "__Packages.x", code);
  // An init clip for a character that was never defined is dropped.
  SwfWriter orphan;
  Bytes body = code.bytes();
  body.push_back(0);
  orphan.u16(77).bytes(body);
  tags.tag(kTagDoInitAction, orphan);
  Import import(placeAndEnd(tags));
  ASSERT_TRUE(import.run());
  EXPECT_TRUE(import.document.scriptFiles.empty());
  EXPECT_EQ(scriptsOf(import, 1),
            (std::vector<std::string>{"Action Layer: #initclip\r\nthrow \"not a class\";\r\n#endinitclip"}));
  const auto warnings = import.document.warnings.summary();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(warnings[0].view().starts_with(u"init clip of symbol \"Symbol 00001\" (character 1): no class could be built"))
      << warnings[0].toUtf8();
  EXPECT_EQ(warnings[1], u"init clip of character 77: the character is not a movie clip; its code is dropped");
}

}  // namespace
}  // namespace orvex::test
