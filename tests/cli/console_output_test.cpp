/*
 * Checks the command-line output layer. jsonSummary turns a vector of BatchResult into a JSON
 * report: it counts converted and failed inputs, escapes text, and lists each file's status,
 * output, time and warnings. ConsoleReporter::barLine builds one progress line that fits a given
 * terminal width. A ConsoleReporter writing to two temporary files puts project paths on its
 * output stream and warnings and errors on its error stream.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/console_reporter.h"
#include "cli/json_summary.h"

namespace orvex::cli {
namespace {

TEST(JsonSummary, StatusesCodesAndEscaping) {
  // Three default results: the first keeps the default code and counts as converted. The other two
  // get error codes, and the cancelled one still counts among the two failures.
  std::vector<BatchResult> results(3);
  results[0].input = "a.swf";
  results[0].projectFile = "out/a_import/a/a.xfl";
  results[0].seconds = 0.25;
  // The escaped quotes in the first warning must come out as backslash-quote inside the JSON
  // array.
  results[0].warnings = {"bitmap \"Symbol 00003\": no pixels", "sound"};
  results[1].input = "b \"q\"\\.swf";
  results[1].code = kErrorBadFormat;
  results[1].errorText = "Bad swf file format.";
  // Built from a std::string so the stray 0xff byte and the 0x01 control byte reach jsonSummary
  // unchanged.
  results[2].input = std::string("c\xff\x01.swf");
  results[2].code = kErrorCancelled;
  const std::string json = jsonSummary(results);
  EXPECT_NE(json.find("\"converted\": 1"), std::string::npos);
  EXPECT_NE(json.find("\"failed\": 2"), std::string::npos);
  EXPECT_NE(json.find("\"status\": \"converted\""), std::string::npos);
  EXPECT_NE(json.find("\"output\": \"out/a_import/a/a.xfl\""), std::string::npos);
  // The seconds value is written with three decimals, so 0.25 appears as 0.250.
  EXPECT_NE(json.find("\"seconds\": 0.250"), std::string::npos);
  EXPECT_NE(json.find("\"warnings\": [\"bitmap \\\"Symbol 00003\\\": no pixels\", \"sound\"]"), std::string::npos);
  // A result with no warnings still carries an empty array rather than omitting the field.
  EXPECT_NE(json.find("\"warnings\": []"), std::string::npos);
  EXPECT_NE(json.find("\"input\": \"b \\\"q\\\"\\\\.swf\""), std::string::npos);
  // The bad-format error code is written as a bare unsigned decimal, not as text.
  EXPECT_NE(json.find("\"errorCode\": 3758100390"), std::string::npos);
  EXPECT_NE(json.find("\"status\": \"cancelled\""), std::string::npos);
#ifndef _WIN32
  // A file name that is not UTF-8 (POSIX names are bytes).
  EXPECT_NE(json.find("\"input\": \"c\xef\xbf\xbd\\u0001.swf\""), std::string::npos);
#endif
  // With no results the output is fixed: zero counts, an empty results array, two-space
  // indentation and a trailing newline.
  EXPECT_EQ(jsonSummary({}), "{\n  \"converted\": 0,\n  \"failed\": 0,\n  \"results\": []\n}\n");
}

TEST(ConsoleReporter, BarLinesFitTheTerminal) {
  const std::string bar = ConsoleReporter::barLine("movie.swf", 50, 100, "", 60);
  EXPECT_NE(bar.find("movie.swf"), std::string::npos);
  EXPECT_NE(bar.find(" 50%"), std::string::npos);
  // At width 60 the line must stay at most 59 characters.
  EXPECT_LE(bar.size(), 59u);
  // A zero total together with a status text: both the long name and the long path must be cut to
  // fit.
  const std::string saving =
      ConsoleReporter::barLine("a-very-long-movie-name-that-goes-on.swf", 0, 0,
                               "Saving /some/deep/folder/structure/LIBRARY/Symbol 00012.xml", 60);
  EXPECT_LE(saving.size(), 59u);
  EXPECT_NE(saving.find("Symbol 00012.xml"), std::string::npos);  // the tail of the path stays
  // rfind with position 0 only matches at the start, so this checks that the clipped name begins
  // with the ellipsis.
  EXPECT_EQ(saving.rfind("...", 0), 0u);  // a long name keeps its end
  EXPECT_NE(saving.find("-on.swf "), std::string::npos);
  // Odd totals never draw more than 100%.
  EXPECT_NE(ConsoleReporter::barLine("m", 500, 100, "", 80).find("100%"), std::string::npos);
}

// The three results reach the reporter as indices 0 to 2 of the batch size passed to its
// constructor.
TEST(ConsoleReporter, ResultLinesGoToTheirStreams) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  {
    // The inner block ends the reporter's lifetime before the files are read back.
    ConsoleReporter reporter(3, ReporterOptions{}, out, err);
    BatchResult ok;
    ok.input = "a.swf";
    ok.projectFile = "o/a_import/a/a.xfl";
    ok.warnings = {"sound Symbol 00002: no samples"};
    BatchResult bad;
    bad.input = "b.swf";
    bad.code = kErrorOutOfLimit;
    bad.errorText = "Read out of limit.";
    // Marked started so its error is reported, unlike the queued result below, which never
    // started.
    bad.started = true;
    BatchResult queued;  // cancelled before its turn: no line of its own
    queued.input = "c.swf";
    queued.code = kErrorCancelled;
    queued.errorText = "Cancelled.";
    reporter.started(0, ok.input);
    reporter.finished(0, ok);
    reporter.finished(1, bad);
    reporter.finished(2, queued);
  }
  // Rewinds first because writing left the position at the end; the lambda also closes the file.
  auto slurp = [](std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    std::fclose(f);
    return s;
  };
  // Only the converted input's project path reaches the output stream. Warnings and errors go to
  // the error stream, prefixed with the program name and the input.
  EXPECT_EQ(slurp(out), "o/a_import/a/a.xfl\n");
  EXPECT_EQ(slurp(err),
            "tessaport: a.swf: warning: sound Symbol 00002: no samples\n"
            "tessaport: b.swf: Read out of limit.\n");
}

}  // namespace
}  // namespace orvex::cli
