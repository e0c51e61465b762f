/*
 * Console helpers for stderr: whether it is a terminal, its width, turning on escape sequences,
 * and a Ctrl-C handler that sets a shared flag.
 */
#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace orvex::platform {
namespace {

std::atomic<bool>* gInterruptFlag = nullptr;

BOOL WINAPI onControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  // The system runs this handler on a thread of its own, hence the atomic flag; the first Ctrl-C
  // or Ctrl-Break is swallowed.
  if (gInterruptFlag && !gInterruptFlag->exchange(true)) return TRUE;
  return FALSE;  // a second Ctrl-C: the default handler ends the process
}

}  // namespace

bool stderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

int terminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
    return info.srWindow.Right - info.srWindow.Left + 1;
  return 80;
}

void enableTerminalSequences() {
  HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  // Does nothing when stderr is not a console.
  if (GetConsoleMode(h, &mode)) SetConsoleMode(h, mode | 0x0004 /* ENABLE_VIRTUAL_TERMINAL_PROCESSING */);
}

void installInterruptHandler(std::atomic<bool>* flag) {
  gInterruptFlag = flag;
  SetConsoleCtrlHandler(onControl, TRUE);
}

}  // namespace orvex::platform
