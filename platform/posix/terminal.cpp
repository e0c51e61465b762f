#include "platform/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace orvex::platform {
namespace {

// The one flag the signal handler may touch; set once by the front end.
std::atomic<bool>* gInterruptFlag = nullptr;

void onInterrupt(int sig) {
  if (gInterruptFlag && !gInterruptFlag->exchange(true)) return;
  // A second interrupt: give up at once, the conventional way.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int terminalColumns() {
  winsize ws{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

void enableTerminalSequences() {}

void installInterruptHandler(std::atomic<bool>* flag) {
  gInterruptFlag = flag;
  struct sigaction sa {};
  sa.sa_handler = onInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

}  // namespace orvex::platform
