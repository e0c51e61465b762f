#include "as3/timeline_scripts.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "code/multiname.h"
#include "code/statement.h"
#include "model/document.h"
#include "model/layer_padding.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "resources/string_ids.h"

namespace orvex::as3 {

namespace {

// The text of a name: an Identifier, or the name of a multiname.
const String* nameText(const Operand* op) {
  if (!op) return nullptr;
  if (op->is(OperandKind::Identifier)) return &op->text;
  if (op->is(OperandKind::MultinameRef) && op->multiname()->name &&
      op->multiname()->name->is(OperandKind::Identifier))
    return &op->multiname()->name->text;
  return nullptr;
}

const String* nameText(const OperandPtr& op) { return nameText(op.get()); }

Statement* findClass(Statement& root) {
  for (Statement* s = root.firstChild(); s; s = s->nextInOrder())
    if (s->is(StatementKind::ClassDecl)) return s;
  return nullptr;
}

Statement* findMethod(Statement& cls, const String& name) {
  for (Statement* m = cls.firstChild(); m; m = m->next())
    if (m->is(StatementKind::MethodDecl) && !(m->flags() & MethodFlag::Static) && m->function() &&
        m->function()->body && nameText(m->name()) && *nameText(m->name()) == name)
      return m;
  return nullptr;
}

struct FrameScript {
  uint32_t frame;
  std::unique_ptr<ActionScript> script;
};

// What a timeline class's constructor registers with addFrameScript.
struct Registration {
  Statement* ctor = nullptr;
  std::vector<Statement*> calls;    // the addFrameScript statements of the constructor
  std::vector<Statement*> methods;  // the frame methods, each once
  std::vector<FrameScript> scripts;  // by frame
};

// Whether a frame method is one the authoring tool made of a frame script:
// frame<N> for the frame N counted from 1, in the package's internal
// namespace. A method an author wrote and registered by hand is the
// author's.
bool isToolFrameMethod(const Statement& method, int32_t frame) {
  const String* name = nameText(method.name());
  return name && *name == String::format(u"frame%d", frame + 1) && method.access() &&
         method.access()->is(OperandKind::AccessNamespace) && method.access()->accessCode() == AccessCode::Internal;
}

// The frame scripts a class registers; no scripts when it registers none
// (then it is no timeline class after all). In a class the author named,
// only calls whose every method the tool made count.
Registration frameRegistration(Statement& cls, bool generated) {
  Registration out;
  out.ctor = nameText(cls.name()) ? findMethod(cls, *nameText(cls.name())) : nullptr;
  if (!out.ctor) return out;
  for (Statement* s = out.ctor->function()->body->firstChild(); s; s = s->next()) {
    if (!s->is(StatementKind::CallStmt) || !s->call()) continue;
    const String* callee = nameText(s->call()->callee.get());
    if (!callee || *callee != u"addFrameScript") continue;
    const auto& args = s->call()->arguments;
    bool byTool = args.size() % 2 == 0;
    for (size_t i = 0; !generated && byTool && i + 1 < args.size(); i += 2) {
      int32_t frame = 0;
      const String* method = nameText(args[i + 1].get());
      const Statement* m = method ? findMethod(cls, *method) : nullptr;
      byTool = args[i] && args[i]->toInteger(frame) && m && isToolFrameMethod(*m, frame);
    }
    if (!generated && !byTool) continue;
    out.calls.push_back(s);
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
      int32_t frame = 0;
      const String* method = nameText(args[i + 1].get());
      if (!args[i] || !args[i]->toInteger(frame) || frame < 0 || frame > 0xFFFE || !method) continue;
      Statement* m = findMethod(cls, *method);
      if (!m) continue;
      if (std::find(out.methods.begin(), out.methods.end(), m) == out.methods.end()) out.methods.push_back(m);
      out.scripts.push_back(
          {static_cast<uint32_t>(frame), std::make_unique<ActionScript>(m->function()->body->clone())});
    }
  }
  std::stable_sort(out.scripts.begin(), out.scripts.end(),
                   [](const FrameScript& a, const FrameScript& b) { return a.frame < b.frame; });
  return out;
}

// Functions the author declared in frame scripts are methods of a
// generated class too; they go to the first frame script.
void moveTimelineFunctions(Statement& cls, Registration& registration) {
  Statement* first = registration.scripts.front().script->root.get();
  Statement* before = first->firstChild();
  for (Statement* m = cls.firstChild(); m; m = m->next()) {
    if (!m->is(StatementKind::MethodDecl) || (m->flags() & (MethodFlag::Static | MethodFlag::Getter | MethodFlag::Setter)) ||
        !m->function() || m == registration.ctor ||
        std::find(registration.methods.begin(), registration.methods.end(), m) != registration.methods.end())
      continue;
    first->insertBefore(makeFunctionDecl(m->name()->clone(), m->function()->clone()), before);
  }
}

bool isSuperCall(const Statement& s) {
  if (!s.is(StatementKind::CallStmt) || !s.call()) return false;
  const String* callee = nameText(s.call()->callee.get());
  return callee && *callee == u"super";
}

// The qualified name of a class's base class: imported by its package, or
// of the class's own package. Empty for none.
String baseClassName(const Statement& cls, const String& package) {
  const String* base = nameText(cls.baseClass());
  if (!base) return {};
  for (const Statement* s = cls.parent() ? cls.parent()->firstChild() : nullptr; s; s = s->next()) {
    const String* imported = s->is(StatementKind::Import) ? nameText(s->name()) : nullptr;
    if (imported && imported->view().ends_with(u"." + base->toStdString()) &&
        imported->length() > base->length())
      return *imported;
  }
  return package.empty() ? *base : package + u"." + *base;
}

// The instance names on a timeline: the tool declares them in the
// timeline's class by itself.
void instanceNames(const Timeline& timeline, std::set<std::u16string>& names) {
  std::vector<const Layer*> pending;
  for (const Layer* l = timeline.firstLayer(); l; l = l->nextSibling()) pending.push_back(l);
  while (!pending.empty()) {
    const Layer* layer = pending.back();
    pending.pop_back();
    for (const auto& clip : layer->clips())
      for (const auto& e : clip->elements)
        if (!e->name.empty()) names.insert(e->name.toStdString());
    for (const Layer* c = layer->firstChild(); c; c = c->nextSibling()) pending.push_back(c);
  }
}

// Whether a class, once its frame scripts are gone, holds nothing the
// author wrote: no member but its constructor and the declarations of
// instances on its timeline, a constructor that only calls the base
// constructor, no interfaces, and nothing else in its file.
bool holdsNothingOfTheAuthor(const Statement& root, const Statement& cls, const Statement& ctor,
                             const std::set<std::u16string>& instances) {
  for (const Statement* s = root.firstChild(); s; s = s->next())
    if (!s->is(StatementKind::Package)) return false;
  for (const Statement* s = cls.parent()->firstChild(); s; s = s->next())
    if (s != &cls && !s->is(StatementKind::Import)) return false;
  if (cls.interfaces() && !cls.interfaces()->items.empty()) return false;
  for (const Statement* m = cls.firstChild(); m; m = m->next()) {
    if (m == &ctor) continue;
    const String* name = nameText(m->name());
    const bool declaredInstance = m->is(StatementKind::FieldDecl) && !(m->flags() & FieldFlag::Static) &&
                                  !m->value() && name && instances.count(name->toStdString());
    if (!declaredInstance) return false;
  }
  const Function& fn = *ctor.function();
  if (!fn.parameters.empty() || !fn.restName.empty()) return false;
  for (const Statement* s = fn.body->firstChild(); s; s = s->next())
    if (!isSuperCall(*s)) return false;
  return true;
}

void place(Timeline& timeline, std::vector<FrameScript>& scripts, uint32_t offset, uint32_t end) {
  std::unique_ptr<Layer> layer;
  for (FrameScript& f : scripts) {
    if (!f.script || f.frame < offset || f.frame >= end) continue;
    if (!layer) layer = std::make_unique<Layer>(String::load(ids::kActionLayer));
    const uint32_t frame = f.frame - offset;
    if (layer->endFrame() > frame) continue;
    padLayer(*layer, frame);
    layer->appendClip(1)->setScript(std::move(f.script));
  }
  if (layer) timeline.prependLayer(std::move(layer));
}

}  // namespace

void placeFrameScripts(Document& document) {
  auto& files = document.scriptFiles;
  for (size_t i = 0; i < files.size();) {
    ActionScript& file = *files[i];
    const bool generated = file.packageName.view().ends_with(u"_fla");
    Statement* cls = file.root ? findClass(*file.root) : nullptr;
    const String qualified = file.packageName.empty() ? file.className : file.packageName + u"." + file.className;
    const bool main = document.documentClass == qualified;
    MovieClip* clip = nullptr;
    if (cls && !main)
      for (const auto& [number, symbol] : document.library)
        if (symbol->linkageClassName == qualified && (clip = dynamic_cast<MovieClip*>(symbol.get())) && clip->timeline())
          break;
    if (!cls || (!main && (!clip || !clip->timeline()))) {
      ++i;
      continue;
    }
    Registration registration = frameRegistration(*cls, generated);
    if (registration.scripts.empty() || (main && document.scenes.empty())) {
      ++i;
      continue;
    }
    if (generated) moveTimelineFunctions(*cls, registration);
    std::set<std::u16string> instances;
    if (main) {
      // Frames are numbered on across scenes; the last scene takes the
      // frames beyond them all.
      uint32_t offset = 0;
      for (const auto& scene : document.scenes) {
        const uint32_t end = scene == document.scenes.back() ? 0x10000 : offset + scene->endFrame();
        instanceNames(*scene, instances);
        place(*scene, registration.scripts, offset, end);
        offset = end;
      }
    } else {
      instanceNames(*clip->timeline(), instances);
      place(*clip->timeline(), registration.scripts, 0, 0x10000);
    }
    if (generated) {
      // The tool generates the class again when the project is published.
      if (main) document.documentClass = String();
      files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A class the author named keeps what the frame scripts do not take.
    for (Statement* call : registration.calls) registration.ctor->function()->body->removeChild(call);
    for (Statement* method : registration.methods) cls->removeChild(method);
    // With nothing of the author's left, the tool makes the class from the
    // linkage as it does for any symbol whose class is not in the class
    // path; a base class other than the timeline's goes with the linkage.
    const String base = baseClassName(*cls, file.packageName);
    const bool timelineBase = base.empty() || base == u"flash.display.MovieClip";
    if (holdsNothingOfTheAuthor(*file.root, *cls, *registration.ctor, instances) && (timelineBase || clip)) {
      if (!timelineBase) clip->linkageBaseClass = base;
      files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

}  // namespace orvex::as3
