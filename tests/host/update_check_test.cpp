// The update check: the request, the reply's parsing, the check against a
// server on the loopback address, its stop event and its 15-day rule, and
// what the dialog does with its outcome.
#include "host/update_check.h"

#include <gtest/gtest.h>

#include <chrono>

#include "host/app_info.h"
#include "host/main_dialog.h"
#include "host/update_reply.h"
#include "base/string.h"
#include "resources/string_ids.h"
#include "tests/host/loopback_server.h"
#include "tests/host/scripted_window.h"

namespace orvex {
namespace {

// Seconds since the epoch, the unit the last-update time is stored in.
int64_t now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TEST(UpdateReply, AddressesAndRequest) {
  // Without a port the address uses 80. The request is HTTP/1.0 with Connection: close and the
  // Host header after the fixed headers.
  const auto plain = parseHttpAddress("http://update.tessaport.example/check?product=1&version=1.0.0");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->host, "update.tessaport.example");
  EXPECT_EQ(plain->port, 80);
  EXPECT_EQ(updateRequest(*plain),
            "GET /check?product=1&version=1.0.0 HTTP/1.0\r\n"
            "User-Agent: NorvaleUpdater/1.0\r\n"
            "Connection: close\r\n"
            "Host: update.tessaport.example\r\n"
            "\r\n");
  // The scheme is matched regardless of case; a missing path becomes "/", and a port other than 80
  // is kept in the Host header.
  const auto local = parseHttpAddress("HTTP://127.0.0.1:8080");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->port, 8080);
  EXPECT_EQ(local->target, "/");
  EXPECT_NE(updateRequest(*local).find("Host: 127.0.0.1:8080\r\n"), std::string::npos);

  // Each address here is rejected: a scheme other than http, an empty host, port 0 or above 65535,
  // a port that is not a number, user information, no scheme at all, or a space or CR/LF that
  // would break the request line.
  for (const char* bad : {"https://a/", "ftp://a/", "http://", "http:///x", "http://a:0/", "http://a:65536/",
                          "http://a:x/", "http://a/b c", "http://a/\r\nX: y", "http://u@a/", "a/b"})
    EXPECT_FALSE(parseHttpAddress(bad)) << bad;
}

// The body is "no", or "yes", a version and an address. The address counts only when something
// ends it, such as a space or CRLF; otherwise the reply may have been cut off and does not
// complete.
TEST(UpdateReply, Replies) {
  const std::string ok = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";
  struct Case {
    std::string reply;
    bool completes;
    bool available = false;
    const char* version = "";
    const char* address = "";
  } cases[] = {
      {ok + "no", true, false, "", ""},
      {ok + "no\r\n", true, false, "", ""},
      {ok + "yes 2.1.0 https://tessaport.example/download ", true, true, "2.1.0", "https://tessaport.example/download"},
      {ok + "yes 2.1.0 https://tessaport.example/download\r\n", true, true, "2.1.0",
       "https://tessaport.example/download"},
      {"HTTP/1.1 200\r\n\r\nno", true, false, "", ""},
      {ok + "yes 2.1.0 https://tessaport.example/download", false},  // cut off: no end of the address
      {ok + "yes 2.1.0", false},
      {ok + "yes", false},
      {ok + "maybe", false},
      {ok, false},                                 // no body
      {"HTTP/1.0 200 OK\r\nX: y\r\n", false},      // no end of the headers
      {"HTTP/1.0 404 Not Found\r\n\r\nno", false},
      {"HTTP/1.0 2000 OK\r\n\r\nno", false},
      {"HTTP/1.0 302 Found 200 \r\n\r\nno", false},
      {"", false},
  };
  // A reply that does not complete gives no value at all, so the field checks run only for replies
  // that completed.
  for (const Case& c : cases) {
    const auto reply = parseUpdateReply(c.reply);
    ASSERT_EQ(reply.has_value(), c.completes) << c.reply;
    if (!reply) continue;
    EXPECT_EQ(reply->available, c.available) << c.reply;
    EXPECT_EQ(reply->newestVersion, c.version);
    EXPECT_EQ(reply->downloadAddress, c.address);
  }
}

// Only http and https addresses with a host may be opened; file paths, other schemes and share
// paths are refused.
TEST(UpdateReply, OnlyWebAddressesGoToTheBrowser) {
  for (const char16_t* yes : {u"http://a/", u"https://tessaport.example/x?y=1", u"HTTPS://A"})
    EXPECT_TRUE(isWebAddress(yes)) << test::utf8(yes);
  for (const char16_t* no : {u"file:///C:/Windows/system32/calc.exe", u"C:\\x.exe", u"javascript:alert(1)",
                             u"mailto:a@b", u"http://", u"https:///x", u"http://a b", u"\\\\server\\share"})
    EXPECT_FALSE(isWebAddress(no)) << test::utf8(no);
}

TEST(UpdateCheck, RunsAtMostOnceIn15Days) {
  const int64_t t = 1'700'000'000;
  EXPECT_TRUE(UpdateCheck::due(std::nullopt, t));
  // 15 days are 15 × 86,400 = 1,296,000 seconds. A check exactly that old is due, and one a second
  // younger is not.
  EXPECT_TRUE(UpdateCheck::due(t - 1'296'000, t));
  EXPECT_FALSE(UpdateCheck::due(t - 1'295'999, t));
  EXPECT_FALSE(UpdateCheck::due(t, t));
  // A stored time after now is not due, so a clock set back does not trigger a check.
  EXPECT_FALSE(UpdateCheck::due(t + 10, t));  // a time in the future
}

// An application object whose update check asks `server`.
struct Checker {
  // The raw settings pointer is taken before ownership moves into AppInfo, so it stays valid only
  // while app lives. The product number 7 appears as product=7 in the request.
  explicit Checker(const test::LoopbackServer& server, std::optional<int64_t> lastUpdate = std::nullopt) {
    auto memory = std::make_unique<test::MemorySettings>();
    settings = memory.get();
    if (lastUpdate) settings->writeTime(kUpdateKey, kLastUpdateValue, *lastUpdate);
    settings->writeText(kAddressesKey, u"Update Check", server.checkAddress());
    app = std::make_unique<AppInfo>(platform::ProductInfo{u"Tessaport", u"1.0.0", u"", 7}, std::move(memory));
  }
  // Starts the check; the parameter of the message it posts, or -1 when it
  // posted nothing within a minute (or did not start).
  intptr_t check() {
    // start returns false when no check is due, and then nothing is pumped.
    if (!app->updateCheck().start(app->updateCheckAddress().view(), &window)) return -1;
    // -1 stays as the value when pump times out after its default 60 seconds without the update
    // message.
    intptr_t param = -1;
    struct Events : platform::DialogEvents {
      intptr_t* param;
      void onInit(platform::DialogWindow&) override {}
      void onCommand(int) override {}
      void onPosted(uint32_t message, intptr_t p) override {
        if (message == platform::updateCheckMessage()) *param = p;
      }
      void onDestroy() override {}
    } events;
    events.param = &param;
    // Only the update-check message sets param; other posted messages are ignored.
    window.pump(events, [&] { return param != -1; });
    return param;
  }

  test::MemorySettings* settings = nullptr;
  std::unique_ptr<AppInfo> app;
  test::ScriptedWindow window;
};

TEST(UpdateCheck, NoNewerVersion) {
  test::LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nno");
  Checker checker(server);
  // A completed check posts 1, stores the time of the check and keeps the server's answer in
  // result().
  EXPECT_EQ(checker.check(), 1);
  EXPECT_FALSE(checker.app->updateCheck().result().available);
  EXPECT_EQ(server.lastRequest(),
            "GET /check?product=7&version=1.0.0 HTTP/1.0\r\nUser-Agent: NorvaleUpdater/1.0\r\nConnection: close\r\n"
            "Host: 127.0.0.1:" +
                std::to_string(server.port()) + "\r\n\r\n");
  const auto last = checker.settings->readTime(kUpdateKey, kLastUpdateValue);
  ASSERT_TRUE(last);
  // The stored time is compared with now within 60 seconds, to allow for a slow run.
  EXPECT_LE(std::abs(*last - now()), 60);
}

TEST(UpdateCheck, ANewerVersionIsOfferedAndItsPageOpened) {
  test::LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nyes 2.0.0 https://tessaport.example/download ");
  Checker checker(server);
  MainDialog dialog(*checker.app);
  // The scripted OK answers the newer-version box, so the dialog goes on to open the download
  // page.
  checker.window.answers.push_back({platform::kResultOk, nullptr});
  dialog.onInit(checker.window);  // starts the check
  // The dialog itself receives every posted message up to and including the update-check message.
  ASSERT_TRUE(checker.window.pumpUntilPosted(dialog, platform::updateCheckMessage()));
  ASSERT_EQ(checker.window.boxes.size(), 1u);
  EXPECT_EQ(checker.window.boxes[0].text, String::formatEntry(ids::kMsgNewerVersion, u"2.0.0").toUtf8());
  EXPECT_EQ(checker.window.openedUrls, std::vector<std::u16string>{u"https://tessaport.example/download"});
  // The dialog is destroyed explicitly, since onInit has started the check.
  dialog.onDestroy();
}

TEST(UpdateCheck, ADownloadAddressThatIsNoWebAddressIsNotOpened) {
  test::LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nyes 2.0.0 file:///C:/Windows/system32/calc.exe ");
  Checker checker(server);
  MainDialog dialog(*checker.app);
  checker.window.answers.push_back({platform::kResultOk, nullptr});
  dialog.onInit(checker.window);  // starts the check
  ASSERT_TRUE(checker.window.pumpUntilPosted(dialog, platform::updateCheckMessage()));
  // The newer-version box is still shown, but the non-web address never reaches openUrl.
  EXPECT_EQ(checker.window.boxes.size(), 1u);
  EXPECT_TRUE(checker.window.openedUrls.empty());
  dialog.onDestroy();
}

TEST(UpdateCheck, IncompleteRepliesDoNotCount) {
  // A non-200 status and a 200 with an empty body both post 0 and store no time, so the next start
  // checks again.
  for (const char* reply : {"HTTP/1.0 500 Internal Server Error\r\n\r\nno", "HTTP/1.0 200 OK\r\n\r\n"}) {
    test::LoopbackServer server(reply);
    Checker checker(server);
    EXPECT_EQ(checker.check(), 0) << reply;
    EXPECT_FALSE(checker.settings->readTime(kUpdateKey, kLastUpdateValue)) << reply;
  }
}

TEST(UpdateCheck, WithinFifteenDaysNothingIsAsked) {
  test::LoopbackServer server("HTTP/1.0 200 OK\r\n\r\nno");
  // One hour short of the interval, so the check is not yet due: start fails, no connection is
  // made and the stored time is unchanged.
  const int64_t recent = now() - UpdateCheck::kInterval + 3600;
  Checker checker(server, recent);
  EXPECT_EQ(checker.check(), -1);
  EXPECT_EQ(server.connections(), 0);
  EXPECT_EQ(checker.settings->readTime(kUpdateKey, kLastUpdateValue), recent);

  Checker future(server, now() + 3600);  // a clock set back
  EXPECT_EQ(future.check(), -1);
  EXPECT_EQ(server.connections(), 0);
}

TEST(UpdateCheck, TheStopEventEndsAStalledCheck) {
  // In Stall mode the server takes the request, and only stop() ends the check.
  test::LoopbackServer server("", test::LoopbackServer::Mode::Stall);
  Checker checker(server);
  ASSERT_TRUE(checker.app->updateCheck().start(checker.app->updateCheckAddress().view(), &checker.window));
  // Waits up to 6000 × 10 ms = 60 s for the request to reach the server, so that stop() interrupts
  // a check that is already waiting.
  for (int i = 0; i < 6000 && server.lastRequest().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(server.lastRequest().empty());
  checker.app->updateCheck().stop();  // returns: the waits watch the stop event
  // A stopped check records no time, so it will run again later.
  EXPECT_FALSE(checker.settings->readTime(kUpdateKey, kLastUpdateValue));
  checker.app.reset();  // the application object goes with a check stopped
}

TEST(UpdateCheck, NoServerMeansNoCompletedCheck) {
  int port;
  {
    // The server is closed at the end of this block, so its port is known and nothing listens on
    // it anymore.
    test::LoopbackServer closed("");
    port = closed.port();
  }
  auto memory = std::make_unique<test::MemorySettings>();
  memory->writeText(kAddressesKey, u"Update Check",
                    u"http://127.0.0.1:" + String::format(u"%d", port).toStdString() + u"/");
  AppInfo app(platform::ProductInfo{}, std::move(memory));
  test::ScriptedWindow window;
  ASSERT_TRUE(app.updateCheck().start(app.updateCheckAddress().view(), &window));
  app.updateCheck().stop();
  // With nothing listening, the check completes no reply and result() offers no update.
  EXPECT_FALSE(app.updateCheck().result().available);
}

}  // namespace
}  // namespace orvex
