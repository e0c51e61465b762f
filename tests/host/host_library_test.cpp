// A test host written like the authoring tool: it loads the built
// extension at run time, hands it a function table, calls the script
// function it registered, and unloads it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/script_interface.h"
#include "resources/string_table.h"
#include "tests/support/swf_builder.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/product_info.h"
#include "platform/win32/module.h"
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace orvex {
namespace {

using namespace orvex::host;
namespace fs = std::filesystem;

// The built extension.
class Extension {
 public:
  Extension() {
#ifdef _WIN32
    std::string path = TESSAPORT_MODULE;
    if (!path.empty() && path[0] == '/') {  // a build path seen through wine's drive Z:
      path = "Z:" + path;
      for (char& c : path)
        if (c == '/') c = '\\';
    }
    handle_ = LoadLibraryA(path.c_str());
#else
    handle_ = dlopen(TESSAPORT_MODULE, RTLD_NOW | RTLD_LOCAL);
#endif
    if (!handle_) return;
    init = reinterpret_cast<InitWrapperFunction>(symbol("MM_InitWrapper"));
    terminate = reinterpret_cast<TerminateFunction>(symbol("MM_Terminate"));
  }
  ~Extension() {
    if (!handle_) return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
  }
  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;

  void* symbol(const char* name) {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
  }
  void* handle() const { return handle_; }

  InitWrapperFunction init = nullptr;
  TerminateFunction terminate = nullptr;

 private:
  void* handle_ = nullptr;
};

// The host's side of the table. One host at a time, as in the real thing.
struct FakeHost {
  static inline FakeHost* current = nullptr;
  static constexpr ScriptValue kUnusableValue = 13;

  FakeHost() {
    current = this;
    table[kSlotOwner] = &owner;
    table[kSlotRegisterFunction] = reinterpret_cast<void*>(&FakeHost::registerFunction);
    table[kSlotValueToString] = reinterpret_cast<void*>(&FakeHost::valueToString);
    table[kSlotStringToValue] = reinterpret_cast<void*>(&FakeHost::stringToValue);
    for (size_t i = 0; i < kHostTableSlots; ++i)
      if (!table[i]) table[i] = reinterpret_cast<void*>(&FakeHost::unused);
  }
  ~FakeHost() { current = nullptr; }

  static ScriptBool registerFunction(ScriptObject object, const char16_t* name, ScriptFunction function,
                                     unsigned argc) {
    current->registeredOn = object;
    current->names.emplace_back(name);
    current->function = function;
    current->declaredArgs = argc;
    return 1;
  }
  static char16_t* valueToString(ScriptContext, ScriptValue value, unsigned* length) {
    static char16_t text[] = u"import";
    if (length) *length = 6;
    return value == kUnusableValue ? nullptr : text;
  }
  static ScriptBool stringToValue(ScriptContext context, const char16_t* text, unsigned length, ScriptValue* value) {
    EXPECT_EQ(context, current->context);
    EXPECT_EQ(length, 0u);
    current->results.emplace_back(text);
    *value = 42;
    return 1;
  }
  // Any other slot: the extension must never call it.
  static void unused() { ADD_FAILURE() << "an unused slot of the host table was called"; }

  // "ImportSWF" with `argc` arguments.
  ScriptBool call(unsigned argc, ScriptValue argument = 7) {
    std::vector<ScriptValue> argv(argc, argument);
    ScriptValue result = 0;
    return function(context, &owner, argc, argv.data(), &result);
  }

  int owner = 0;
  ScriptContext context = &owner + 1;
  void* table[kHostTableSlots] = {};
  void* registeredOn = nullptr;
  std::vector<std::u16string> names;
  ScriptFunction function = nullptr;
  unsigned declaredArgs = 99;
  std::vector<std::u16string> results;
};

// No terminal, no window system: the dialog cannot show and ends as if
// closed with Cancel.
void dialogCannotShow() {
#ifndef _WIN32
  setenv("TESSAPORT_TERMINAL", "none", 1);
#endif
}

TEST(HostLibrary, RegistersImportSwfAndChecksItsArguments) {
  Extension extension;
  ASSERT_TRUE(extension.init && extension.terminate) << TESSAPORT_MODULE;
  FakeHost host;
  EXPECT_EQ(extension.init(host.table, sizeof host.table), 1);
  ASSERT_EQ(host.names, std::vector<std::u16string>{u"ImportSWF"});
  EXPECT_EQ(host.registeredOn, &host.owner);
  EXPECT_EQ(host.declaredArgs, 0u);

  EXPECT_EQ(host.call(0), 0);
  EXPECT_EQ(host.call(2), 0);
  EXPECT_EQ(host.call(1, FakeHost::kUnusableValue), 0);
  EXPECT_TRUE(host.results.empty());

  dialogCannotShow();
  EXPECT_EQ(host.call(1), 1);
  EXPECT_EQ(host.results, std::vector<std::u16string>{u""});

  EXPECT_EQ(extension.terminate(), 1);
  EXPECT_EQ(extension.terminate(), 0);
}

TEST(HostLibrary, ShortTablesLeaveTheMissingSlotsAbsent) {
  Extension extension;
  ASSERT_TRUE(extension.init && extension.terminate);
  dialogCannotShow();
  {
    // Two slots (8 bytes on 32-bit Windows): registration works, but with
    // no value-to-string slot "ImportSWF" fails.
    FakeHost host;
    EXPECT_EQ(extension.init(host.table, 2 * sizeof(void*)), 1);
    ASSERT_EQ(host.names.size(), 1u);
    EXPECT_EQ(host.call(1), 0);
    EXPECT_TRUE(host.results.empty());
  }
  {
    // A size ending inside slot 1: the slot is not read.
    FakeHost host;
    EXPECT_EQ(extension.init(host.table, sizeof(void*) + sizeof(void*) / 2), 0);
    EXPECT_TRUE(host.names.empty());
  }
  {
    // Up to slot 7: no result can be set, the call still succeeds.
    FakeHost host;
    EXPECT_EQ(extension.init(host.table, 8 * sizeof(void*)), 1);
    EXPECT_EQ(host.call(1), 1);
    EXPECT_TRUE(host.results.empty());
  }
  {
    FakeHost host;
    host.table[kSlotRegisterFunction] = nullptr;
    EXPECT_EQ(extension.init(host.table, sizeof host.table), 0);
    EXPECT_TRUE(host.names.empty());
  }
  EXPECT_EQ(extension.terminate(), 1);
}

#ifdef _WIN32

// The DLL's string table holds the same texts as the compiled-in one.
TEST(HostLibrary, StringResourcesMatchTheStringTable) {
  Extension extension;
  ASSERT_TRUE(extension.handle());
  for (const auto& entry : stringTable()) {
    wchar_t buffer[512] = {};
    const int n = LoadStringW(static_cast<HMODULE>(extension.handle()), entry.id, buffer, 512);
    EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), n > 0 ? n : 0), entry.text)
        << entry.id;
  }
}

// The product information comes from the DLL's version resource.
TEST(HostLibrary, ProductInfoFromTheVersionResource) {
  Extension extension;
  ASSERT_TRUE(extension.handle());
  platform::setModuleHandle(static_cast<HMODULE>(extension.handle()));
  const platform::ProductInfo info = platform::readProductInfo();
  platform::setModuleHandle(nullptr);
  EXPECT_EQ(info.name, u"Tessaport");
  EXPECT_EQ(info.version, u"1.0.0");
  EXPECT_EQ(info.legalNotice, u"Copyright (C) NorvaleSoft. All rights reserved.");
  EXPECT_EQ(info.id, 1);
}

#else

// Reads what the extension draws on a pseudo-terminal and types into it.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) name_ = ptsname(master_);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
  }
  const std::string& name() const { return name_; }

  // Reads until `text` appears after what was already matched; false
  // after a minute.
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 6000; ++i) {
      if (const size_t at = screen_.find(text, matched_); at != std::string::npos) {
        matched_ = at + text.size();
        return true;
      }
      drain(10);
    }
    ADD_FAILURE() << "not shown: " << text << "\n--- screen ---\n" << screen_;
    return false;
  }
  void drain(int milliseconds) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) screen_.append(buffer, static_cast<size_t>(n));
  }
  void type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }
  const std::string& screen() const { return screen_; }

 private:
  int master_ = -1;
  std::string name_;
  std::string screen_;
  size_t matched_ = 0;
};

// What a person does on Linux: the dialog on the terminal, a movie and a
// folder typed in, Import, and OK to the success question.
TEST(HostLibrary, ImportSwfOnTheTerminal) {
  test::TempDir dir;
  const fs::path config = dir / "config";
  fs::create_directories(config / "tessaport");
  // A check done just now: the dialog starts no update check.
  const std::string settings = "[Update]\nLast Update=" + std::to_string(time(nullptr)) + "\n";
  test::writeFile(config / "tessaport" / "settings", settings.data(), settings.size());
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  test::SwfWriter tags;
  tags.tag(9, test::SwfWriter().rgb({0, 0, 255, 255}));  // SetBackgroundColor
  tags.tag(1, test::Bytes{});                              // ShowFrame
  tags.endTag();
  const test::Bytes movie = test::buildMovie({}, tags);
  test::writeFile(dir / "movie.swf", movie.data(), movie.size());

  PseudoTerminal terminal;
  ASSERT_FALSE(terminal.name().empty());
  setenv("TESSAPORT_TERMINAL", terminal.name().c_str(), 1);

  Extension extension;
  ASSERT_TRUE(extension.init && extension.terminate);
  FakeHost host;
  ASSERT_EQ(extension.init(host.table, sizeof host.table), 1);
  std::atomic<int> returned{-1};
  std::thread script([&] { returned = host.call(1); });

  if (terminal.waitFor("[F] Browser")) {
    terminal.type("f");
    terminal.waitFor("Import File(*.swf): ");
    terminal.type((dir / "movie.swf").string() + "\r");
    terminal.type("o");
    terminal.waitFor("Select output folder: ");
    terminal.type((dir / "out").string() + "\r");
    terminal.type("\r");  // Import
    terminal.waitFor("does not exist");
    terminal.type("\r");
    terminal.waitFor("successfully imported");
    terminal.type("\r");
  }
  for (int i = 0; i < 6000 && returned == -1; ++i) terminal.drain(10);
  if (returned == -1) terminal.type("\x1b\r\r");  // let a stuck dialog go before joining
  script.join();
  EXPECT_EQ(returned, 1);
  const fs::path project = dir / "out" / "movie_import" / "movie" / "movie.xfl";
  EXPECT_TRUE(fs::is_regular_file(project));
  EXPECT_EQ(host.results, (std::vector<std::u16string>{u"", u"file://" + project.u16string()}));
  EXPECT_EQ(extension.terminate(), 1);
  setenv("TESSAPORT_TERMINAL", "none", 1);
}

#endif

}  // namespace
}  // namespace orvex
