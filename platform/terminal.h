// The console the command line runs in.
#pragma once

#include <atomic>

namespace orvex::platform {

// Whether standard error is an interactive terminal.
bool stderrIsTerminal();
// Columns of the terminal on standard error; 80 when unknown.
int terminalColumns();
// Lets the terminal interpret ANSI cursor sequences (a no-op on POSIX).
void enableTerminalSequences();

// Ctrl-C (and, on POSIX, SIGTERM) sets `flag` the first time; a second
// Ctrl-C ends the process at once. The flag must outlive the program.
void installInterruptHandler(std::atomic<bool>* flag);

}  // namespace orvex::platform
