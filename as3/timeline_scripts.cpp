#include "as3/timeline_scripts.h"

#include <algorithm>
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

// The frame scripts a generated class registers; empty when it registers
// none (then it is not a timeline class after all).
std::vector<FrameScript> frameScripts(Statement& cls) {
  std::vector<FrameScript> out;
  Statement* ctor = nameText(cls.name()) ? findMethod(cls, *nameText(cls.name())) : nullptr;
  if (!ctor) return out;
  std::vector<const Statement*> used{ctor};
  for (Statement* s = ctor->function()->body->firstChild(); s; s = s->next()) {
    if (!s->is(StatementKind::CallStmt) || !s->call()) continue;
    const String* callee = nameText(s->call()->callee.get());
    if (!callee || *callee != u"addFrameScript") continue;
    const auto& args = s->call()->arguments;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
      int32_t frame = 0;
      const String* method = nameText(args[i + 1].get());
      if (!args[i] || !args[i]->toInteger(frame) || frame < 0 || frame > 0xFFFE || !method) continue;
      Statement* m = findMethod(cls, *method);
      if (!m) continue;
      used.push_back(m);
      out.push_back({static_cast<uint32_t>(frame), std::make_unique<ActionScript>(m->function()->body->clone())});
    }
  }
  if (out.empty()) return out;
  std::stable_sort(out.begin(), out.end(), [](const FrameScript& a, const FrameScript& b) { return a.frame < b.frame; });
  // Functions the author declared in frame scripts are methods of the
  // class too; they go to the first frame script.
  Statement* first = out.front().script->root.get();
  Statement* before = first->firstChild();
  for (Statement* m = cls.firstChild(); m; m = m->next()) {
    if (!m->is(StatementKind::MethodDecl) || (m->flags() & (MethodFlag::Static | MethodFlag::Getter | MethodFlag::Setter)) ||
        !m->function() || std::find(used.begin(), used.end(), m) != used.end())
      continue;
    first->insertBefore(makeFunctionDecl(m->name()->clone(), m->function()->clone()), before);
  }
  return out;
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
    const std::u16string_view package = file.packageName.view();
    Statement* cls = file.root && package.ends_with(u"_fla") ? findClass(*file.root) : nullptr;
    const String qualified = file.packageName + u"." + file.className;
    const bool main = document.documentClass == qualified;
    MovieClip* clip = nullptr;
    if (cls && !main)
      for (const auto& [number, symbol] : document.library)
        if (symbol->linkageClassName == qualified && (clip = dynamic_cast<MovieClip*>(symbol.get()))) break;
    if (!cls || (!main && (!clip || !clip->timeline()))) {
      ++i;
      continue;
    }
    std::vector<FrameScript> scripts = frameScripts(*cls);
    if (scripts.empty() || (main && document.scenes.empty())) {
      ++i;
      continue;
    }
    if (main) {
      // Frames are numbered on across scenes; the last scene takes the
      // frames beyond them all.
      uint32_t offset = 0;
      for (const auto& scene : document.scenes) {
        const uint32_t end = scene == document.scenes.back() ? 0x10000 : offset + scene->endFrame();
        place(*scene, scripts, offset, end);
        offset = end;
      }
      document.documentClass = String();
    } else {
      place(*clip->timeline(), scripts, 0, 0x10000);
    }
    files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace orvex::as3
