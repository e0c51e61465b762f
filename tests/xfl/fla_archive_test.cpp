// Single-file projects: the archive <name>.fla that common zip tools open,
// laid out as the authoring tool's own, holding what the project folder
// holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/import_job.h"
#include "tests/support/fla_archive.h"
#include "tests/support/temp_dir.h"
#include "tests/xfl/dom_fixture.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string name;
  uint16_t method = 0;  // 0 stored, 8 deflated
};

// The entries of a zip in the order of their local headers.
std::vector<Entry> entriesOf(const std::string& zip) {
  std::vector<Entry> out;
  auto u16 = [&zip](size_t at) { return static_cast<uint16_t>(uint8_t(zip[at]) | uint8_t(zip[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return uint32_t{u16(at)} | uint32_t{u16(at + 2)} << 16; };
  for (size_t at = 0; at + 30 <= zip.size() && zip.compare(at, 4, "PK\x03\x04") == 0;) {
    const uint16_t nameLength = u16(at + 26);
    out.push_back({zip.substr(at + 30, nameLength), u16(at + 8)});
    at += 30 + nameLength + u16(at + 28) + u32(at + 18);
  }
  return out;
}

// Every file below `folder` by its path inside it, '/' between folders.
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).generic_string()] = test::readFile(entry.path());
  return files;
}

TEST(FlaArchive, OneFileProjectHoldsTheFolderProject) {
  for (const std::string name : {"s_examples_racing_race3", "r_avm1_click_block_test"}) {
    SCOPED_TRACE(name);
    const fs::path movie = test::corpusDir() / "authored" / (name + ".swf");
    if (!fs::exists(movie)) GTEST_SKIP() << "no corpus";
    test::TempDir folderOut, fileOut;
    const ImportResult folder = importMovie(movie, folderOut.path(), nullptr);
    const ImportResult single = importMovie(movie, fileOut.path(), nullptr, ImportOptions{.singleFile = true});
    ASSERT_EQ(folder.code, kNoError);
    ASSERT_EQ(single.code, kNoError);
    const fs::path archive = single.importFolder / (name + ".fla");
    EXPECT_EQ(single.projectFile, archive);
    EXPECT_FALSE(fs::exists(single.importFolder / name));

#ifndef _WIN32
    // Common zip tools read it.
    std::string quoted = archive.string();
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    EXPECT_EQ(std::system(("unzip -tqq " + quoted + " >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)' " +
                           quoted).c_str()),
              0);
#endif

    // Laid out as the tool's: the marker first, then the folders, the
    // document, the publish settings, the library, "mimetype" last; text
    // and PNG pictures deflated, the rest stored.
    const std::vector<Entry> entries = entriesOf(test::readFile(archive));
    const bool metadata = fs::exists(folder.importFolder / name / "META-INF");
    std::vector<std::string> first = {name + ".xfl", "LIBRARY/", "DOMDocument.xml", "PublishSettings.xml"};
    if (metadata) {
      first.insert(first.begin() + 2, "META-INF/");
      first.insert(first.begin() + 4, "META-INF/metadata.xml");
    }
    ASSERT_GT(entries.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(entries[i].name, first[i]);
    EXPECT_EQ(entries.back().name, "mimetype");
    for (const Entry& e : entries) {
      const bool text = e.name.ends_with(".xml") || e.name.ends_with(".png");
      EXPECT_EQ(e.method, text ? 8 : 0) << e.name;
    }

    // Unpacked, it is the project folder, but for the class paths, which
    // start from the archive's folder instead of the project folder.
    std::map<std::string, std::string> unpacked = test::readFlaArchive(archive);
    EXPECT_EQ(unpacked["mimetype"], "application/vnd.adobe.xfl");
    unpacked.erase("mimetype");
    std::map<std::string, std::string> expected = filesBelow(folder.importFolder / name);
    for (auto* files : {&unpacked, &expected}) {
      std::string& publish = (*files)["PublishSettings.xml"];
      for (const std::string from : {">..\\script\\<", ">.\\script\\<"})
        for (size_t at; (at = publish.find(from)) != std::string::npos;) publish.replace(at, from.size(), ">CLASSPATH<");
    }
    EXPECT_EQ(unpacked, expected);
    // The class files and assets stay beside it.
    EXPECT_EQ(filesBelow(single.importFolder / "script"), filesBelow(folder.importFolder / "script"));
  }
}

}  // namespace
}  // namespace orvex
