// The user's settings as the platform keeps them: the registry on Windows,
// a file under the configuration folder elsewhere.
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvex {
namespace {

// Outside Windows, the settings file is put under a temporary configuration folder; on Windows,
// the registry tree is deleted before and after the test, so every run starts empty.
TEST(UserSettings, TextsAndTimesSurviveReopening) {
  test::TempDir dir;
#ifndef _WIN32
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
#endif
  const std::u16string root = u"Software\\NorvaleSoft\\TessaportTest";
#ifdef _WIN32
  RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(root.c_str()));
#endif
  // The value mixes slash, space, backslash, newline, '=' and a non-ASCII letter, to exercise the
  // file format's escaping.
  const std::u16string folder = u"/a b/c\\d\n=e \u00e9";
  {
    // The first object is destroyed at the end of this block, so the reads below must come from
    // storage and not from memory.
    auto settings = platform::openUserSettings(root);
    EXPECT_FALSE(settings->readText(u"Recently", u"Save Folder"));
    EXPECT_FALSE(settings->readTime(u"Update", u"Last Update"));
    EXPECT_TRUE(settings->writeText(u"Recently", u"Save Folder", folder));
    EXPECT_TRUE(settings->writeTime(u"Update", u"Last Update", 1'700'000'000));
  }
  auto settings = platform::openUserSettings(root);
  EXPECT_EQ(settings->readText(u"Recently", u"Save Folder"), folder);
  EXPECT_EQ(settings->readTime(u"Update", u"Last Update"), 1'700'000'000);
  EXPECT_FALSE(settings->readTime(u"Recently", u"Save Folder"));  // a text is no time
#ifndef _WIN32
  std::ifstream file(dir / "tessaport" / "settings");
  std::stringstream text;
  text << file.rdbuf();
  // The expected file shows the escaping: a backslash is doubled, a newline becomes "\n", é is
  // written as its two UTF-8 bytes, and the time is written in decimal.
  EXPECT_EQ(text.str(), "[Recently]\nSave Folder=/a b/c\\\\d\\n=e \xC3\xA9\n[Update]\nLast Update=1700000000\n");
  // Unset here so later tests in the process do not inherit the temporary folder.
  unsetenv("XDG_CONFIG_HOME");
#else
  RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(root.c_str()));
#endif
}

}  // namespace
}  // namespace orvex
