/*
 * Builds a document's scene list; the document owns each scene, indexed in the order it was added.
 */
#include "model/document.h"

#include "model/scene.h"

namespace orvex {

Document::Document(String name) : name(std::move(name)) {}

Document::~Document() = default;

size_t Document::addScene(std::unique_ptr<Scene> scene) {
  scenes.push_back(std::move(scene));
  return scenes.size() - 1;
}

}  // namespace orvex
