// A DOM writer over a memory stream for one document, and helpers that
// turn its output into compact text for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/client_proxy.h"
#include "model/document.h"
#include "model/scene.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xml_check.h"
#include "tests/xfl/recording_stream.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex::test {

// Drops the line breaks and the indentation the XML writer puts between
// elements, so that expectations can be written on one line.
inline std::string compact(const std::string& xml) {
  std::string out;
  for (size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '\r' && i + 1 < xml.size() && xml[i + 1] == '\n') {
      i += 2;
      while (i < xml.size() && xml[i] == ' ') ++i;
      --i;
      continue;
    }
    out += xml[i];
  }
  return out;
}

// Empty when `xml` is one well-formed document.
inline std::string fragmentProblems(const std::string& xml) {
  TempDir dir;
  const auto path = dir / "fragment.xml";
  writeFile(path, xml.data(), xml.size());
  return xmlProblems(path);
}

struct DomFixture {
  Document document{u"movie"};
  TempDir dir;
  XflWriter project{dir.path(), nullptr};
  RecordingStream output;
  XflDOMWriter dom{output, project, document};

  // Everything written since the last call, as written.
  std::string raw() {
    dom.flush();
    std::string text = output.all();
    output.writes.clear();
    return text;
  }
  // Everything written since the last call, compacted; checks that it is
  // well-formed on the way.
  std::string text() {
    const std::string xml = raw();
    EXPECT_EQ(fragmentProblems(xml), "") << xml;
    return compact(xml);
  }
};

// Answers progress reports, recording their texts; says stop at report
// number `stopAt` (counting from 1), never when it is -1.
struct RecordingClient : ClientProxy {
  bool progress(uint32_t, uint32_t, const String* text) override {
    if (text) texts.push_back(text->toUtf8());
    return static_cast<int>(texts.size()) != stopAt;
  }
  std::vector<std::string> texts;
  int stopAt = -1;
};

// A document named "movie": 550 x 400 pixels, 24 frames a second, one scene.
inline std::unique_ptr<Document> movieDocument() {
  auto doc = std::make_unique<Document>(u"movie");
  doc->stage = {0, 11000, 0, 8000};
  doc->frameRate = 0x1800;
  doc->addScene(std::make_unique<Scene>(u"Scene 1"));
  return doc;
}

}  // namespace orvex::test
