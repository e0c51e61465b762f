// A DOM writer over a memory stream for one document, and helpers that
// turn its output into compact text for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/document.h"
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

}  // namespace orvex::test
