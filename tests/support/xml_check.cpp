/*
 * Reads a file into a string and, in builds with libxml2, parses those bytes as XML and reports
 * the parser's last error as one line. An empty string means either no error or no parser in this
 * build.
 */
#include "tests/support/xml_check.h"

#ifdef TESSAPORT_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

#include <fstream>
#include <sstream>

namespace orvex::test {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string xmlProblems([[maybe_unused]] const std::filesystem::path& path) {
#ifndef TESSAPORT_HAVE_LIBXML2
  return {};
#else
  const std::string bytes = readFile(path);
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return "no parser";
  // NOERROR and NOWARNING keep libxml2 from printing its complaints, NONET refuses network
  // fetches, and the path serves only as the document's URL.
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), path.string().c_str(),
                                    nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  std::string problem;
  if (!doc) {
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    problem = error && error->message ? error->message : "not well-formed";
    // libxml2 messages end in a newline, which is dropped so that the line number follows on the
    // same line.
    if (!problem.empty() && problem.back() == '\n') problem.pop_back();
    if (error) problem += " (line " + std::to_string(error->line) + ")";
  }
  xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  return problem;
#endif
}

}  // namespace orvex::test
