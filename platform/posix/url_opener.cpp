#include "platform/url_opener.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/codepage.h"

namespace orvex::platform {
namespace {

// The full path of `program` on $PATH, found before forking so that the
// child only makes async-signal-safe calls.
std::string findProgram(const char* program) {
  const char* path = getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start);
    if (!candidate.empty()) {
      candidate += '/';
      candidate += program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

bool openUrlInBrowser(std::u16string_view url) {
  // xdg-open with the address as its one argument: no shell sees it.
  const std::string program = findProgram("xdg-open");
  if (program.empty()) return false;
  std::string address = utf16ToUtf8(url);
  char* argv[] = {const_cast<char*>("xdg-open"), address.data(), nullptr};
  // Twice forked so that the browser launcher is nobody's zombie.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      }
      execv(program.c_str(), argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace orvex::platform
