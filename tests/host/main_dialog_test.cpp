// The import dialog's behaviour, driven through a scripted window: entry
// checks, folder creation, imports on the worker thread, cancelling,
// the success question and closing while an import runs.
#include "host/main_dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/string.h"
#include "platform/file.h"
#include "resources/resource_ids.h"
#include "resources/string_ids.h"
#include "tests/host/scripted_window.h"
#include "tests/support/movie_generators.h"
#include "tests/support/swf_builder.h"
#include "tests/support/temp_dir.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;
using platform::kResultCancel;
using platform::kResultOk;

// Current system time in whole seconds since the epoch, stored by the fixture as the last update
// time.
int64_t now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The caption, about box and update address checked below expect name "Tessaport" and version
// "1.0.0"; the final 1 comes back as the first argument of the update-check address.
platform::ProductInfo product() { return {u"Tessaport", u"1.0.0", u"Copyright (C) NorvaleSoft.", 1}; }

// Resource text as UTF-8, so it compares directly with the std::string text the scripted window
// records for message boxes.
std::string entry(uint32_t id) { return String::load(id).toUtf8(); }

template <typename T>
std::string entry(uint32_t id, const T& argument) {
  return String::formatEntry(id, argument).toUtf8();
}

// Holds the worker in each of its progress posts until the test has seen
// the report: the message is queued before the worker stops, so the test
// delivers it (which lets the next report post again) and decides whether
// to cancel before the worker learns the answer of that report.
class Stepper {
 public:
  // Ignores every message but progress and returns at once after stop. Otherwise it numbers this
  // post, wakes waitBlocked and waits until release has covered the number: with posts_ at 3 and
  // released_ at 2, it blocks until release sets released_ to 3.
  void onPost(uint32_t message) {
    if (message != platform::kMessageImportProgress) return;
    std::unique_lock<std::mutex> hold(lock_);
    if (stopped_) return;
    const int post = ++posts_;
    changed_.notify_all();
    changed_.wait(hold, [&] { return released_ >= post || stopped_; });
  }
  // Whether the worker stopped in its next post within `timeout`.
  bool waitBlocked(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    std::unique_lock<std::mutex> hold(lock_);
    // False on timeout when no post arrived since the last one seen; otherwise the new post is
    // marked seen so release can let it go.
    if (!changed_.wait_for(hold, timeout, [this] { return posts_ > seen_; })) return false;
    seen_ = posts_;
    return true;
  }
  // Lets the worker go on, until its next post.
  void release() {
    std::lock_guard<std::mutex> hold(lock_);
    // Releasing up to seen_ rather than posts_ keeps any post the test has not yet observed
    // blocked.
    released_ = seen_;
    changed_.notify_all();
  }
  // Lets it go on for good.
  void stop() {
    std::lock_guard<std::mutex> hold(lock_);
    // Wakes every waiter and makes later posts return at once, so the worker cannot block forever
    // once a test stops stepping.
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  int posts_ = 0;     // posts the worker stopped in
  int seen_ = 0;      // of those, the ones the test has seen
  int released_ = 0;  // and let go
  bool stopped_ = false;
};

// Empty when the corpus directory is unknown or the movie is absent; the tests that use it then
// skip.
fs::path tigerMovie() {
  const fs::path corpus = test::corpusDir();
  if (corpus.empty()) return {};
  const fs::path movie = corpus / "swf" / "shumway" / "examples__as3_tiger__tiger.swf";
  return fs::is_regular_file(movie) ? movie : fs::path();
}

class MainDialogTest : public ::testing::Test {
 protected:
  // The raw settings pointer is taken before ownership moves into AppInfo and stays valid while
  // app lives. The dialog needs app, and onInit ties it to the window.
  MainDialogTest() {
    auto memory = std::make_unique<test::MemorySettings>();
    settings = memory.get();
    settings->writeTime(kUpdateKey, kLastUpdateValue, now());  // no update check from these tests
    app = std::make_unique<AppInfo>(product(), std::move(memory));
    dialog = std::make_unique<MainDialog>(*app);
    dialog->onInit(window);
  }
  ~MainDialogTest() override {
    // A test's Stepper is a local already destroyed by now, so the callback that refers to it is
    // cleared before onDestroy can post anything.
    window.onPost = nullptr;
    dialog->onDestroy();
  }

  void setEntries(const fs::path& swf, std::u16string folder) {
    window.setText(IDC_SWF_PATH, swf.u16string());
    window.setText(IDC_OUTPUT_FOLDER, folder);
  }
  // Presses Import and lets the worker run to its end.
  void importToEnd() {
    dialog->onCommand(IDC_IMPORT);
    // An ASSERT failing here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(window.pump(*dialog, [&] { return !dialog->importRunning(); }));
  }
  // The state after every finished or refused import: button back to "Import", progress band
  // hidden, dialog still open.
  void expectIdle() {
    EXPECT_FALSE(dialog->importRunning());
    EXPECT_EQ(window.text(IDC_IMPORT), u"Import");
    EXPECT_FALSE(window.bandShown);
    EXPECT_FALSE(window.ended);
  }

  test::TempDir dir;
  test::MemorySettings* settings = nullptr;
  std::unique_ptr<AppInfo> app;
  std::unique_ptr<MainDialog> dialog;
  test::ScriptedWindow window;
};

// Init sets the product name as caption and the window as owner of message boxes; onDestroy clears
// that owner.
TEST_F(MainDialogTest, StartsIdleWithTheBandHiddenAndOwnsMessageBoxes) {
  EXPECT_EQ(window.caption_, u"Tessaport");
  EXPECT_FALSE(window.bandShown);
  EXPECT_EQ(app->messageOwner, &window);
  dialog->onDestroy();
  EXPECT_EQ(app->messageOwner, nullptr);
}

// Whitespace-only entries count as empty. A folder entry naming a file only warns, and a missing
// folder brings an OK/Cancel creation question.
TEST_F(MainDialogTest, WrongEntriesAreExplainedAndStartNothing) {
  test::writeFile(dir / "file", "x", 1);
  const std::u16string file = (dir / "file").u16string();
  const std::u16string missing = (dir / "missing").u16string();
  struct Case {
    std::u16string swf, folder;
    std::string message;
    uint32_t type;
  } cases[] = {
      {u"", dir.path().u16string(), entry(ids::kMsgSelectImportFile), platform::kIconInformation},
      {u" \t ", dir.path().u16string(), entry(ids::kMsgSelectImportFile), platform::kIconInformation},
      {u"movie.swf", u"", entry(ids::kMsgSelectOutputFolder), platform::kIconInformation},
      {u"movie.swf", u"  ", entry(ids::kMsgSelectOutputFolder), platform::kIconInformation},
      {u"movie.swf", file, entry(ids::kMsgFileExists, file), platform::kIconWarning},
      {u"movie.swf", missing, entry(ids::kMsgCreateFolder, missing), platform::kBoxOkCancel | platform::kIconQuestion},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the size check counts only this case's message.
    window.boxes.clear();
    setEntries(c.swf, c.folder);
    dialog->onCommand(IDC_IMPORT);  // the creation question is answered Cancel
    ASSERT_EQ(window.boxes.size(), 1u) << test::utf8(c.swf) << " / " << test::utf8(c.folder);
    EXPECT_EQ(window.boxes[0].text, c.message);
    EXPECT_EQ(window.boxes[0].caption, "Tessaport");
    EXPECT_EQ(window.boxes[0].type, c.type);
    expectIdle();
  }
  // The creation question was answered Cancel, so the missing folder was never made.
  EXPECT_EQ(platform::pathKind(missing), platform::PathKind::Missing);
}

TEST_F(MainDialogTest, CreatesTheOutputFolderWithItsParentsWhenAllowed) {
  const test::Bytes movie = test::oneFrameMovie();
  test::writeFile(dir / "movie.swf", movie.data(), movie.size());
  const fs::path folder = dir / "a" / "b" / "c";
  setEntries(dir / "movie.swf", folder.u16string());
  window.answers.push_back({kResultOk, nullptr});      // create the folder
  window.answers.push_back({kResultCancel, nullptr});  // don't open the result
  importToEnd();
  // Exactly two boxes: the creation question, then the success message holding the project path.
  ASSERT_EQ(window.boxes.size(), 2u);
  EXPECT_EQ(window.boxes[1].text, entry(ids::kMsgImportSucceeded, (folder / "movie_import" / "movie" / "movie.xfl").u16string()));
  EXPECT_TRUE(fs::is_regular_file(folder / "movie_import" / "movie" / "movie.xfl"));
}

TEST_F(MainDialogTest, AFolderThatCannotBeCreatedShowsTheSystemError) {
  test::writeFile(dir / "file", "x", 1);
  // The folder cannot be created because its parent "file" is a regular file. The import never
  // starts, so movie.swf need not exist.
  setEntries(u"movie.swf", (dir / "file" / "sub").u16string());
  window.answers.push_back({kResultOk, nullptr});
  dialog->onCommand(IDC_IMPORT);
  ASSERT_EQ(window.boxes.size(), 2u);
  // After OK allows creation, the failure shows an error box with an OK button only.
  EXPECT_EQ(window.boxes[1].type, platform::kBoxOk | platform::kIconError);
  EXPECT_FALSE(window.boxes[1].text.empty());
  expectIdle();
}

TEST_F(MainDialogTest, AMissingMovieEndsTheImportWithoutAMessage) {
  setEntries(dir / "none.swf", dir.path().u16string());
  importToEnd();
  // A missing source shows no box and leaves no import folder in dir.
  EXPECT_TRUE(window.boxes.empty());
  expectIdle();
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(MainDialogTest, AnImportWithWarningsNamesTheFirstInItsQuestion) {
  // A movie whose file ends inside its last tag: it converts, with one
  // warning saying where the file ends.
  test::SwfWriter tags;
  tags.tag(9, test::SwfWriter().rgb({255, 0, 0, 255})).tag(1, test::Bytes());  // SetBackgroundColor, ShowFrame
  // The size of a movie holding just the first two tags, which is the byte at which
  // DefineBinaryData starts in the full movie.
  const size_t tagAt = test::buildMovie({}, tags).size();
  tags.tag(87, test::SwfWriter().u16(1).u32(0).bytes(test::Bytes(200, 7)));  // DefineBinaryData
  test::Bytes movie = test::buildMovie({}, tags);
  const size_t fullSize = movie.size();
  // The last 50 bytes lie inside the 200-byte payload, so a movie of N bytes now ends at byte N -
  // 50, within that tag.
  movie.resize(fullSize - 50);
  test::writeFile(dir / "cut.swf", movie.data(), movie.size());
  setEntries(dir / "cut.swf", dir.path().u16string());
  window.answers.push_back({kResultCancel, nullptr});
  importToEnd();

  const fs::path project = dir / "cut_import" / "cut" / "cut.xfl";
  EXPECT_TRUE(fs::is_regular_file(project));
  const std::string warning = "the file is cut off: its data ends at byte " + std::to_string(movie.size()) + " of " +
                              std::to_string(fullSize) + ", inside a DefineBinaryData tag at byte " +
                              std::to_string(tagAt) + "; what came before was converted";
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].type, platform::kBoxOkCancel | platform::kIconWarning);
  // The question carries the project path, a warning count of 1 and the first warning's text.
  EXPECT_EQ(window.boxes[0].text,
            String::formatEntry(ids::kMsgImportWarnings, project.u16string(), 1, warning).toUtf8());
  expectIdle();
}

TEST_F(MainDialogTest, ImportsACorpusMovieWithProgressAndNumbersTakenFolders) {
  const fs::path movie = tigerMovie();
  if (movie.empty()) GTEST_SKIP() << "corpus not found";
  const fs::path out = dir / "out";
  fs::create_directory(out);
  // Spaces around the folder entry are trimmed; the project is expected directly under out.
  setEntries(movie, u"  " + out.u16string() + u"  ");

  // Every report reaches the dialog: the worker waits in each post until
  // the dialog has read it.
  Stepper stepper;
  window.onPost = [&](uint32_t message) { stepper.onPost(message); };
  dialog->onCommand(IDC_IMPORT);
  // These change synchronously in onCommand, before the worker posts anything.
  EXPECT_EQ(window.text(IDC_IMPORT), u"Cancel");
  ASSERT_FALSE(window.statusTexts.empty());
  EXPECT_EQ(window.statusTexts[0], u"Parsing SWF file...");
  EXPECT_TRUE(window.bandShown);
  window.answers.push_back({kResultCancel, nullptr});  // stay in the dialog
  // Each turn waits up to 20 ms for a blocked post and delivers queued messages either way, since
  // the end message comes without a blocked post. It releases only a report it saw; the turn cap
  // stops an endless loop.
  for (int turns = 0; dialog->importRunning(); ++turns) {
    ASSERT_LT(turns, 100000);
    const bool reported = stepper.waitBlocked(std::chrono::milliseconds(20));
    window.deliverQueued(*dialog);  // a report, or the end
    if (reported) stepper.release();
  }
  // Stopped before clearing onPost, so a post still inside onPost cannot be left waiting.
  stepper.stop();
  window.onPost = nullptr;

  const fs::path first = out / "examples__as3_tiger__tiger_import" / "examples__as3_tiger__tiger" /
                         "examples__as3_tiger__tiger.xfl";
  EXPECT_TRUE(fs::is_regular_file(first));
  EXPECT_EQ(dialog->resultPath(), first);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, entry(ids::kMsgImportSucceeded, first.u16string()));
  expectIdle();
  // Progress: the bar moved, within its range; the writer's reports (total
  // 0) changed only the text.
  ASSERT_FALSE(window.progress.empty());
  // Some report moved the bar above 0, and every recorded value lies in 0 to 100.
  EXPECT_GT(*std::max_element(window.progress.begin(), window.progress.end()), 0);
  for (const int p : window.progress) EXPECT_TRUE(p >= 0 && p <= 100) << p;
  EXPECT_TRUE(std::any_of(window.statusTexts.begin(), window.statusTexts.end(),
                          [](const std::u16string& t) { return t.starts_with(u"Saving "); }));

  // Again, with a trailing separator on the folder: a numbered folder, and
  // this time the user opens the result.
  window.setText(IDC_OUTPUT_FOLDER, out.u16string() + u"/");
  // OK to the success question opens the result, and the dialog ends with OK.
  window.answers.push_back({kResultOk, nullptr});
  importToEnd();
  const fs::path second = out / "examples__as3_tiger__tiger_import (1)" / "examples__as3_tiger__tiger" /
                          "examples__as3_tiger__tiger.xfl";
  EXPECT_EQ(dialog->resultPath(), second);
  EXPECT_EQ(window.ended, kResultOk);
  EXPECT_EQ(fileUri(dialog->resultPath()).view(),
            (second.generic_u16string().starts_with(u"/") ? u"file://" : u"file:///") + second.generic_u16string());
}

TEST_F(MainDialogTest, CancelDuringConversionWritesNoProject) {
  const fs::path movie = tigerMovie();
  if (movie.empty()) GTEST_SKIP() << "corpus not found";
  setEntries(movie, dir.path().u16string());
  Stepper stepper;
  window.onPost = [&](uint32_t message) { stepper.onPost(message); };
  dialog->onCommand(IDC_IMPORT);
  // The worker is held in its first progress post; delivering it shows a status before any
  // "Saving" text.
  ASSERT_TRUE(stepper.waitBlocked());
  window.deliverQueued(*dialog);
  EXPECT_FALSE(window.statusTexts.back().starts_with(u"Saving"));  // still converting
  dialog->onCommand(IDC_IMPORT);  // the button reads "Cancel" now
  // Frees the held worker so it can go on and see the cancel.
  stepper.stop();
  ASSERT_TRUE(window.pump(*dialog, [&] { return !dialog->importRunning(); }));
  EXPECT_TRUE(window.boxes.empty());
  expectIdle();
  // A cancel before writing shows no box and removes the claimed import folder.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(MainDialogTest, CancelWhileWritingKeepsWhatWasWritten) {
  const test::Bytes movie = test::oneFrameMovie();
  test::writeFile(dir / "movie.swf", movie.data(), movie.size());
  const fs::path project = dir / "out" / "movie_import" / "movie";
  fs::create_directory(dir / "out");
  setEntries(dir / "movie.swf", (dir / "out").u16string());
  Stepper stepper;
  window.onPost = [&](uint32_t message) { stepper.onPost(message); };
  dialog->onCommand(IDC_IMPORT);
  // Reports are delivered and released one by one until the status names DOMDocument.xml. The
  // worker is then held in the report for that file, before writing it.
  for (int reports = 0;; ++reports) {
    ASSERT_LT(reports, 1000);
    ASSERT_TRUE(stepper.waitBlocked());
    window.deliverQueued(*dialog);
    if (window.statusTexts.back().ends_with(u"DOMDocument.xml")) break;
    stepper.release();
  }
  dialog->onCommand(IDC_IMPORT);
  stepper.stop();
  ASSERT_TRUE(window.pump(*dialog, [&] { return !dialog->importRunning(); }));
  EXPECT_TRUE(window.boxes.empty());
  expectIdle();
  // Files written before the cancel stay, the announced file is never written, and no project file
  // is made.
  EXPECT_TRUE(fs::is_regular_file(project / "PublishSettings.xml"));
  EXPECT_FALSE(fs::exists(project / "DOMDocument.xml"));
  EXPECT_FALSE(fs::exists(project / "movie.xfl"));
}

TEST_F(MainDialogTest, ClosingDuringAnImportAsksFirst) {
  const test::Bytes movie = test::oneFrameMovie();
  test::writeFile(dir / "movie.swf", movie.data(), movie.size());
  setEntries(dir / "movie.swf", dir.path().u16string());
  Stepper stepper;
  window.onPost = [&](uint32_t message) { stepper.onPost(message); };
  dialog->onCommand(IDC_IMPORT);
  ASSERT_TRUE(stepper.waitBlocked());

  // Cancel to the "import running" question keeps the dialog open and the import going.
  window.answers.push_back({kResultCancel, nullptr});
  dialog->onCommand(kResultCancel);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, entry(ids::kMsgImportRunning));
  EXPECT_FALSE(window.ended);
  EXPECT_TRUE(dialog->importRunning());

  // The answer's action frees the held worker. After this onCommand the import has ended and the
  // dialog ends with the close command.
  window.answers.push_back({kResultOk, [&] { stepper.stop(); }});
  dialog->onCommand(kResultCancel);
  EXPECT_EQ(window.ended, kResultCancel);
  EXPECT_FALSE(dialog->importRunning());
}

TEST_F(MainDialogTest, ClosingWhenIdleEndsWithTheCommand) {
  // With no import running, a close command ends the dialog at once with that command and asks
  // nothing.
  dialog->onCommand(kResultOk);
  EXPECT_EQ(window.ended, kResultOk);
  EXPECT_TRUE(window.boxes.empty());
}

TEST_F(MainDialogTest, ChoosersFillTheEntriesAndTheFolderIsRemembered) {
  // Queued chooser results; std::nullopt stands for a chooser the user gave up.
  window.files.push_back(u"/movies/a.swf");
  dialog->onCommand(IDC_BROWSE);
  EXPECT_EQ(window.text(IDC_SWF_PATH), u"/movies/a.swf");
  window.files.push_back(std::nullopt);  // given up: the entry stays
  dialog->onCommand(IDC_BROWSE);
  EXPECT_EQ(window.text(IDC_SWF_PATH), u"/movies/a.swf");

  window.folders.push_back(u"/projects");
  dialog->onCommand(IDC_SELECT_FOLDER);
  EXPECT_EQ(window.text(IDC_OUTPUT_FOLDER), u"/projects");
  // The chosen folder is saved in settings under the recent folder value.
  EXPECT_EQ(settings->readText(kRecentlyKey, kSaveFolderValue), u"/projects");
  dialog->onCommand(IDC_SELECT_FOLDER);
  // The first chooser starts empty, with no folder saved yet; the second starts at the folder
  // chosen before.
  EXPECT_EQ(window.folderChooserStarts, (std::vector<std::u16string>{u"", u"/projects"}));

  // The next dialog starts with the saved folder.
  dialog->onDestroy();
  test::ScriptedWindow next;
  MainDialog again(*app);
  // A new dialog on the same app reads the saved folder into its entry during onInit.
  again.onInit(next);
  EXPECT_EQ(next.text(IDC_OUTPUT_FOLDER), u"/projects");
  again.onDestroy();
}

TEST_F(MainDialogTest, AboutAndUpdatePageUseTheAddresses) {
  // The home page comes from the addresses in settings, while the support address comes from the
  // string resources.
  settings->writeText(kAddressesKey, u"Home Page", u"http://127.0.0.1/home");
  dialog->onCommand(IDC_ABOUT);
  ASSERT_EQ(window.abouts.size(), 1u);
  EXPECT_EQ(window.abouts[0].productName, u"Tessaport");
  EXPECT_EQ(window.abouts[0].productVersion, u"1.0.0");
  EXPECT_EQ(window.abouts[0].homePage, u"http://127.0.0.1/home");
  EXPECT_EQ(window.abouts[0].supportAddress, String::load(ids::kSupportAddress).view());

  dialog->onCommand(IDC_CHECK_UPDATES);
  ASSERT_EQ(window.openedUrls.size(), 1u);
  // The update page is the update-check address formatted with the product number 1 and version
  // "1.0.0".
  EXPECT_EQ(window.openedUrls[0], String::formatEntry(ids::kUpdateCheckUrl, 1, u"1.0.0").view());
}

// A total of 0 gives -1, with no bar value, and current above total gives 100. Results round to
// nearest: 1/3 gives 33 and 2/3 gives 67. In the last two cases current times 100 exceeds 32 bits;
// 0x7FFFFFFF/0xFFFFFFFF is 49.99... percent, so 50.
TEST(ImportProgress, PercentOfAReport) {
  const struct {
    uint32_t current, total;
    int percent;
  } cases[] = {{0, 0, -1}, {5, 0, -1}, {0, 10, 0}, {1, 3, 33}, {2, 3, 67}, {3, 3, 100},
               {7, 3, 100}, {0xFFFFFFFF, 0xFFFFFFFF, 100}, {0x7FFFFFFF, 0xFFFFFFFF, 50}};
  for (const auto& c : cases) EXPECT_EQ(progressPercent(c.current, c.total), c.percent) << c.current << "/" << c.total;
}

TEST(FileUri, ForwardSlashesAfterTheScheme) {
  EXPECT_EQ(fileUri(u"C:\\out\\movie_import\\movie\\movie.xfl").view(),
            u"file:///C:/out/movie_import/movie/movie.xfl");
  EXPECT_EQ(fileUri(u"/tmp/out/movie_import/movie/movie.xfl").view(), u"file:///tmp/out/movie_import/movie/movie.xfl");
}

}  // namespace
}  // namespace orvex
