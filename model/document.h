// The authoring document that one import builds and the writers consume.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/action_script.h"
#include "model/import_limits.h"
#include "model/library.h"
#include "model/primitives.h"
#include "base/string.h"
#include "model/warning_list.h"

namespace orvex {

class Scene;

enum class RenderMode : uint8_t { Auto = 0, Direct = 1, Gpu = 2 };

class Document {
 public:
  explicit Document(String name);
  virtual ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Appends a scene and returns its 0-based index.
  size_t addScene(std::unique_ptr<Scene> scene);
  // Library::add: number 0 takes the next free number; returns the number used.
  LibraryNumber addSymbol(LibraryNumber number, std::unique_ptr<Symbol> symbol) {
    return library.add(number, std::move(symbol));
  }
  Symbol* findSymbol(LibraryNumber number) const { return library.find(number); }
  void addScriptFile(std::unique_ptr<ActionScript> script) { scriptFiles.push_back(std::move(script)); }

  Rect stage;                      // twips; set from the movie header
  uint16_t frameRate = 0;          // 8.8 fixed point, as stored
  Color backgroundColor;           // SetBackgroundColor
  bool hasBackgroundColor = false; // whether the movie gave one
  std::vector<std::unique_ptr<Scene>> scenes;
  Library library;
  String name;                     // the movie's file name without folder and extension
  String documentClass;            // ActionScript 3 document class (SymbolClass tag 0)
  // Whether the named instances on stage are left for the authoring tool to
  // declare in the classes of their timelines (it does for classes it
  // generates), rather than declared by the class files written with the
  // project.
  bool autoDeclareStageInstances = true;
  uint8_t actionScriptVersion = 2;
  std::vector<std::unique_ptr<ActionScript>> scriptFiles;
  bool networkAccess = false;      // FileAttributes UseNetwork
  RenderMode renderMode = RenderMode::Auto;
  bool debuggingPermitted = true;  // EnableDebugger
  std::vector<uint8_t> metadata;   // the raw Metadata tag body
  uint8_t swfVersion = 8;
  WarningList warnings;            // what could not be decoded, kept as far as it went

  // What the import may read and hold (tests make them small).
  ImportLimits limits;
  // Where large pieces go as they are read instead of being held whole
  // (the bytes of DefineBinaryData), when the import has a folder: empty
  // holds them in memory. The import that set it removes `scratchFiles`,
  // each file made there, at its end.
  std::filesystem::path scratchFolder;
  std::vector<std::filesystem::path> scratchFiles;
};

}  // namespace orvex
